// ProgressMeter.cpp - the progress figures and the repaint throttle.
#include "ProgressMeter.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

void TProgressMeter::Start(std::int64_t files, std::int64_t bytes) {
    *this = TProgressMeter();
    filesTotal_ = std::max<std::int64_t>(files, 0);
    bytesTotal_ = std::max<std::int64_t>(bytes, 0);
    clock_.start();
}

void TProgressMeter::Begin(std::int64_t size) {
    currentSize_ = std::max<std::int64_t>(size, 0);
    currentDone_ = 0;
}

void TProgressMeter::Advance(std::int64_t done) { currentDone_ = std::clamp<std::int64_t>(done, 0, currentSize_); }

void TProgressMeter::Finish() {
    ++filesDone_;
    bytesDone_ += currentSize_;
    currentSize_ = 0;
    currentDone_ = 0;
}

// A total found too small (a file grew meanwhile) never shows more done than all.
QString TProgressMeter::FilesText() const {
    const QLocale locale;
    return QCoreApplication::translate("TProgressMeter", "%1 of %2")
        .arg(locale.toString(std::min(filesDone_, std::max(filesTotal_, filesDone_))),
             locale.toString(std::max(filesTotal_, filesDone_)));
}

QString TProgressMeter::BytesText() const {
    return QCoreApplication::translate("TProgressMeter", "%1 of %2")
        .arg(SizeText(BytesDone()), SizeText(std::max(bytesTotal_, BytesDone())));
}

// By bytes where there are any, else by files; an empty operation is whole at once.
int TProgressMeter::Percent() const {
    if (bytesTotal_ > 0) return static_cast<int>(std::min<std::int64_t>(100, BytesDone() * 100 / bytesTotal_));
    if (filesTotal_ > 0) return static_cast<int>(std::min<std::int64_t>(100, filesDone_ * 100 / filesTotal_));
    return 0;
}

// The rate so far, over what is left: bytes where there are any, else files.
QString TProgressMeter::TimeLeftText() const {
    if (!clock_.isValid()) return {};
    const qint64 elapsed = clock_.elapsed();
    const bool byBytes = bytesTotal_ > 0;
    const double done = byBytes ? static_cast<double>(BytesDone()) : static_cast<double>(filesDone_);
    const double all = byBytes ? static_cast<double>(bytesTotal_) : static_cast<double>(filesTotal_);
    if (elapsed < 1000 || done <= 0 || all <= done) return {};
    const auto seconds = static_cast<qint64>(elapsed / 1000.0 * (all - done) / done + 0.5);
    if (seconds < 60) return QCoreApplication::translate("TProgressMeter", "about %1 s left").arg(std::max<qint64>(seconds, 1));
    if (seconds < 3600) return QCoreApplication::translate("TProgressMeter", "about %1 min left").arg((seconds + 30) / 60);
    return QCoreApplication::translate("TProgressMeter", "about %1 h %2 min left").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

bool TProgressMeter::RepaintDue() {
    if (!clock_.isValid()) clock_.start();
    const qint64 now = clock_.elapsed();
    if (now - lastRepaint_ < kRepaintMs) return false;
    lastRepaint_ = now;
    return true;
}

QString TProgressMeter::SizeText(std::int64_t bytes) {
    if (bytes < 1024) return QCoreApplication::translate("TProgressMeter", "%1 bytes").arg(bytes);
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}
