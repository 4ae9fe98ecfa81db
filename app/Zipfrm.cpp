// Zipfrm.cpp - the "Add Files To Zip" dialog.
#include "Zipfrm.h"

#include "FormFont.h"
#include "LastFolder.h"
#include "MainGlyphs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

TZipForm* ZipForm = nullptr;

namespace {
constexpr int kItemHeight = 16;
// The designed form is 276 high; the options take the rows below its buttons.
constexpr int kFormHeight = 395;

// A translation wider than the designed column of labels widens the column, and the fields
// beside it give up that width, keeping their right edge; the English texts fit as designed.
void FitLabelColumn(const QList<QLabel*>& labels) {
    int widest = 0;
    for (const QLabel* label : labels) widest = std::max(widest, label->sizeHint().width());
    const int extra = widest - labels.front()->width();
    if (extra <= 0) return;
    for (QLabel* label : labels) {
        label->resize(widest, label->height());
        QWidget* field = label->buddy();
        field->setGeometry(field->x() + extra, field->y(), field->width() - extra, field->height());
    }
}
}  // namespace

TZipForm::TZipForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Add Files To Zip"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    DesignedFont(this);
    resize(363, kFormHeight);
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateControls();
    CreateOptions();
    CreateOpenDialog();
    WireSignals();
}

// Places the controls at their designed positions; they stay there when the dialog is resized.
// They are made in their tab order: list, Select, Cancel, OK, Clear. Enter presses the button
// that has the focus, else OK; Esc presses Cancel.
void TZipForm::CreateControls() {
    Label1 = new QLabel(tr("Files"), this);
    Label1->setGeometry(6, 4, 32, 16);
    // Nothing stands to its right, so a longer translation takes the room it needs.
    Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());
    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(6, 22, 335, 147);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    BitBtn1 = new QPushButton(SelectGlyph(), tr("Select"), this);
    BitBtn1->setGeometry(258, 174, 79, 27);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this);
    BitBtn2->setGeometry(208, 208, 89, 33);
    BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
    BitBtn3->setGeometry(104, 208, 89, 33);
    BitBtn3->setDefault(true);
    BitBtn4 = new QPushButton(ClearGlyph(), tr("Clear"), this);
    BitBtn4->setGeometry(10, 176, 79, 27);
}

// The controls the designed form lacks, after it in the tab order: Add Folder between Clear
// and Select, then below the buttons the level (Normal at first), the paths choice (kept at
// first), the password twice and its encryption (AES-256 at first). The confirmation and the
// encryption wait for a password.
void TZipForm::CreateOptions() {
    AddFolderBtn = new QPushButton(tr("Add Folder..."), this);
    AddFolderBtn->setGeometry(148, 174, 104, 27);
    auto* levelLabel = new QLabel(tr("Level"), this);
    levelLabel->setGeometry(10, 253, 84, 16);
    LevelBox = new QComboBox(this);
    LevelBox->setGeometry(98, 249, 130, 24);
    LevelBox->addItem(tr("Store"), zmStore);
    LevelBox->addItem(tr("Fast"), zmFast);
    LevelBox->addItem(tr("Normal"), zmNormal);
    LevelBox->addItem(tr("Best"), zmSlow);
    LevelBox->setCurrentIndex(LevelBox->findData(zmNormal));
    levelLabel->setBuddy(LevelBox);
    PathsBox = new QCheckBox(tr("Keep the paths below the chosen folders"), this);
    PathsBox->setGeometry(10, 279, 331, 20);
    PathsBox->setChecked(true);
    auto* passwordLabel = new QLabel(tr("Password"), this);
    passwordLabel->setGeometry(10, 309, 84, 16);
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setGeometry(98, 305, 243, 24);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    passwordLabel->setBuddy(PasswordEdit);
    auto* confirmLabel = new QLabel(tr("Confirm"), this);
    confirmLabel->setGeometry(10, 337, 84, 16);
    ConfirmEdit = new QLineEdit(this);
    ConfirmEdit->setGeometry(98, 333, 243, 24);
    ConfirmEdit->setEchoMode(QLineEdit::Password);
    confirmLabel->setBuddy(ConfirmEdit);
    auto* encryptionLabel = new QLabel(tr("Encryption"), this);
    encryptionLabel->setGeometry(10, 365, 84, 16);
    EncryptionBox = new QComboBox(this);
    EncryptionBox->setGeometry(98, 361, 243, 24);
    EncryptionBox->addItem("AES-256");
    EncryptionBox->addItem(tr("ZipCrypto (for old tools, weak)"));
    encryptionLabel->setBuddy(EncryptionBox);
    FitLabelColumn({levelLabel, passwordLabel, confirmLabel, encryptionLabel});
    PasswordChanged();
}

