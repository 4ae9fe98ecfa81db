// Zipfrm.cpp - the "Add Files To Zip" dialog.
#include "Zipfrm.h"

#include "FormFont.h"
#include "MainGlyphs.h"

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

TZipForm* ZipForm = nullptr;

namespace {
constexpr int kItemHeight = 16;
}

TZipForm::TZipForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Add Files To Zip");
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    DesignedFont(this);
    resize(363, 276);
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateControls();
    CreateOpenDialog();
    WireSignals();
}

// Places the controls at their designed positions; they stay there when the dialog is resized.
// They are made in their tab order: list, Select, Cancel, OK, Clear. Enter presses the button
// that has the focus, else OK; Esc presses Cancel.
void TZipForm::CreateControls() {
    Label1 = new QLabel("Files", this);
    Label1->setGeometry(6, 4, 32, 16);
    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(6, 22, 335, 147);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    BitBtn1 = new QPushButton(SelectGlyph(), "Select", this);
    BitBtn1->setGeometry(258, 174, 79, 27);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    BitBtn2->setGeometry(208, 208, 89, 33);
    BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    BitBtn3->setGeometry(104, 208, 89, 33);
    BitBtn3->setDefault(true);
    BitBtn4 = new QPushButton(ClearGlyph(), "Clear", this);
    BitBtn4->setGeometry(10, 176, 79, 27);
}

// The file dialog accepts only existing files, several at once, of any name.
void TZipForm::CreateOpenDialog() {
    OpenDialog1 = new QFileDialog(this, "Select Files to Add");
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setNameFilter("All Files (*)");
}

void TZipForm::WireSignals() {
    connect(BitBtn1, &QPushButton::clicked, this, &TZipForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn4, &QPushButton::clicked, ListBox1, &QListWidget::clear);
}

void TZipForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) ListBox1->clear();
    QDialog::showEvent(event);
}

void TZipForm::BitBtn1Click() {
    if (OpenDialog1->exec() != QDialog::Accepted) return;
    for (const QString& file : OpenDialog1->selectedFiles()) {  // full paths, in the dialog's order
        auto* item = new QListWidgetItem(file);
        item->setSizeHint(QSize(0, kItemHeight));
        ListBox1->addItem(item);
    }
}
