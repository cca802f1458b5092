/*
 * Passes a tone's frequency and duration in ticks to the host.
 */
#include "platform/sound.h"

#include "platform/host.h"

namespace platform {

void Tone(int frequency, double ticks) { Host().Tone(frequency, ticks); }

}  // namespace platform
