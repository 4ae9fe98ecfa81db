// StopSignals.h - SIGINT, SIGTERM and SIGHUP in a program that changes archives through
// TZip20: a signal stops the change in progress, which leaves the archive as it was, instead
// of killing the program half-way through it.
#ifndef ARCWELL_STOPSIGNALS_H
#define ARCWELL_STOPSIGNALS_H

// Installs one handler for the three signals (each blocked while it runs). A signal while
// answered() says the program stops its own work at its next message (for instance an
// extraction whose window answers "stop"), or while a CMPRLIB operation runs (which it asks
// to stop, TZip20::StopRunning), is handed to caught, from the handler; a signal at any other
// time ends the process as it would have without a handler. answered may be null; both must
// do only what a signal handler may.
void HandleStopSignals(void (*caught)(int signal), bool (*answered)());

#endif
