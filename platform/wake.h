// Waking the program's wait for input from another thread of the program.
#pragma once

namespace platform {

// Ends the wait for input the program is in (or its next one) at once; safe from
// any thread. A worker that has finished something for the loop calls it, and
// the loop then looks at what the worker left. Without a terminal it does nothing.
void WakeInputWait();

}  // namespace platform
