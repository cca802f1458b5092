// A small program for the terminal back end's end-to-end tests: draws a few cells
// in colours, echoes each key read and the mouse, and ends in several ways.
//   q / Esc  normal end         x  exit(3) from inside the loop
//   a        abort()            s  runs "sh -c 'echo child; exit 7'" and shows its code
//   r        replaces itself by "sh -c 'echo replaced; exit 5'"
//   b        a tone             h  hides the cursor, H shows it
//   m        shows the mouse pointer
//   --blink  keeps blink mode on (attribute bit 7 blinks)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/command.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "platform/video.h"

namespace {

using platform::Video;

void Put(int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= platform::kScreenCols; ++i)
    Video().at(row, col + static_cast<int>(i)) = {static_cast<uint8_t>(text[i]), attr};
}

// This program's own file, started again as "another program".
std::string Self() { return platform::ExecutableDir() + "/termdemo"; }

void Line(int row, const std::string& text) {
  std::string padded = text;
  padded.resize(platform::kScreenCols, ' ');
  Put(row, 1, padded, 0x07);
}

void Draw(bool blink) {
  auto& v = Video();
  v.blinkMode = blink;
  for (auto& c : v.cells) c = {' ', 0x07};
  Put(1, 1, "KAVIRON termdemo", 0x1F);                           // white on blue
  Put(2, 1, "\x01\x04\x10\xC9\xCD\xBB\xB0\xDB\xE0\xFB", 0x4E);  // yellow on red
  Put(3, 1, "bright", 0xAF);                                     // white on light green / blinking
  Put(25, 80, "Z", 0x70);                                        // bottom-right cell
  v.cursorRow = 4;
  v.cursorCol = 1;
  v.cursorVisible = true;
}

}  // namespace

int main(int argc, char** argv) {
  // Started by itself as the other program: says its text and ends with the code.
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
    std::printf("%s\n", argv[2]);
    return std::atoi(argv[3]);
  }
  bool blink = argc > 1 && std::strcmp(argv[1], "--blink") == 0;
  platform::Session session;
  Draw(blink);
  Line(5, "ready");
  int mouseButtons = platform::MouseDriverReset();
  int lastX = -1, lastY = -1, lastButtons = -1;
  while (true) {
    platform::Key k;
    if (platform::TryReadKey(k)) {
      char text[80];
      std::snprintf(text, sizeof text, "key %d %d %d", k.ch, k.scan, k.shift ? 1 : 0);
      Line(5, text);
      if (k.ch == 'q' || k.ch == platform::kEsc) break;
      if (k.ch == 'x') std::exit(3);
      if (k.ch == 'a') std::abort();
      if (k.ch == 'b') platform::Tone(1600, 1);
      if (k.ch == 'h') Video().cursorVisible = false;
      if (k.ch == 'H') Video().cursorVisible = true;
      if (k.ch == 'm') platform::MouseDriverShow();
      if (k.ch == 'r') {
        platform::SpawnResult r = platform::Host().Replace({.program = Self(), .argv = {"termdemo", "--child", "replaced", "5"}});
        std::snprintf(text, sizeof text, "replace failed %d", r.error);
        Line(6, text);
      }
      if (k.ch == 's') {
        platform::SpawnResult r = platform::Host().Run(
            {.program = Self(), .argv = {"termdemo", "--child", "child", "7"}, .lifecycle = platform::Lifecycle::kHandedTerminal});
        std::snprintf(text, sizeof text, "spawn %d %d", r.error, r.exitCode);
        Line(6, text);
      }
    }
    if (mouseButtons) {
      int x = 0, y = 0, b = 0;
      platform::MouseDriverState(x, y, b);
      if (x != lastX || y != lastY || b != lastButtons) {
        char text[80];
        std::snprintf(text, sizeof text, "mouse %d %d %d", y / 8 + 1, x / 8 + 1, b);
        Line(7, text);
        lastX = x, lastY = y, lastButtons = b;
      }
    }
    platform::IdleWait();
  }
  return 0;
}
