/*
 * Reads the screen and records what a headless back end showed. RecordingBackend copies video
 * memory on each Present and counts waits. The Text family reads characters of a row, either from
 * live video memory or from a recorded frame. The EverShown family searches those recorded frames.
 */
#include "tests/support/screen.h"

namespace test_support {

void RecordingBackend::Present() {
  HeadlessBackend::Present();
  shown.push_back(platform::Video());
}

void RecordingBackend::PumpInput(int64_t timeoutMicros) {
  // Only a positive timeout counts as timed; zero or less just polls.
  if (timeoutMicros > 0) ++timedWaits;
  HeadlessBackend::PumpInput(timeoutMicros);
}

void RecordingBackend::AwaitInput(int64_t timeoutMicros) {
  ++untimedWaits;
  // This calls the base PumpInput directly, not the override, so an untimed wait is not also
  // counted as timed.
  HeadlessBackend::PumpInput(timeoutMicros);
}

std::string Text(const platform::VideoMemory& v, int row, int first, int last) {
  std::string s;
  // The range is inclusive. When last < first it is empty: ScreenText(3, 76, 0) asks for columns
  // 76..75 and gets "".
  for (int c = first; c <= last; ++c) s += static_cast<char>(v.at(row, c).ch);
  return s;
}

std::string Text(int row, int first, int last) { return Text(platform::Video(), row, first, last); }

std::string ScreenText(int row, int col, int n) { return Text(row, col, col + n - 1); }

int Attr(const platform::VideoMemory& v, int row, int col) { return v.at(row, col).attr; }

int Attr(int row, int col) { return Attr(platform::Video(), row, col); }

uint8_t Char(int row, int col) { return platform::Video().at(row, col).ch; }

void FillPattern() {
  auto& cells = platform::Video().cells;
  for (size_t i = 0; i < cells.size(); ++i)
    cells[i] = platform::Cell{static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 251)};
}

bool EverShown(const RecordingBackend& h, int row, int col, const std::string& text) {
  const int last = col + static_cast<int>(text.size()) - 1;
  for (const auto& v : h.shown)
    if (Text(v, row, col, last) == text) return true;
  return false;
}

bool RowEverShown(const RecordingBackend& h, int row, const std::string& text) {
  for (const auto& v : h.shown)
    if (row <= v.rows && Text(v, row, 1, v.cols).find(text) != std::string::npos) return true;
  return false;
}

bool ScreenEverShown(const RecordingBackend& h, const std::string& text) {
  for (const auto& v : h.shown)
    for (int row = 1; row <= v.rows; ++row)
      if (Text(v, row, 1, v.cols).find(text) != std::string::npos) return true;
  return false;
}

bool Toned(const platform::HeadlessBackend& h, int frequency, double ticks) {
  // Ticks are compared for exact equality.
  for (const auto& t : h.tones)
    if (t.frequency == frequency && t.ticks == ticks) return true;
  return false;
}

}  // namespace test_support
