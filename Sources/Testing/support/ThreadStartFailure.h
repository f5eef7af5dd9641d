// Makes the system refuse one thread start, as it does when a process has
// run out of threads or memory: the test program's pthread_create passes
// every call on to the real one, except the one it was told to refuse,
// which fails with EAGAIN. std::thread then throws std::system_error.
// Only a test program that calls these gets the replacement.
#pragma once

namespace morvane::testing {

// From now on the n-th thread start (1 = the next one) fails; 0 refuses
// none. The count of starts restarts at 0.
void RefuseThreadStart(int n);
// Thread starts since the last RefuseThreadStart, the refused one included.
int ThreadStarts();

} // namespace morvane::testing
