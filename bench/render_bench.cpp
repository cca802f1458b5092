// Benchmark of the renderer alone (no terminal): the CPU time and the bytes of the
// frames the programs send most, on a screen laid out like the shell's (a
// patterned desktop, framed panels, a menu bar, a status line):
//   - the first frame (the whole screen, after the terminal was cleared);
//   - a key's answer (a character typed: its cell, a column number, the cursor);
//   - a scroll of a window one line (every row of the window changes);
//   - a pull-down opened over the desktop (a box in two colours).
// Each figure is the median of five batches of many frames; 24-bit colour.
//   render_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::VideoMemory;

void Put(VideoMemory& v, int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= v.cols; ++i)
    v.at(row, col + static_cast<int>(i)) = {static_cast<uint8_t>(text[i]), attr};
}

void Box(VideoMemory& v, int top, int left, int bottom, int right, uint8_t attr) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      const bool edgeRow = r == top || r == bottom, edgeCol = c == left || c == right;
      uint8_t ch = ' ';
      if (edgeRow && edgeCol) ch = r == top ? (c == left ? 0xC9 : 0xBB) : (c == left ? 0xC8 : 0xBC);
      else if (edgeRow) ch = 0xCD;
      else if (edgeCol) ch = 0xBA;
      v.at(r, c) = {ch, attr};
    }
}

// The shell's screen: desktop, three panels with text, menu bar and status line.
VideoMemory ShellScreen() {
  VideoMemory v;
  v.blinkMode = false;
  for (auto& c : v.cells) c = {0xCE, 0x19};
  Put(v, 1, 1, std::string(80, ' '), 0x70);
  Put(v, 1, 3, "Files  Text  NavAids  Library  Execute  ProColor  Expert  Help", 0x70);
  Box(v, 5, 9, 7, 48, 0x1F);
  Put(v, 6, 11, "C:\\KAV\\CHICAGO.DAT", 0x1E);
  Box(v, 9, 9, 11, 48, 0x1F);
  Put(v, 10, 12, "CHICAGO O'HARE AREA", 0x1E);
  for (int k = 0; k < 3; ++k) {
    Box(v, 14, 9 + 22 * k, 19, 26 + 22 * k, 0x3F);
    for (int r = 15; r <= 18; ++r) Put(v, r, 11 + 22 * k, "NORTH = 17225", 0x30);
  }
  Put(v, 23, 1, std::string(80, ' '), 0x07);
  Put(v, 23, 3, "C:\\KAV\\CHICAGO.DAT unchanged: 19 lines", 0x0E);
  v.cursorVisible = false;
  return v;
}

struct Figure {
  double us = 0;
  size_t bytes = 0;
};

// Median over five batches of the time per call of step (which returns the bytes).
template <typename Step>
Figure Measure(int perBatch, Step step) {
  std::vector<double> batches;
  size_t bytes = 0;
  for (int b = 0; b < 5; ++b) {
    const auto start = Clock::now();
    for (int i = 0; i < perBatch; ++i) bytes = step();
    batches.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / perBatch);
  }
  std::sort(batches.begin(), batches.end());
  return {batches[2], bytes};
}

}  // namespace

int main() {
  const VideoMemory shell = ShellScreen();
  std::string out;
  out.reserve(1 << 16);

  const Figure first = Measure(500, [&] {
    platform::Renderer r(platform::ColorMode::kTrueColor);
    out.clear();
    r.Frame(shell, 0, 0, out);
    return out.size();
  });

  // A key's answer: a character typed in a field, the column number, the cursor.
  platform::Renderer typing(platform::ColorMode::kTrueColor);
  VideoMemory field = shell;
  field.cursorVisible = true;
  Box(field, 12, 20, 14, 60, 0x70);
  out.clear();
  typing.Frame(field, 0, 0, out);
  int col = 22, typed = 0;
  const Figure key = Measure(20000, [&] {
    ++typed;
    field.at(13, col) = {static_cast<uint8_t>('a' + typed % 26), 0x70};
    Put(field, 23, 70, std::to_string(1000 + typed % 9000), 0x0E);
    col = col < 58 ? col + 1 : 22;
    field.cursorCol = col;
    field.cursorRow = 13;
    out.clear();
    typing.Frame(field, 0, 0, out);
    return out.size();
  });

  // A window of 20 rows scrolled one line: every row's text moves up.
  platform::Renderer scrolling(platform::ColorMode::kTrueColor);
  VideoMemory text = shell;
  Box(text, 2, 1, 22, 80, 0x1F);
  int top = 0;
  auto fillText = [&] {
    static const char* const kWords[] = {"scenery", "of", "a", "runway", "beacon", "with", "the", "lights"};
    for (int r = 3; r <= 21; ++r) {
      std::string line;
      for (int w = 0; line.size() < 76; ++w) line += std::string(kWords[(top + r + w * 3) % 8]) + ' ';
      Put(text, r, 3, line.substr(0, 76), 0x1E);
    }
  };
  fillText();
  out.clear();
  scrolling.Frame(text, 0, 0, out);
  const Figure scroll = Measure(2000, [&] {
    ++top;
    fillText();
    out.clear();
    scrolling.Frame(text, 0, 0, out);
    return out.size();
  });

  // A pull-down opened over the desktop and closed again.
  platform::Renderer menus(platform::ColorMode::kTrueColor);
  VideoMemory pulled = shell;
  Box(pulled, 2, 2, 12, 24, 0x70);
  for (int r = 3; r <= 11; ++r) Put(pulled, r, 4, "Select Scenery", r == 3 ? 0x0F : 0x70);
  out.clear();
  menus.Frame(shell, 0, 0, out);
  bool open = false;
  const Figure pulldown = Measure(2000, [&] {
    open = !open;
    out.clear();
    menus.Frame(open ? pulled : shell, 0, 0, out);
    return out.size();
  });

  std::printf("renderer alone (80x25, 24-bit colour; median of 5 batches)\n");
  std::printf("%-36s %9.2f us %7zu bytes\n", "first frame (shell's screen)", first.us, first.bytes);
  std::printf("%-36s %9.2f us %7zu bytes\n", "a key's answer (character, number)", key.us, key.bytes);
  std::printf("%-36s %9.2f us %7zu bytes\n", "window scrolled one line", scroll.us, scroll.bytes);
  std::printf("%-36s %9.2f us %7zu bytes\n", "pull-down opened / closed", pulldown.us, pulldown.bytes);
  return 0;
}
