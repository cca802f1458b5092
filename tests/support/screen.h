// Fresh platform state and readers of the screen (video memory) for tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/host.h"
#include "platform/video.h"

namespace test_support {

// Installs a new headless back end (or one of the given type) over fresh platform
// state: video memory, keyboard, mouse and the DOS file layer (which reads the
// drive map again).
template <class Backend = platform::HeadlessBackend>
Backend& FreshPlatform() {
  auto backend = std::make_unique<Backend>();
  Backend& ref = *backend;
  platform::InstallBackend(std::move(backend));
  platform::ResetState();
  return ref;
}

// A headless back end that keeps a copy of video memory at every frame shown and
// counts the idle waits that end at the next tick at the latest (timed) and those
// that would sleep until input (untimed).
class RecordingBackend : public platform::HeadlessBackend {
 public:
  std::vector<platform::VideoMemory> shown;
  int timedWaits = 0, untimedWaits = 0;
  void Present() override;
  void PumpInput(int64_t timeoutMicros) override;
  void AwaitInput(int64_t timeoutMicros) override;
};

// Characters of row from column first to last.
std::string Text(const platform::VideoMemory& v, int row, int first = 1, int last = platform::kScreenCols);
std::string Text(int row, int first = 1, int last = platform::kScreenCols);
// Characters of n cells from (row, col).
std::string ScreenText(int row, int col, int n);
int Attr(const platform::VideoMemory& v, int row, int col);  // also of a recorded frame
int Attr(int row, int col);
uint8_t Char(int row, int col);
// Fills the screen with a pattern in which every cell differs from its neighbours.
void FillPattern();
// True when some frame shown had text at (row, col).
bool EverShown(const RecordingBackend& h, int row, int col, const std::string& text);
// True when some frame shown had text anywhere on row.
bool RowEverShown(const RecordingBackend& h, int row, const std::string& text);
// True when some frame shown had text anywhere on the screen.
bool ScreenEverShown(const RecordingBackend& h, const std::string& text);
// True when a tone of that frequency and length (in clock ticks) was sounded.
bool Toned(const platform::HeadlessBackend& h, int frequency, double ticks);

}  // namespace test_support
