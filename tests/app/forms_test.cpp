// The add-files dialog and the two progress windows, driven as real widgets on the offscreen
// platform.
#include "ProgressMeter.h"
#include "Unzipfrm.h"
#include "Zipfrm.h"
#include "Zipping.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/qt_modal.h"
#include "support/qt_temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::WhenModal;

// Copies the row texts from top to bottom, so a test can keep what the list showed while the
// dialog was up and compare it after the dialog has closed.
QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

class FormsTest : public testing::Test {
protected:
    void SetUp() override {
        // The forms are reached through global pointers by the tests and helpers alike. Each test
        // gets new ones, because the level, paths and encryption chosen in the add-files dialog
        // outlive a showing and would otherwise pass into the next test.
        ZipForm = new TZipForm;
        ZippingForm = new TZippingForm;
        UnZipForm = new TUnZipForm;
        // The files stay empty, as only their names and paths matter here. They have to exist,
        // though, because the file dialog runs in ExistingFiles mode and does not accept the name
        // of a missing file.
        for (const char* name : {"b.txt", "a.txt", "Makefile"}) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override {
        delete UnZipForm;
        delete ZippingForm;
        delete ZipForm;
        // With the globals null, nothing can reach a deleted form between one test's TearDown and
        // the next SetUp.
        UnZipForm = nullptr;
        ZippingForm = nullptr;
        ZipForm = nullptr;
    }

    // Presses Select in the shown dialog and, in the file dialog, names files (quoted, as the
    // file-name field takes several) and confirms, or cancels when files is empty.
    void Select(const QStringList& files) {
        // The answer is arranged before the click further down, because the file dialog it opens
        // is modal and holds up the code after the click until it closes.
        WhenModal(
            [this, files](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                if (files.isEmpty()) {
                    dialog->reject();
                    return;
                }
                dialog->setDirectory(folder.path());
                // For b.txt and Makefile the field receives "b.txt" "Makefile", each name in its
                // own quotes. The names carry no folder, so the directory has to be set first for
                // them to resolve.
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"" + files.join("\" \"") + "\"");
                // QFileDialog::accept is protected, so it is invoked by name as a slot. This takes
                // the same path as the dialog's own Open button.
                QMetaObject::invokeMethod(dialog, "accept");
            },
            ZipForm);
        ZipForm->BitBtn1->click();
    }

    // Shows the dialog modally, runs steps inside it, and answers its modal result.
    int RunDialog(std::function<void()> steps) {
        // A zero timer fires only once an event loop runs, which here is the one exec() starts. So
        // steps run with the dialog already up, while this function waits in exec().
        QTimer::singleShot(0, [steps] {
            steps();
            // Steps that leave the dialog open would keep exec() from returning, so it is
            // cancelled for them. After steps that ended it themselves the form is hidden, and
            // their result stands.
            if (ZipForm->isVisible()) ZipForm->BitBtn2->click();
        });
        return ZipForm->exec();
    }

    // As a member it is made before SetUp and removed after TearDown, so the folder outlives the
    // forms whose dialogs look into it.
    testsupport::QtTempDir folder;
};

