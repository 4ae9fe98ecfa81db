// Childprogress.cpp - the archive window's handlers of its components' progress events: each
// writes the shared progress window and repaints it at once; the figures also count what the
// command in progress did, for its report.
#include "Childwin.h"

#include "InputBlock.h"
#include "Unzipfrm.h"
#include "Zipping.h"

#include <QLabel>
#include <QProgressBar>

namespace {
QString Text(const std::string& text) { return QString::fromStdString(text); }

// A percentage outside 0..100 leaves the gauge where it was.
void SetGauge(int percentage) {
    if (percentage >= 0 && percentage <= 100) UnZipForm->Gauge1->setValue(percentage);
}

// The form's pending paint work at once; then the rest of the application's, and the input
// of the progress windows, while a command's call runs.
void RepaintAtOnce(QWidget* form) {
    form->repaint();
    TInputBlock::Breathe();
}
}  // namespace

void TMDIChild::UnZipOpenFile(TUnZip20&, std::string FileName, bool) {
    UnZipForm->FileNameLabel->setText(Text(FileName));
    SetGauge(0);
    RepaintAtOnce(UnZipForm);
}

void TMDIChild::UnZipExpanding(TUnZip20&, std::string FileName, std::int16_t Percentage) {
    UnZipForm->FileNameLabel->setText(Text(FileName));
    SetGauge(Percentage);
    RepaintAtOnce(UnZipForm);
}

void TMDIChild::UnZipCloseFile(TUnZip20&, std::string FileName, bool OK) {
    UnZipForm->FileNameLabel->setText(Text(FileName));
    SetGauge(100);
    if (OK) ++tally_.done;
    RepaintAtOnce(UnZipForm);
}

void TMDIChild::ZipZipping(TZip20&, std::string FileName, std::int32_t Size) {
    ZippingForm->CurrentFile->setText(Text(FileName));
    ZippingForm->Processed->setText(QString::number(Size) + " KB");
    RepaintAtOnce(ZippingForm);
}

void TMDIChild::ZipFileZipped(TZip20&, std::string FileName, std::int16_t Compression) {
    ZippingForm->CompressedFile->setText(Text(FileName));
    ZippingForm->CompressionRate->setText(QString::number(Compression) + "%");
    ++tally_.done;
    RepaintAtOnce(ZippingForm);
}

void TMDIChild::UnZipReason(TUnZip20&, std::string FileName, std::int32_t, std::string Reason) {
    tally_.Fail(Text(FileName), Text(Reason));
}