// The file dialog accepts only existing files, several at once, of any name.
void TZipForm::CreateOpenDialog() {
    OpenDialog1 = new QFileDialog(this, tr("Select Files to Add"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setNameFilter(tr("All Files (*)"));
    FolderDialog = new QFileDialog(this, tr("Select a Folder to Add"));
    FolderDialog->setOption(QFileDialog::DontUseNativeDialog);
    FolderDialog->setOption(QFileDialog::ShowDirsOnly);
    FolderDialog->setFileMode(QFileDialog::Directory);
    FolderDialog->setAcceptMode(QFileDialog::AcceptOpen);
}

void TZipForm::WireSignals() {
    connect(BitBtn1, &QPushButton::clicked, this, &TZipForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn4, &QPushButton::clicked, ListBox1, &QListWidget::clear);
    connect(AddFolderBtn, &QPushButton::clicked, this, &TZipForm::AddFolderBtnClick);
    connect(PasswordEdit, &QLineEdit::textChanged, this, &TZipForm::PasswordChanged);
}

// Without a password there is nothing to confirm: what Confirm held goes with it.
void TZipForm::PasswordChanged() {
    const bool any = !PasswordEdit->text().isEmpty();
    if (!any) ConfirmEdit->clear();
    ConfirmEdit->setEnabled(any);
    EncryptionBox->setEnabled(any);
}

void TZipForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        ListBox1->clear();
        ForgetPassword();
    }
    QDialog::showEvent(event);
}

// Both Add dialogs start where the person last chose files or a folder to add.
void TZipForm::BitBtn1Click() {
    OpenDialog1->setDirectory(LastFolder(TFolderDialog::Add, QDir::homePath()));
    if (OpenDialog1->exec() != QDialog::Accepted) return;
    SetLastFolder(TFolderDialog::Add, OpenDialog1->directory().absolutePath());
    for (const QString& file : OpenDialog1->selectedFiles()) AppendPath(file);  // full paths, in the dialog's order
}

void TZipForm::AddFolderBtnClick() {
    FolderDialog->setDirectory(LastFolder(TFolderDialog::Add, QDir::homePath()));
    if (FolderDialog->exec() != QDialog::Accepted) return;
    if (const QString chosen = FolderDialog->selectedFiles().value(0); !chosen.isEmpty())
        SetLastFolder(TFolderDialog::Add, QFileInfo(chosen).absolutePath());
    for (const QString& folder : FolderDialog->selectedFiles()) AppendPath(folder);
}

void TZipForm::AppendPath(const QString& path) {
    auto* item = new QListWidgetItem(path);
    item->setSizeHint(QSize(0, kItemHeight));
    ListBox1->addItem(item);
}

TZipModeOptions TZipForm::Level() const { return static_cast<TZipModeOptions>(LevelBox->currentData().toInt()); }

bool TZipForm::KeepPaths() const { return PathsBox->isChecked(); }

QString TZipForm::Password() const { return PasswordEdit->text(); }

bool TZipForm::TraditionalEncryption() const { return EncryptionBox->currentIndex() == 1; }

void TZipForm::ForgetPassword() {
    PasswordEdit->clear();
    ConfirmEdit->clear();
}

// A password typed wrong once would lock the files away: both fields must agree.
void TZipForm::accept() {
    if (PasswordEdit->text() != ConfirmEdit->text()) {
        QMessageBox::warning(this, tr("Add Files To Zip"), tr("The two passwords differ. Type the password again in Confirm."));
        ConfirmEdit->clear();
        ConfirmEdit->setFocus();
        return;
    }
    QDialog::accept();
}