TEST_F(FormsTest, CaptionsAndSizes) {
    EXPECT_EQ(ZipForm->windowTitle(), "Add Files To Zip");
    EXPECT_EQ(ZipForm->size(), QSize(363, 395));  // 276, and rows for the level, paths and password
    EXPECT_EQ(ZippingForm->windowTitle(), "Adding Files To Zip");
    EXPECT_EQ(ZippingForm->size(), QSize(386, 236));  // 127, and rows for the figures, gauge and Cancel
    // Equal minimum and maximum sizes mean that the user cannot resize the window. The same holds
    // for the unzip window below.
    EXPECT_EQ(ZippingForm->minimumSize(), ZippingForm->maximumSize());
    EXPECT_EQ(UnZipForm->windowTitle(), "UnZip");
    EXPECT_EQ(UnZipForm->size(), QSize(423, 168));  // 90, and rows for the figures and Cancel
    EXPECT_EQ(UnZipForm->minimumSize(), UnZipForm->maximumSize());
    UnZipForm->show();
    EXPECT_EQ(UnZipForm->pos(), QPoint(153, 171));
    ZippingForm->show();
    const QRect screen = ZippingForm->screen()->availableGeometry();
    // The centres are whole pixels, so rounding may put them one pixel apart in each direction.
    // manhattanLength adds the two distances, hence the limit of 2.
    EXPECT_LE((ZippingForm->frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

TEST_F(FormsTest, AddFilesDialogControls) {
    EXPECT_EQ(ZipForm->Label1->text(), "Files");
    EXPECT_EQ(ZipForm->ListBox1->geometry(), QRect(6, 22, 335, 147));
    EXPECT_EQ(ZipForm->ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(ZipForm->BitBtn1->text(), "Select");
    EXPECT_EQ(ZipForm->BitBtn2->text(), "Cancel");
    EXPECT_EQ(ZipForm->BitBtn3->text(), "OK");
    EXPECT_EQ(ZipForm->BitBtn4->text(), "Clear");
    EXPECT_TRUE(ZipForm->BitBtn3->isDefault());
    ZipForm->show();
    // QApplication::focusWidget() answers for the active window only, so the dialog must be active
    // before the walk through the tab order begins.
    QApplication::setActiveWindow(ZipForm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ZipForm));
    // The walk starts on the list and the sequence below ends on it, so the eleven Tab presses
    // also prove that the order closes into a ring.
    ZipForm->ListBox1->setFocus();
    ZipForm->PasswordEdit->setText("p");  // the confirmation and encryption take the focus with a password
    for (QWidget* next : {static_cast<QWidget*>(ZipForm->BitBtn1), static_cast<QWidget*>(ZipForm->BitBtn2),
                          static_cast<QWidget*>(ZipForm->BitBtn3), static_cast<QWidget*>(ZipForm->BitBtn4),
                          static_cast<QWidget*>(ZipForm->AddFolderBtn), static_cast<QWidget*>(ZipForm->LevelBox),
                          static_cast<QWidget*>(ZipForm->PathsBox), static_cast<QWidget*>(ZipForm->PasswordEdit),
                          static_cast<QWidget*>(ZipForm->ConfirmEdit), static_cast<QWidget*>(ZipForm->EncryptionBox),
                          static_cast<QWidget*>(ZipForm->ListBox1)}) {
        // The key goes to whichever widget has the focus now, not to the one expected, so the walk
        // follows the order the dialog really has.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << "tab order";
    }
    const Qt::WindowFlags border = ZipForm->windowFlags();
    for (Qt::WindowType icon : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowCloseButtonHint}) {
        EXPECT_TRUE(border & icon) << "border icon " << std::hex << icon;
    }
    EXPECT_EQ(ZipForm->OpenDialog1->windowTitle(), "Select Files to Add");
    EXPECT_EQ(ZipForm->OpenDialog1->fileMode(), QFileDialog::ExistingFiles);
}

// With the keyboard alone: Enter presses the focused button (here Clear), else OK.
TEST_F(FormsTest, EnterPressesTheFocusedButtonElseOK) {
    ZipForm->show();
    QApplication::setActiveWindow(ZipForm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ZipForm));
    // The row gives Clear something to remove. An empty list and a dialog still up then show that
    // Enter pressed Clear and did not reach the default button, OK.
    ZipForm->ListBox1->addItem("/a/file");
    ZipForm->BitBtn4->setFocus();
    QTest::keyClick(ZipForm->BitBtn4, Qt::Key_Return);
    EXPECT_EQ(ZipForm->ListBox1->count(), 0);
    EXPECT_TRUE(ZipForm->isVisible());
    // The list is not a button, so Enter passes from it to the dialog, which presses its default
    // button. That is the OK case.
    ZipForm->ListBox1->setFocus();
    QTest::keyClick(ZipForm->ListBox1, Qt::Key_Return);
    EXPECT_FALSE(ZipForm->isVisible());
    EXPECT_EQ(ZipForm->result(), QDialog::Accepted);
}

TEST_F(FormsTest, SelectAppendsFullPathsInOrderAndKeepsRepeats) {
    QStringList seen;
    const int result = RunDialog([&] {
        Select({"b.txt", "Makefile"});
        Select({});  // cancelled: the list stays as it was
        Select({"b.txt"});
        // The rows are copied while the dialog is still up. The comparison after RunDialog then
        // shows that OK leaves the list alone for the caller to read.
        seen = Lines(ZipForm->ListBox1);
        ZipForm->BitBtn3->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // b.txt stands first and last: choosing it a second time adds another row and neither moves
    // nor drops the earlier one.
    EXPECT_EQ(seen, (QStringList{folder.filePath("b.txt"), folder.filePath("Makefile"), folder.filePath("b.txt")}));
    EXPECT_EQ(Lines(ZipForm->ListBox1), seen) << "the list is the dialog's result after OK";
}

TEST_F(FormsTest, EveryShowingStartsEmptyWhateverEndedTheLast) {
    struct Ending {
        const char* how;
        std::function<void()> close;
        int result;
    };
    // Each ending is paired with the result exec() must answer. Only OK accepts; the other three
    // ways out reject.
    const Ending endings[] = {
        {"OK", [] { ZipForm->BitBtn3->click(); }, QDialog::Accepted},
        {"Cancel", [] { ZipForm->BitBtn2->click(); }, QDialog::Rejected},
        {"close box", [] { ZipForm->close(); }, QDialog::Rejected},
        {"Esc", [] { QTest::keyClick(ZipForm, Qt::Key_Escape); }, QDialog::Rejected},
    };
    for (const Ending& ending : endings) {
        // No list has -1 rows, so the check below also fails if the steps never ran.
        int countAtStart = -1;
        const int result = RunDialog([&] {
            // The count is read before Select adds a row. The a.txt left by one ending would
            // therefore show up as 1 at the start of the next showing.
            countAtStart = ZipForm->ListBox1->count();
            Select({"a.txt"});
            ending.close();
        });
        EXPECT_EQ(countAtStart, 0) << ending.how;
        EXPECT_EQ(result, ending.result) << ending.how;
    }
}

TEST_F(FormsTest, OkWithAnEmptyListAndClear) {
    EXPECT_EQ(RunDialog([] { ZipForm->BitBtn3->click(); }), QDialog::Accepted);
    EXPECT_EQ(ZipForm->ListBox1->count(), 0);
    int afterClear = -1;
    // These steps do not close the dialog, so RunDialog cancels it afterwards. The count is taken
    // inside the steps to see the effect of Clear alone.
    RunDialog([&] {
        Select({"a.txt", "b.txt"});
        ZipForm->BitBtn4->click();
        afterClear = ZipForm->ListBox1->count();
    });
    EXPECT_EQ(afterClear, 0);
}

// Add Folder appends the chosen folder's full path; the options start at Normal, paths kept,
// no password and AES-256, and a password is hidden as typed.
TEST_F(FormsTest, AddFolderAndTheOptionsDefaults) {
    // The folder inside sub must not appear in the list: the check below expects one row for sub
    // itself, followed by a.txt.
    ASSERT_TRUE(QDir(folder.path()).mkpath("sub/deeper"));
    QStringList seen;
    RunDialog([&] {
        WhenModal(
            [this](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->windowTitle(), "Select a Folder to Add");
                dialog->setDirectory(folder.path());
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText("sub");
                QMetaObject::invokeMethod(dialog, "accept");
            },
            ZipForm);
        // The folder dialog is modal like the file dialog in Select, so its answer is set up above
        // before this click opens it.
        ZipForm->AddFolderBtn->click();
        Select({"a.txt"});
        seen = Lines(ZipForm->ListBox1);
    });
    EXPECT_EQ(seen, (QStringList{folder.filePath("sub"), folder.filePath("a.txt")}));
    EXPECT_EQ(ZipForm->AddFolderBtn->text(), "Add Folder...");
    // The showing above touched only the list, so the options read from here on are the ones the
    // dialog started with.
    EXPECT_EQ(ZipForm->Level(), zmNormal);
    QStringList levels;
    for (int i = 0; i < ZipForm->LevelBox->count(); ++i) levels << ZipForm->LevelBox->itemText(i);
    EXPECT_EQ(levels, (QStringList{"Store", "Fast", "Normal", "Best"}));
    EXPECT_TRUE(ZipForm->KeepPaths());
    EXPECT_FALSE(ZipForm->TraditionalEncryption());
    EXPECT_TRUE(ZipForm->Password().isEmpty());
    EXPECT_FALSE(ZipForm->ConfirmEdit->isEnabled());
    EXPECT_EQ(ZipForm->PasswordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ZipForm->ConfirmEdit->echoMode(), QLineEdit::Password);
    // The folder button and the level box share the dialog with the list's buttons. An overlap
    // would hide part of a button or take its clicks.
    for (QWidget* option : {static_cast<QWidget*>(ZipForm->AddFolderBtn), static_cast<QWidget*>(ZipForm->LevelBox)}) {
        EXPECT_FALSE(option->geometry().intersects(ZipForm->BitBtn1->geometry()));
        EXPECT_FALSE(option->geometry().intersects(ZipForm->BitBtn4->geometry()));
        EXPECT_FALSE(option->geometry().intersects(ZipForm->BitBtn3->geometry()));
    }
}

// OK is refused while the two password fields differ, and taken once they agree; the next
// showing has no password but keeps the level, paths and encryption chosen.
TEST_F(FormsTest, PasswordMustBeTypedTwiceAndIsNotKept) {
    QString warned;
    bool stillUp = false;
    const int result = RunDialog([&] {
        // Index 0 is Store, the first of the four levels. Together with the paths box and
        // encryption index 1, each option is moved off its default, so a reset in a later showing
        // would be noticed.
        ZipForm->LevelBox->setCurrentIndex(0);
        ZipForm->PathsBox->setChecked(false);
        ZipForm->EncryptionBox->setCurrentIndex(1);
        QTest::keyClicks(ZipForm->PasswordEdit, "secret");
        // The two entries differ only in the case of the last letter, so a comparison that ignored
        // case would let them through.
        QTest::keyClicks(ZipForm->ConfirmEdit, "secreT");
        WhenModal(
            [&](QWidget* modal) {
                // qt_msgbox_label is the object name Qt gives the label holding a message box's
                // text.
                warned = modal->findChild<QLabel*>("qt_msgbox_label")->text();
                QTest::keyClick(modal, Qt::Key_Return);
            },
            ZipForm);
        ZipForm->BitBtn3->click();
        stillUp = ZipForm->isVisible();
        // keyClicks adds to what a field holds. Had the refusal left secreT there as plain text,
        // the field would now read secreTsecret and OK would refuse again, so acceptance shows
        // that the confirmation starts over after a refusal.
        QTest::keyClicks(ZipForm->ConfirmEdit, "secret");
        ZipForm->BitBtn3->click();
    });
    EXPECT_TRUE(warned.contains("passwords differ")) << warned.toStdString();
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(ZipForm->Password(), "secret");
    EXPECT_EQ(ZipForm->Level(), zmStore);
    EXPECT_FALSE(ZipForm->KeepPaths());
    EXPECT_TRUE(ZipForm->TraditionalEncryption());
    bool confirmCleared = false;
    RunDialog([&] {
        QTest::keyClicks(ZipForm->PasswordEdit, "x");
        QTest::keyClicks(ZipForm->ConfirmEdit, "y");
        // Emptying the password must also empty and disable the confirmation; otherwise the y
        // typed there would remain as a mismatch the user could not clear.
        ZipForm->PasswordEdit->clear();  // no password after all: nothing left to disagree with
        confirmCleared = ZipForm->ConfirmEdit->text().isEmpty() && !ZipForm->ConfirmEdit->isEnabled();
    });
    EXPECT_TRUE(confirmCleared);
    // A showing without any steps, cancelled by RunDialog. The password must be gone after it,
    // while the level and paths set two showings earlier are still in place.
    RunDialog([] {});
    EXPECT_TRUE(ZipForm->Password().isEmpty());
    EXPECT_TRUE(ZipForm->ConfirmEdit->text().isEmpty());
    EXPECT_EQ(ZipForm->Level(), zmStore);
    EXPECT_FALSE(ZipForm->KeepPaths());
}

TEST_F(FormsTest, ZippingWindowLabels) {
    struct Field {
        QLabel* label;
        const char* text;
        QRect place;
    };
    // For the captions only the top left corner of place is compared. The value labels further
    // down are held to the whole rectangle.
    const Field captions[] = {{ZippingForm->Label2, "Current File", {10, 16, 75, 16}},
                              {ZippingForm->Label3, "Processed", {10, 44, 69, 16}},
                              {ZippingForm->Label1, "Compressed File", {8, 70, 110, 16}},
                              {ZippingForm->Label5, "Compression", {8, 90, 86, 16}}};
    for (const Field& caption : captions) {
        EXPECT_EQ(caption.label->text(), caption.text);
        EXPECT_EQ(caption.label->pos(), caption.place.topLeft()) << caption.text;
    }
    const Field values[] = {{ZippingForm->CurrentFile, "CurrentFile", {98, 16, 273, 16}},
                            {ZippingForm->Processed, "Processed", {106, 44, 265, 16}},
                            {ZippingForm->CompressedFile, "CompressedFile", {124, 70, 247, 16}},
                            {ZippingForm->CompressionRate, "CompressionRate", {124, 90, 57, 16}}};
    for (const Field& value : values) {
        EXPECT_TRUE(value.label->text().isEmpty()) << value.text;
        EXPECT_EQ(value.label->geometry(), value.place) << value.text;
        // 300 characters are wider than the widest field, 273 pixels, so a label that grew with
        // its text would change its geometry here.
        value.label->setText(QString(300, 'x'));
        EXPECT_EQ(value.label->geometry(), value.place) << value.text << " keeps its width for a long text";
    }
    EXPECT_TRUE(ZippingForm->CompressionRate->alignment() & Qt::AlignRight);
}

TEST_F(FormsTest, UnZipWindowLabelAndGauge) {
    EXPECT_EQ(UnZipForm->Label1->text(), "Process");
    EXPECT_TRUE(UnZipForm->FileNameLabel->text().isEmpty());
    EXPECT_EQ(UnZipForm->FileNameLabel->geometry(), QRect(86, 16, 307, 16));
    QProgressBar* gauge = UnZipForm->Gauge1;
    EXPECT_EQ(gauge->geometry(), QRect(34, 88, 345, 25));
    EXPECT_EQ(gauge->minimum(), 0);
    EXPECT_EQ(gauge->maximum(), 100);
    EXPECT_EQ(gauge->value(), 0);
    EXPECT_TRUE(gauge->isTextVisible());
    gauge->setValue(40);
    EXPECT_EQ(gauge->text(), "40%");
    // Values outside 0 to 100 are ignored, not clamped: after 40, setting 101 leaves 40 and not
    // 100.
    for (int outside : {-1, 101, -32768, 32767}) {
        gauge->setValue(outside);
        EXPECT_EQ(gauge->value(), 40) << outside;
    }
}

// Under a desktop font larger than the forms were laid out for, every caption still fits its
// label's height, and every fixed caption its width.
TEST(FormsFont, CaptionsFitTheirLabelsWhateverTheDesktopFont) {
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPointSize(16);
    // The large font is in force only while the forms are built, so they lay themselves out under
    // it. The desktop's font is put back before the checks, as it is shared by the whole process.
    QApplication::setFont(large);
    TZipForm zipForm;
    TZippingForm zippingForm;
    TUnZipForm unZipForm;
    QApplication::setFont(desktop);
    for (QWidget* form : {static_cast<QWidget*>(&zipForm), static_cast<QWidget*>(&zippingForm),
                          static_cast<QWidget*>(&unZipForm)}) {
        // Only labels lying directly on the form are measured; those inside nested child widgets
        // are left out.
        for (QLabel* label : form->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A label that is empty until an operation fills it is measured with a sample of tall
            // and descending characters. Its width is not checked, since the length of its later
            // text is not fixed.
            const QString text = label->text().isEmpty() ? QString("Wg_|%8") : label->text();
            const QFontMetrics metrics(label->font());
            SCOPED_TRACE(form->windowTitle().toStdString() + ": " + text.toStdString());
            EXPECT_LE(metrics.height(), label->height());
            if (!label->text().isEmpty()) {
                EXPECT_LE(metrics.horizontalAdvance(text), label->width());
            }
        }
    }
}

// Neither progress window goes away at the user's hand: its one button, Cancel, which Esc and
// the close box press too, asks the operation to stop; the window stays up, the button
// disabled until the next showing.
TEST_F(FormsTest, ProgressWindowsCancelOnceAndStayUp) {
    for (TProgressForm* window : {static_cast<TProgressForm*>(ZippingForm), static_cast<TProgressForm*>(UnZipForm)}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMinMaxButtonsHint);
        // Comparing the whole list rather than looking for CancelBtn also rules out a second
        // button.
        EXPECT_EQ(window->findChildren<QPushButton*>(), QList<QPushButton*>{window->CancelBtn});
        for (const auto& press : std::vector<std::function<void()>>{[&] { QTest::keyClick(window, Qt::Key_Escape); },
                                                                    [&] { window->close(); }}) {
            int pressed = 0;
            const auto counting = QObject::connect(window->CancelBtn, &QPushButton::clicked, [&] { ++pressed; });
            // In the second round the button was left disabled by the first, so finding it enabled
            // after show() proves that a new showing resets it.
            window->show();
            EXPECT_TRUE(window->CancelBtn->isEnabled());
            press();
            // The second press meets a disabled button, which emits no click, so the count stays
            // at 1.
            press();
            EXPECT_EQ(pressed, 1);
            EXPECT_FALSE(window->CancelBtn->isEnabled());
            EXPECT_TRUE(window->isVisible());
            // Only closing is turned into Cancel; hide() still takes the window down, which is how
            // the code running the operation can end the showing.
            window->hide();
            // The connection refers to pressed, which ends with this round while the window lives
            // on. Left connected, the next round's click would write to a variable that is gone.
            QObject::disconnect(counting);
        }
    }
}

// The figures of the whole operation: counts with their separators, sizes as a person reads
// them, the percentage by bytes (by files when there are none), and no time left until a
// second has passed.
TEST(ProgressMeter, FiguresOfTheWholeOperation) {
    TProgressMeter meter;
    // The total is 40 MB. Half of the 4 MB file makes 2 MB, or 5 percent; finishing it makes 4 MB,
    // or 10 percent, although only 1 of 10,000 files is done.
    meter.Start(10000, 40 << 20);
    meter.Begin(4 << 20);
    meter.AdvancePercent(50);
    EXPECT_EQ(meter.BytesText(), "2.0 MB of 40.0 MB");
    EXPECT_EQ(meter.Percent(), 5);
    meter.Finish();
    EXPECT_EQ(meter.FilesText(), "1 of 10,000");
    EXPECT_EQ(meter.Percent(), 10);
    EXPECT_EQ(meter.TimeLeftText(), "");
    meter.Begin(100 << 20);  // a file grown past the total counted: never more done than all
    meter.Advance(100 << 20);
    // 4 MB done and 100 MB more make 104 MB against a total of 40. The total is raised to match,
    // which keeps the share at 100 percent.
    EXPECT_EQ(meter.Percent(), 100);
    EXPECT_EQ(meter.BytesText(), "104.0 MB of 104.0 MB");

    TProgressMeter empty;
    // With no bytes to measure by, one file finished of three gives 33 percent, and there is no
    // division by the zero total.
    empty.Start(3, 0);
    empty.Begin(0);
    empty.Finish();
    EXPECT_EQ(empty.Percent(), 33);
    EXPECT_EQ(TProgressMeter::SizeText(512), "512 bytes");
}

}  // namespace
