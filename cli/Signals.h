// Signals.h - Ctrl-C, SIGTERM and SIGHUP stop a change of an archive instead of killing it
// half-done, and an extraction after its file in hand.
#ifndef ARCWELL_CLI_SIGNALS_H
#define ARCWELL_CLI_SIGNALS_H

// Installs the handlers of SIGINT, SIGTERM and SIGHUP. A signal while a CMPRLIB operation runs
// asks it to stop (HandleStopSignals): it puts the archive back as it was and returns, and the command
// ends with 128 + the signal. A signal while none runs ends the process as it would have
// without a handler.
void StopOnSignals();

// Whether an extraction or test runs: a signal meanwhile is left for its window to answer
// (the library then drops the file in hand and the files not yet reported, and returns).
// Answers what it was.
bool SetExtracting(bool running);

// The signal that stopped the command, or 0.
int StopSignal();

#endif
