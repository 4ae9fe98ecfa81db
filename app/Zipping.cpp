// Zipping.cpp - the compression progress window, opened centred on the screen.
#include "Zipping.h"

#include "FormFont.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

TZippingForm* ZippingForm = nullptr;

TZippingForm::TZippingForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Adding Files To Zip");
    DesignedFont(this);
    // Designed 386 x 127; the Cancel button below the figures adds a row.
    setFixedSize(386, 160);
    setAttribute(Qt::WA_QuitOnClose, false);
    Label2 = AddLabel("Current File", {10, 16, 75, 16});
    CurrentFile = AddLabel("", {98, 16, 273, 16});
    Label3 = AddLabel("Processed", {10, 44, 69, 16});
    Processed = AddLabel("", {106, 44, 265, 16});
    Label1 = AddLabel("Compressed File", {8, 70, 110, 16});
    CompressedFile = AddLabel("", {124, 70, 247, 16});
    Label5 = AddLabel("Compression", {8, 90, 86, 16});
    CompressionRate = AddLabel("", {124, 90, 57, 16});
    CompressionRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    CancelBtn->setGeometry(148, 118, 89, 33);
    connect(CancelBtn, &QPushButton::clicked, CancelBtn, [this] { CancelBtn->setEnabled(false); });
}

void TZippingForm::reject() {
    if (CancelBtn->isEnabled()) CancelBtn->click();
}

void TZippingForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) CancelBtn->setEnabled(true);
    QDialog::showEvent(event);
}

// A label at its designed place. A fixed caption widens to its text in the desktop's font; a
// value field keeps its width and clips what does not fit.
QLabel* TZippingForm::AddLabel(const QString& text, QRect place) {
    auto* label = new QLabel(text, this);
    if (!text.isEmpty()) place.setWidth(std::max(place.width(), label->sizeHint().width()));
    label->setGeometry(place);
    return label;
}
