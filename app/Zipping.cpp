// Zipping.cpp - the compression progress window, opened centred on the screen.
#include "Zipping.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

TZippingForm* ZippingForm = nullptr;

// Designed 386 x 127; the figures, the gauge and Cancel below add rows.
TZippingForm::TZippingForm(QWidget* parent) : TProgressForm(parent) {
    setWindowTitle(tr("Adding Files To Zip"));
    setFixedSize(386, 236);
    Label2 = AddLabel(tr("Current File"), {10, 16, 75, 16});
    CurrentFile = AddLabel("", {98, 16, 273, 16});
    Label3 = AddLabel(tr("Processed"), {10, 44, 69, 16});
    Processed = AddLabel("", {106, 44, 265, 16});
    Label1 = AddLabel(tr("Compressed File"), {8, 70, 110, 16});
    CompressedFile = AddLabel("", {124, 70, 247, 16});
    Label5 = AddLabel(tr("Compression"), {8, 90, 86, 16});
    CompressionRate = AddLabel("", {124, 90, 57, 16});
    CompressionRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceFigures(114, 8, 124, 371);
    Gauge1 = new QProgressBar(this);
    Gauge1->setGeometry(20, 158, 346, 22);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setAlignment(Qt::AlignCenter);
    CancelBtn->setGeometry(148, 192, 89, 33);
}

void TZippingForm::SetZipping(const std::string& file, std::int32_t kiloBytes) {
    current_ = file;
    kiloBytes_ = kiloBytes;
    zipping_ = true;
}

void TZippingForm::SetZipped(const std::string& file, std::int16_t rate) {
    compressed_ = file;
    rate_ = rate;
    zipped_ = true;
}

// The fields keep what they showed until their event comes.
void TZippingForm::Apply() {
    if (zipping_) {
        CurrentFile->setText(QString::fromStdString(current_));
        Processed->setText(QString::number(kiloBytes_) + " KB");
    }
    if (zipped_) {
        CompressedFile->setText(QString::fromStdString(compressed_));
        CompressionRate->setText(QString::number(rate_) + "%");
    }
}

void TZippingForm::SetPercent(int percent) { Gauge1->setValue(percent); }

// A label at its designed place. A fixed caption widens to its text in the desktop's font; a
// value field keeps its width and clips what does not fit.
QLabel* TZippingForm::AddLabel(const QString& text, QRect place) {
    auto* label = new QLabel(text, this);
    if (!text.isEmpty()) place.setWidth(std::max(place.width(), label->sizeHint().width()));
    label->setGeometry(place);
    return label;
}
