// Signals.cpp - the stop signals of the commands: the signal is kept for the exit status, and
// an extraction in progress is left to stop at its next message.
#include "Signals.h"

#include "StopSignals.h"

#include <csignal>

namespace {

volatile sig_atomic_t caught = 0;
volatile sig_atomic_t extracting = 0;

void Keep(int signal) { caught = signal; }

bool Extracting() { return extracting != 0; }

}  // namespace

void StopOnSignals() { HandleStopSignals(Keep, Extracting); }

bool SetExtracting(bool running) {
    const bool was = extracting != 0;
    extracting = running ? 1 : 0;
    return was;
}

int StopSignal() { return caught; }
