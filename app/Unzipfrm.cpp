// Unzipfrm.cpp - the extraction progress window.
#include "Unzipfrm.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TUnZipForm* UnZipForm = nullptr;

// Designed 423 x 90 with the entry and its gauge; the figures and Cancel add rows.
TUnZipForm::TUnZipForm(QWidget* parent) : TProgressForm(parent) {
    setWindowTitle(tr("UnZip"));
    setFixedSize(423, 168);
    move(153, 171);
    Label1 = new QLabel(tr("Process"), this);
    Label1->setGeometry(12, 16, 53, 16);
    FileNameLabel = new QLabel(this);
    FileNameLabel->setGeometry(86, 16, 307, 16);
    PlaceFigures(40, 12, 86, 393);
    Gauge1 = new QProgressBar(this);
    Gauge1->setGeometry(34, 88, 345, 25);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    QPalette colours = Gauge1->palette();
    colours.setColor(QPalette::Highlight, Qt::black);
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Window, Qt::white);
    Gauge1->setPalette(colours);
    CancelBtn->setGeometry(167, 124, 89, 33);
}

void TUnZipForm::Apply() { FileNameLabel->setText(QString::fromStdString(file_)); }

void TUnZipForm::Clear() {
    file_.clear();
    FileNameLabel->clear();
    Gauge1->setValue(0);
}

void TUnZipForm::SetPercent(int percent) {
    if (percent >= 0 && percent <= 100) Gauge1->setValue(percent);
}
