// Signals.cpp - the stop signals of the application: the handler writes the signal to a pipe
// (all a handler may do), and the message loop reads it and quits.
#include "Signals.h"

#include "StopSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeEnds[2] = {-1, -1};

void Tell(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    (void)!write(pipeEnds[1], &number, 1);
}

}  // namespace

void InstallStopSignals() {
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char number = 0;
        if (read(pipeEnds[0], &number, 1) == 1) QCoreApplication::exit(128 + number);
    });
    HandleStopSignals(Tell, nullptr);
}
