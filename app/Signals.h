// Signals.h - SIGINT, SIGTERM and SIGHUP end the application without leaving a change of an
// archive half-done.
#ifndef ARCWELL_APP_SIGNALS_H
#define ARCWELL_APP_SIGNALS_H

// Installs the handlers (after the QApplication is made). A signal while a CMPRLIB operation
// runs asks it to stop (HandleStopSignals), which puts the archive back as it was; the message loop
// then ends with 128 + the signal as soon as the operation has returned. A signal while none
// runs ends the process as it would have without a handler.
void InstallStopSignals();

#endif
