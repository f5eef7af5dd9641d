// The wizard's process signal handlers.
#pragma once

namespace MorvaneDMWzd {

using SignalHandler = void (*)(int);
extern SignalHandler previousAbrtHandler;
extern SignalHandler previousTermHandler;
extern SignalHandler previousFpeHandler;
extern SignalHandler previousIllHandler;
extern SignalHandler previousIntHandler;
extern SignalHandler previousSegvHandler;

// Traces the signal. SIGINT and SIGTERM then ask the event loop to end as a
// cancel without saving would (through the stop pipe); the fatal signals
// re-install the previous handler and raise the signal again.
void signal_handler(int signal);
void installSignalHandlers();
void setPreviousHandlers();

// The read end of the pipe on which SIGINT and SIGTERM ask for the end of
// the event loop; -1 before installSignalHandlers().
int stopPipeReadEnd();

} // namespace MorvaneDMWzd
