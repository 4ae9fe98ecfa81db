// ProgressForm.cpp - the figures, Cancel and the repaint throttle of the progress windows.
#include "ProgressForm.h"

#include "FormFont.h"
#include "InputBlock.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    DesignedFont(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    FilesLabel = new QLabel(this);
    BytesLabel = new QLabel(this);
    TimeLeftLabel = new QLabel(this);
    TimeLeftLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this);
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, CancelBtn, [this] { CancelBtn->setEnabled(false); });
    pending_.setSingleShot(true);
    pending_.setInterval(TProgressMeter::kRepaintMs);
    connect(&pending_, &QTimer::timeout, this, &TProgressForm::Paint);
}

void TProgressForm::PlaceFigures(int top, int captionLeft, int valueLeft, int right) {
    auto* files = new QLabel(tr("Files"), this);
    files->setGeometry(captionLeft, top, valueLeft - captionLeft - 4, 16);
    FilesLabel->setGeometry(valueLeft, top, 150, 16);
    TimeLeftLabel->setGeometry(valueLeft + 150, top, right - valueLeft - 150, 16);
    auto* bytes = new QLabel(tr("Bytes"), this);
    bytes->setGeometry(captionLeft, top + 20, valueLeft - captionLeft - 4, 16);
    BytesLabel->setGeometry(valueLeft, top + 20, right - valueLeft, 16);
}

void TProgressForm::reject() {
    if (CancelBtn->isEnabled()) CancelBtn->click();
}

void TProgressForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

void TProgressForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) CancelBtn->setEnabled(true);
    QDialog::showEvent(event);
}

void TProgressForm::ShowOver(QWidget* over) {
    if (over) move(over->mapToGlobal(over->rect().center()) - QPoint(width() / 2, height() / 2));
    show();
    raise();
}

// Costs a clock reading between repaints: the texts are made only when painted.
void TProgressForm::Refresh() {
    if (sincePaint_.isValid() && sincePaint_.elapsed() < TProgressMeter::kRepaintMs) {
        if (!pending_.isActive()) pending_.start();
        return;
    }
    Paint();
    TInputBlock::Breathe();
}

void TProgressForm::Flush() {
    if (pending_.isActive()) Paint();
}

void TProgressForm::Paint() {
    pending_.stop();
    sincePaint_.start();
    FilesLabel->setText(Meter.FilesText());
    BytesLabel->setText(Meter.BytesText());
    TimeLeftLabel->setText(Meter.TimeLeftText());
    SetPercent(Meter.Percent());
    Apply();
    repaint();
}
