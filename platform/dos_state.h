// Resets the DOS file layer (handles, searches, drive map re-read from the environment).
#pragma once

namespace platform::dos {

void ResetDosState();

}  // namespace platform::dos
