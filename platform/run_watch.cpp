/*
 * Passes a run's elapsed seconds to hooks held in the shared platform state and watches for Esc.
 * Each EscWatch call reports and presents when the whole second changes, then drains the waiting
 * keys; the destructor calls ended only once progress was shown.
 */
#include "platform/run_watch.h"

#include <utility>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/platform_state.h"

namespace platform {

void SetRunHooks(RunHooks hooks) { State().runHooks = std::move(hooks); }

EscWatch::EscWatch(RunKind kind, std::string name)
    : kind_(kind), name_(std::move(name)), startMicros_(Host().NowMicros()) {}

EscWatch::~EscWatch() {
  if (shown_ < 0) return;
  if (const auto& ended = State().runHooks.ended) ended(kind_);
}

bool EscWatch::operator()() {
  // shown_ starts at -1, so the first call always reports 0 seconds.
  const int seconds = static_cast<int>((Host().NowMicros() - startMicros_) / 1'000'000);
  if (seconds != shown_) {
    shown_ = seconds;
    if (const auto& progress = State().runHooks.progress) progress(kind_, name_, seconds);
    Host().Present();
  }
  bool stop = false;
  Key key;
  while (KeyWaiting() && TryReadKey(key))
    if (key.ch == keys::kEsc) stop = true;
  return stop;
}

void ReportRun(const std::vector<std::string>& lines) {
  if (const auto& report = State().runHooks.report) report(lines);
}

}  // namespace platform
