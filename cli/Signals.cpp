// Signals.cpp - the stop signals: the handler does only what a handler may (an atomic store
// through TZip20::StopRunning, sigaction, raise).
#include "Signals.h"

#include "Zip20.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t caught = 0;
volatile sig_atomic_t extracting = 0;

void OnSignal(int signal) {
    caught = signal;
    if (extracting != 0) return;  // the extraction's window answers the next message: stop
    if (TZip20::StopRunning()) return;  // the operation stops, and main ends with 128 + signal
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);  // delivered as the handler returns
}

}  // namespace

void StopOnSignals() {
    TZip20::ClearStop();  // binds the entry before any handler may need it
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool SetExtracting(bool running) {
    const bool was = extracting != 0;
    extracting = running ? 1 : 0;
    return was;
}

int StopSignal() { return caught; }
