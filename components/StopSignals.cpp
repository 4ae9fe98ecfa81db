// StopSignals.cpp - the stop signals' handler: only what a handler may (an atomic store
// through TZip20::StopRunning, the program's own two calls, sigaction, raise).
#include "StopSignals.h"

#include "Zip20.h"

#include <csignal>
#include <initializer_list>

namespace {

void (*caughtBy)(int) = nullptr;
bool (*answeredBy)() = nullptr;

void OnSignal(int signal) {
    if ((answeredBy != nullptr && answeredBy()) || TZip20::StopRunning()) {
        caughtBy(signal);
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);  // delivered as the handler returns
}

}  // namespace

void HandleStopSignals(void (*caught)(int signal), bool (*answered)()) {
    caughtBy = caught;
    answeredBy = answered;
    TZip20::ClearStop();  // binds the entry before any handler may need it
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}
