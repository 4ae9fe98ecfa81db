// open_window ARCHIVE [FILTER]: opens ARCHIVE once in a fresh frame window, as File > Open
// does, and prints how long it took from creating the archive window until the call
// returned, until the list's viewport first painted rows, and until the window had nothing
// left to do (its columns fitted to every row), and how much more memory the process holds
// then; with FILTER, also how long typing it into the filter box took to list the entries it
// keeps.
#include "Childwin.h"
#include "Main.h"
#include "Tablist.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The process's resident set, in KiB, from /proc/self/status.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Notes the time of the first paint of a list's viewport while the list holds rows.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(const QElapsedTimer& timer) : timer_(timer) {}
    double milliseconds = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (milliseconds < 0 && event->type() == QEvent::Paint) {
            auto* list = qobject_cast<TTabList*>(watched->parent());
            if (list && watched == list->viewport() && list->Count() > 0)
                milliseconds = static_cast<double>(timer_.nsecsElapsed()) / 1e6;
        }
        return false;
    }

private:
    const QElapsedTimer& timer_;
};

double Since(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// Runs the event loop until what is queued now, and what that queues, has run.
void Settle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int quiet = 0; quiet < 3;) {
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        while (!ran) QApplication::processEvents(QEventLoop::AllEvents);
        quiet = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: open_window ARCHIVE [FILTER]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TMainForm frame;
    frame.show();
    QApplication::processEvents();

    const long before = ResidentKiB();
    QElapsedTimer timer;
    TFirstPaint firstPaint(timer);
    application.installEventFilter(&firstPaint);
    timer.start();
    TMDIChild* child = frame.CreateMDIChild(QString::fromLocal8Bit(argv[1]));
    const double opened = Since(timer);
    while (firstPaint.milliseconds < 0 && timer.elapsed() < 60000) QApplication::processEvents();
    while (child->TabList1()->Measuring()) QApplication::processEvents();
    Settle();
    const double settled = Since(timer);
    const long after = ResidentKiB();
    application.removeEventFilter(&firstPaint);

    const std::int32_t rows = child->TabList1()->Count();
    std::printf("open_ms %.1f\n", opened);
    std::printf("first_paint_ms %.1f\n", firstPaint.milliseconds);
    std::printf("settled_ms %.1f\n", settled);
    if (argc == 3) {
        timer.restart();
        child->FilterBox()->setText(QString::fromLocal8Bit(argv[2]));
        std::printf("filter_ms %.1f\n", Since(timer));
        std::printf("filtered_rows %d\n", child->TabList1()->Count());
    }
    std::printf("rss_growth_mb %.1f\n", static_cast<double>(after - before) / 1024.0);
    std::printf("rows %d\n", rows);
    std::printf("status %s\n", child->Panel2()->text().toUtf8().constData());
    std::fflush(stdout);
    return rows > 0 ? 0 : 1;
}
