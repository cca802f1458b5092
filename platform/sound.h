// The PC speaker: a tone is recorded and sounds as the terminal bell.
#pragma once

namespace platform {

// frequency in Hz, duration in clock ticks; lasts its duration.
void Tone(int frequency, double ticks);

}  // namespace platform
