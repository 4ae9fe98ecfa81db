// Unzipfrm.cpp - the extraction progress window, opened at its designed screen position.
#include "Unzipfrm.h"

#include "FormFont.h"

#include <QLabel>
#include <QProgressBar>

TUnZipForm* UnZipForm = nullptr;

TUnZipForm::TUnZipForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("UnZip");
    DesignedFont(this);
    setFixedSize(423, 90);
    move(153, 171);
    setAttribute(Qt::WA_QuitOnClose, false);
    Label1 = new QLabel("Process", this);
    Label1->setGeometry(12, 16, 53, 16);
    FileNameLabel = new QLabel(this);
    FileNameLabel->setGeometry(86, 16, 307, 16);
    Gauge1 = new QProgressBar(this);
    Gauge1->setGeometry(34, 52, 345, 25);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    QPalette colours = Gauge1->palette();
    colours.setColor(QPalette::Highlight, Qt::black);
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Window, Qt::white);
    Gauge1->setPalette(colours);
}
