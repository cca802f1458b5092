// NavAids: VOR, NDB, COM traffic and ATIS transmitters. The position lines are
// written at once; the other lines of COM and ATIS only when the whole dialog is done.
#include "scenery/radioaids.h"

#include <array>
#include <optional>
#include <string>

#include "platform/palette.h"
#include "scenery/commandfiles.h"
#include "scenery/entry.h"
#include "scenery/operations.h"
#include "scenery/placement.h"
#include "scenery/source/keywords.h"
#include "scenery/source/limits.h"
#include "workbench/startup.h"
#include "toolkit/boxes.h"
#include "toolkit/screen.h"

namespace scenery {

using shell::ShellState;
using namespace platform::colours;
using namespace toolkit;

namespace {

// The frequency typed in the entry box, checked against the band of its kind;
// nothing after Esc or for an empty value, both of which end the operation.
std::optional<std::string> AskFrequency(const std::string& prompt, const limits::Band& band,
                                        const std::string& kind) {
  // The field takes six characters at most, so a seventh typed character is not taken: "113.700"
  // arrives as "113.70", as the VOR tests expect.
  DrawBox(kEntryBox);
  const auto frequency = AskCheckedField(
      {.prompt = prompt, .row = 10, .col = 10, .length = 6, .mode = 6},
      [&](const std::string& f) { return limits::CheckFrequency(f, band, kind); });
  // An empty value ends the operation just as Esc does. The position lines are already written by
  // then, but no frequency or keyword line is.
  if (!frequency || frequency->empty()) return std::nullopt;
  return frequency;
}

// The range in nautical miles (empty gives 10); nothing after Esc.
std::optional<std::string> AskRange() {
  // The title tells the user the default, which is applied below when the field is left empty.
  DrawBox({.top = 10, .left = 10, .bottom = 10, .right = 60, .fg = kBlack, .bg = kWhite,
           .explode = 80, .shadow = -2, .titleColour = kBlue, .title = " Defaults to 10 NM "});
  const auto range = AskCheckedField(
      {.prompt = " Radio range in Naut Miles", .row = 10, .col = 10, .length = 4, .mode = 6},
      [](const std::string& r) { return limits::CheckRange(r); });
  if (!range) return std::nullopt;
  // Only Esc gives nothing. An empty field becomes "10", so the caller then writes "range, 10".
  return range->empty() ? std::string("10") : *range;
}

// "VOR 113.7 at 17300/16600".
std::string Described(const std::string& kind, const std::string& frequency,
                      const std::string& where) {
  // With no position, the " at " part is dropped: Described("VOR", "113.7", "") gives "VOR 113.7".
  return kind + " " + frequency + (where.empty() ? "" : " at " + where);
}

// The yellow summary box: one row per label and line, from row top.
void Summary(int top, const std::string& title,
             const std::vector<std::pair<std::string, std::string>>& rows) {
  // The box height follows the row count. With top 4 and two rows it covers rows 4-5; with top 3
  // and four rows it covers rows 3-6. Each label and line is printed from column 12, inside the
  // box's left edge at 10.
  DrawBox({.top = top, .left = 10, .bottom = top + static_cast<int>(rows.size()) - 1, .right = 35,
           .fg = kBlack, .bg = kYellow, .explode = 80, .shadow = -2, .titleColour = kBlack,
           .title = title});
  for (size_t i = 0; i < rows.size(); ++i)
    PrintAt(rows[i].first + rows[i].second, top + static_cast<int>(i), 12, kBlackOnYellow);
}

// The runway lines, NE, SE, SW, NW, up to the first empty one; nothing after Esc.
std::optional<std::array<std::string, 4>> AskRunways() {
  DrawBox({.top = 8, .left = 10, .bottom = 11, .right = 50, .fg = kBlack, .bg = kWhite,
           .explode = 80, .shadow = -2, .titleColour = kLightGrey, .title = " 1-36 "});
  const int label = kBlackOnWhite;
  PrintAt(" Enter NE Runway", 8, 12, label);
  PrintAt("       SE Runway", 9, 12, label);
  PrintAt("       SW Runway", 10, 12, label);
  PrintAt("       NW Runway", 11, 12, label);
  std::array<std::string, 4> runways;
  // k runs 1 to 4, and row 7 + k puts the NE field on row 8 and the NW field on row 11, beside the
  // labels printed above.
  for (int k = 1; k <= 4; ++k) {
    std::optional<std::string> runway;
    for (;;) {
      runway = AskField({.prompt = "  ", .row = 7 + k, .col = 29, .length = 2, .mode = 6});
      if (!runway) return std::nullopt;
      // An empty value or one below 37 is taken. Any other value beeps and asks the same field
      // again, so "37" is refused and "36" kept.
      if (runway->empty() || DecimalValue(*runway) < 37) break;
      ErrorBeep();
    }
    // The first empty runway stops the questions. Later slots stay empty strings, and callers read
    // an empty slot as the end of the list.
    if (runway->empty()) break;
    // kRunways is indexed in the same NE, SE, SW, NW order as the rows.
    runways[k - 1] = keywords::Line(keywords::kRunways[k - 1], *runway);
  }
  return runways;
}

// Shared by VOR and NDB, which differ only in prompt, keyword, band and label. The freq line is
// written before the keyword because SourceChecker pairs the latest freq with the next vor, ndb,
// com or atis.
void AskVorOrNdb(ShellState& s, const std::string& prompt, const std::string& keyword,
                 const limits::Band& band, const std::string& kind) {
  std::string where;
  if (!NeedScenery(s) || !AskTransmitterPosition(s, &where)) return;
  const auto frequency = AskFrequency(prompt, band, kind);
  if (!frequency) return;
  AppendCommand(s, keywords::Line(keywords::kFreq, *frequency));
  AppendCommand(s, keyword);
  SayWritten(s, Described(kind, *frequency, where));
}

}  // namespace

// The banner occupies row 4 alone, above the coordinate boxes drawn by AskCoordinateLines.
bool AskTransmitterPosition(ShellState& s, std::string* where) {
  DrawBox({.top = 4, .left = 10, .bottom = 4, .right = 70, .fg = kWhite, .bg = kLightRed,
           .explode = 80, .shadow = -2, .titleColour = kBlue});
  CenterText(4, "Enter the coordinates for the radio transmitter.", kWhiteOnLightRed);
  const bool goOn = AskCoordinateLines(s, where);
  // The screen is restored whether or not the user went on, so the next box draws on a clean
  // screen and an ending operation leaves no banner.
  shell::RestoreScreen(s);
  return goOn;
}

void ShowPhonetics() {
  DrawBox({.top = 18, .left = 4, .bottom = 21, .right = 76, .fg = kBlack, .bg = kLightCyan,
           .shadow = -2, .titleColour = kGreen, .title = "   International Phonetics   "});
  const std::array<const char*, 4> rows = {
      " A=ALPHA  B=BRAVO   C=CHARLIE   D=DELTA   E=ECHO   F=FOXTROT  G=GOLF    ",
      " H=HOTEL  I=INDIA   J=JULIETT   K=KILO    L=LIMA   M=MIKE     N=NOVEMBER",
      " O=OSCAR  P=PAPA    Q=QUEBEC    R=ROMEO   S=SIERRA T=TANGO    U=UNIFORM ",
      " V=VICTOR W=WHISKEY X=X-RAY     Y=YANKEE  Z=ZULU                        "};
  // The four rows fill 18-21 below the entry box at row 10, so the identifier prompt and the
  // alphabet show together.
  for (int i = 0; i < 4; ++i) CenterText(18 + i, rows[i], MakeAttribute(kBlack, kLightCyan));
}

std::optional<Messages> AskMessages() {
  // Each message gets its own one-row box on rows 11, 15 and 19, inside an outer box spanning rows
  // 10-20.
  DrawBox({.top = 10, .left = 6, .bottom = 20, .right = 77, .fg = kWhite, .bg = kLightGrey,
           .shadow = -2, .titleColour = kLightCyan});
  const std::array<int, 3> rows = {11, 15, 19};
  for (int n = 1; n <= 3; ++n)
    DrawBox({.top = rows[n - 1], .left = 8, .bottom = rows[n - 1], .right = 75, .fg = kBlack,
             .bg = kWhite, .shadow = 0, .titleColour = kBlue,
             .title = " Message " + std::to_string(n) + " "});
  Messages messages;
  for (int n = 1; n <= 3; ++n) {
    const int row = rows[n - 1];
    auto message = AskField({.prompt = "", .row = row, .col = 8, .length = kMessageLength, .mode = -1});
    if (!message) return std::nullopt;
    // An empty message leaves its slot empty, and the next field is still asked. All three fields
    // are always asked unless Esc comes first.
    if (message->empty()) continue;
    TrimText(*message);
    messages[n - 1] = *message;
    // The field is cleared over 64 columns and the trimmed text is printed again, so the screen
    // shows what will be written: " HI " is shown as "HI".
    PrintAt(std::string(64, ' '), row, 8, kBlackOnWhite);
    PrintAt(*message, row, 8, kBlackOnWhite);
  }
  // With no text in any field, the caller writes nothing beyond the position.
  if (messages[0].empty() && messages[1].empty() && messages[2].empty()) return std::nullopt;
  return messages;
}

void WriteMessages(ShellState& s, const Messages& messages) {
  // Writing stops at the first empty slot, so an empty message 1 means no msg line at all, even if
  // message 2 was typed.
  for (size_t n = 0; n < messages.size() && !messages[n].empty(); ++n)
    AppendCommand(s, keywords::Line(keywords::kMessages[n], keywords::Quoted(messages[n])));
}

// The operations.

using namespace shell;

void InstallVor(ShellState& s) {
  AskVorOrNdb(s, "Enter VOR frequency", keywords::kVor, limits::kVorBand, "VOR");
}
void InstallNdb(ShellState& s) {
  AskVorOrNdb(s, "Enter NDB Freq Channel", keywords::kNdb, limits::kNdbBand, "NDB");
}

// Every answer is held until the messages are done. Esc or an empty answer at any step leaves only
// the position lines already written.
void RadioCom(ShellState& s) {
  std::string where;
  if (!NeedScenery(s) || !AskTransmitterPosition(s, &where)) return;
  const auto typed = AskFrequency(" Enter COM frequency", limits::kComBand, "COM");
  if (!typed) return;
  const std::string frequency = keywords::Line(keywords::kFreq, *typed);
  // Each box is cleared before the next is drawn, so the range box does not sit over the frequency
  // box.
  RestoreScreen(s);
  const auto typedRange = AskRange();
  if (!typedRange) return;
  const std::string range = keywords::Line(keywords::kRange, *typedRange);
  RestoreScreen(s);
  // The summary shows the built command lines, such as "FREQUENCY: freq, 122.8" and "RANGE    :
  // range, 10".
  Summary(4, " COM ", {{"FREQUENCY: ", frequency}, {"RANGE    : ", range}});
  const auto messages = AskMessages();
  if (!messages) return;
  AppendCommand(s, frequency);
  AppendCommand(s, keywords::Line(keywords::kUnits, keywords::kNauticalMiles));
  AppendCommand(s, range);
  WriteMessages(s, *messages);
  // An empty value gives the line "com, " that the tests expect.
  AppendCommand(s, keywords::Line(keywords::kCom, ""));
  SayWritten(s, Described("COM", *typed, where));
}

void InstallAtis(ShellState& s) {
  std::string where;
  if (!NeedScenery(s) || !AskTransmitterPosition(s, &where)) return;
  const auto typed = AskFrequency(" Enter ATIS frequency", limits::kComBand, "ATIS");
  if (!typed) return;
  const std::string frequency = keywords::Line(keywords::kFreq, *typed);

  DrawBox(kEntryBox);
  ShowPhonetics();
  const auto id = AskField(
      {.prompt = " Enter ATIS/COM phonetic ID", .row = 10, .col = 10, .length = 8, .mode = 1});
  // Esc at the identifier beeps and ends the operation. An empty identifier is taken and written
  // as id, "".
  if (!id) {
    ErrorBeep();
    return;
  }
  const std::string identifier = keywords::Line(keywords::kId, keywords::Quoted(Capitals(*id)));
  RestoreScreen(s);

  const auto runways = AskRunways();
  if (!runways) return;
  RestoreScreen(s);
  const auto typedRange = AskRange();
  if (!typedRange) return;
  const std::string range = keywords::Line(keywords::kRange, *typedRange);
  RestoreScreen(s);
  // Only the first runway line is shown, and it is empty when no runway was typed.
  Summary(3, " ATIS ", {{"FREQUENCY: ", frequency}, {"RANGE    : ", range},
                        {"ATIS ID  : ", identifier}, {"RUNWAY   : ", (*runways)[0]}});
  const auto messages = AskMessages();
  if (!messages) return;

  AppendCommand(s, frequency);
  AppendCommand(s, identifier);
  // The lines stop at the first empty slot, matching how AskRunways filled them.
  for (const std::string& runway : *runways) {
    if (runway.empty()) break;
    AppendCommand(s, runway);
  }
  AppendCommand(s, keywords::Line(keywords::kUnits, keywords::kNauticalMiles));
  AppendCommand(s, range);
  WriteMessages(s, *messages);
  AppendCommand(s, keywords::Line(keywords::kAtis, ""));
  // The label carries the identifier when one was typed: "kilo" gives "ATIS KILO 118.5 at
  // 17000/21000".
  SayWritten(s, Described(id->empty() ? "ATIS" : "ATIS " + Capitals(*id), *typed, where));
}

}  // namespace scenery
