// The archive window's Test, Properties and filter box on the offscreen platform, with the
// real frame, forms and libraries, on archives that Python's zipfile and Info-ZIP zip make at
// test time.
#include "Childwin.h"
#include "Main.h"
#include "MainStartup.h"
#include "PropertiesForm.h"
#include "RowFilter.h"
#include "Tablist.h"
#include "TestResultsForm.h"
#include "Unzipfrm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "support/files.h"
#include "support/qt_modal.h"
#include "support/qt_wait.h"
#include "support/qt_temp_dir.h"
#include "support/run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::WhenModal;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ExtrasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        CreateForms();
        MainForm->show();
    }
    void TearDown() override { FreeForms(); }
    QString Path(const QString& name) const { return folder.filePath(name); }

    // An archive written by Python's zipfile with the given entries (stored, so that a test can
    // damage an entry's data where it stands) and comment.
    QString MakeArchive(const QString& name, const std::vector<std::string>& entries, const std::string& comment = "") {
        const QString archive = Path(name);
        std::vector<std::string> argv{ARCWELL_PYTHON, "-c",
                                      "import sys, zipfile\n"
                                      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                      "    z.comment = sys.argv[2].encode()\n"
                                      "    for n in sys.argv[3:]: z.writestr(n, b'' if n.endswith('/') else ('data of ' + n) * 20)\n",
                                      archive.toStdString(), comment};
        argv.insert(argv.end(), entries.begin(), entries.end());
        testsupport::Output(argv);
        return archive;
    }
    TMDIChild* Open(const QString& archive) {
        child = MainForm->CreateMDIChild(archive, false);
        return child;
    }
    std::vector<std::string> ShownRows() const {
        std::vector<std::string> paths;
        for (std::int32_t i = 0; i < child->TabList1()->Count(); ++i) paths.push_back(RowPath(*child->TabList1(), i));
        return paths;
    }
    std::vector<bool> Selected() const {
        std::vector<bool> flags;
        for (std::int32_t i = 0; i < child->TabList1()->Count(); ++i) flags.push_back(child->TabList1()->Selected(i));
        return flags;
    }
    // Runs Test and answers the results form's summary and its bad rows ("path: reason").
    std::pair<QString, QStringList> RunTest() {
        std::pair<QString, QStringList> seen;
        WhenModal([&](QWidget* modal) {
            auto* form = qobject_cast<TTestResultsForm*>(modal);
            ASSERT_NE(form, nullptr);
            seen.first = form->Summary->text();
            for (int i = 0; i < form->BadEntries->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = form->BadEntries->topLevelItem(i);
                seen.second << row->text(0) + ": " + row->text(1);
            }
            form->accept();
        });
        child->Test1Click();
        return seen;
    }

    testsupport::QtTempDir folder;
    TMDIChild* child = nullptr;
};

TEST(RowFilter, SubstringsAndWildcardsOverTheWholePath) {
    const struct {
        const char* pattern;
        const char* path;
        bool kept;
    } cases[] = {
        {"", "any/thing", true},         {"   ", "any/thing", true},
        {"doc", "src/Docs/a.txt", true}, {"DOCS/A", "src/docs/a.txt", true},
        {"docs", "src/a.txt", false},    {"\xC3\x89t\xC3\xA9", "notes/\xC3\xA9t\xC3\xA9.txt", true},
        {"*.txt", "deep/er/a.txt", true}, {"*.TXT", "a.txt", true},
        {"*.txt", "a.txt.bak", false},   {"a?c", "abc", true},
        {"a?c", "xabc", false},          {"[ab]*", "b/c", true},
        {"[ab]*", "c/b", false},         {"src/*", "src/x/y", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.path);
        EXPECT_EQ(TRowFilter(QString::fromUtf8(c.pattern)).Keeps(c.path), c.kept);
    }
}

// Typing in the box (reached with Ctrl+F) lists only the matching entries; the count says how
// many of all; the selection helpers and Test act on those; a selected entry that stays listed
// stays selected; Esc lists them all again.
TEST_F(ExtrasTest, TheFilterKeepsMatchingRowsAndTheCommandsActOnThem) {
    Open(MakeArchive("f.zip", {"docs/", "docs/a.txt", "docs/b.md", "src/c.txt", "README"}));
    MainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    child->TabList1()->setFocus();
    QTest::keyClick(child->TabList1(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(child->FilterBox()->hasFocus());
    QTest::keyClicks(child->FilterBox(), "*.txt");
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"docs/a.txt", "src/c.txt"}));
    EXPECT_EQ(child->Panel2()->text(), "2 of 5 Files");

    child->SelectAllFiles1Click();
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true}));
    EXPECT_EQ(RunTest().first, "All 2 entries are sound.");
    child->UnselectAllFiles1Click();
    EXPECT_EQ(RunTest().first, "All 2 entries are sound.");  // none selected: the shown ones

    // A listing read again (a heading's click) keeps the filter.
    child->TabList1()->SetSelected(0, true);  // docs/a.txt
    child->FilterBox()->setText("DOCS");
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"docs/", "docs/a.txt", "docs/b.md"}));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
    emit child->TabList1()->ColumnClicked(0);
    EXPECT_EQ(ShownRows().size(), 3u);
    EXPECT_EQ(child->Panel2()->text(), "3 of 5 Files");

    MainForm->activateWindow();  // the results forms had it
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    child->FilterBox()->setFocus();
    QTest::keyClick(child->FilterBox(), Qt::Key_Escape);
    EXPECT_TRUE(child->TabList1()->hasFocus());
    EXPECT_EQ(child->FilterBox()->text(), "");
    EXPECT_EQ(ShownRows().size(), 5u);
    EXPECT_EQ(child->Panel2()->text(), "5 Files");
}

// On a long listing the box filters once the typing pauses, not at every key: a pass over
// a million entries takes long enough to hold the keys back.
TEST_F(ExtrasTest, OnALongListingTheFilterWaitsForAPauseInTheTyping) {
    std::vector<std::string> names;
    for (int i = 0; i < 20001; ++i) names.push_back("n" + std::to_string(i));
    Open(MakeArchive("long.zip", names));
    QTest::keyClicks(child->FilterBox(), "n2000");
    EXPECT_EQ(child->TabList1()->Count(), 20001) << "filtered before the typing paused";
    EXPECT_TRUE(testsupport::WaitUntil([&] { return child->TabList1()->Count() == 2; }))  // n2000 and n20000
        << child->TabList1()->Count();
    EXPECT_EQ(child->Panel2()->text(), "2 of 20001 Files");
}

// A byte changed in one entry's stored data: Test names that entry with the library's reason;
// the UnZip window showed the progress and is hidden again.
TEST_F(ExtrasTest, TestListsTheBadEntriesWithTheirReasons) {
    const QString archive = MakeArchive("t.zip", {"one.txt", "two.txt", "three.txt"});
    Open(archive);
    EXPECT_EQ(RunTest(), (std::pair<QString, QStringList>{"All 3 entries are sound.", {}}));
    EXPECT_EQ(MainForm->statusBar()->currentMessage(), "All 3 entries are sound.");

    QByteArray bytes = ReadAll(archive);
    const qsizetype at = bytes.indexOf("data of two.txt");
    ASSERT_GT(at, 0);
    bytes[at + 3] = 'X';
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    child->RefreshDirectory();
    const auto [summary, bad] = RunTest();
    EXPECT_EQ(summary, "1 of 3 entries is bad.");
    EXPECT_EQ(bad, QStringList{"two.txt: " + QString::fromUtf8(xtrc_error_text(XTRC_ERR_CRC))});
    EXPECT_FALSE(UnZipForm->isVisible());
    EXPECT_EQ(UnZipForm->Gauge1->value(), 100);
}

// Properties of an archive Info-ZIP zip encrypted and commented; an edited comment reaches the
// archive (unzip reads it, the entries still test), Cancel writes nothing.
TEST_F(ExtrasTest, PropertiesShowTheFactsAndWriteAnEditedComment) {
    {
        QFile a(Path("a.txt"));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(QByteArray(4000, 'a'));
    }
    const std::string dir = folder.path().toStdString();
    testsupport::Shell("cd '" + dir + "' && mkdir -p sub && cp a.txt sub/b.txt && zip -qr -P pw p.zip a.txt sub"
                       " && echo 'old comment' | zip -qz p.zip");
    const QString archive = Path("p.zip");
    Open(archive);

    auto properties = [&](const std::function<void(TPropertiesForm*)>& answer) {
        QStringList rows;
        QString comment;
        WhenModal([&](QWidget* modal) {
            auto* form = qobject_cast<TPropertiesForm*>(modal);
            ASSERT_NE(form, nullptr);
            for (int i = 0; i < form->Facts->rowCount(); ++i) {
                const auto* caption = qobject_cast<QLabel*>(form->Facts->itemAt(i, QFormLayout::LabelRole)->widget());
                const auto* value = qobject_cast<QLabel*>(form->Facts->itemAt(i, QFormLayout::FieldRole)->widget());
                rows << caption->text() + " " + value->text();
            }
            comment = form->CommentBox->toPlainText();
            answer(form);
        });
        child->Properties1Click();
        return std::make_pair(rows, comment);
    };
    const auto [rows, comment] = properties([](TPropertiesForm* form) { form->reject(); });
    EXPECT_EQ(comment, "old comment");
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], "Entries: 3 (2 files, 1 folder)");
    EXPECT_EQ(rows[1], "Total size: 8,000 bytes (7.8 KB)");
    EXPECT_TRUE(rows[3].startsWith("Ratio: 9")) << rows[3].toStdString();
    EXPECT_EQ(rows[4], "Methods: Deflate, Stored");
    EXPECT_EQ(rows[5], "Encrypted: 2 of 3 (2 ZipCrypto)");
    EXPECT_EQ(rows[6], "Zip64: no");
    EXPECT_EQ(rows[7], "Made by: Unix, ZIP 3.0");

    const QByteArray before = ReadAll(archive);
    properties([](TPropertiesForm* form) {
        form->CommentBox->setPlainText("edited, and not written");
        form->reject();
    });
    EXPECT_EQ(ReadAll(archive), before);

    properties([](TPropertiesForm* form) {
        form->CommentBox->setPlainText("new comment\nsecond line");
        form->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(testsupport::Output({"unzip", "-zqq", archive.toStdString()}), "new comment\nsecond line\n");
    EXPECT_EQ(testsupport::Run({"unzip", "-tqq", "-P", "pw", archive.toStdString()}).status, 0);
    EXPECT_EQ(MainForm->statusBar()->currentMessage(), "Comment written to " + archive);
    EXPECT_EQ(properties([](TPropertiesForm* form) { form->reject(); }).second, "new comment\nsecond line");
}

}  // namespace

namespace {

// The items of the Name Encoding menu that are checked, after it was shown.
QStringList CheckedEncodings(TMDIChild* window) {
    auto* menu = window->findChild<QMenu*>("NameEncoding1");
    emit menu->aboutToShow();
    QStringList checked;
    for (const QAction* item : menu->actions())
        if (item->isChecked()) checked << item->text();
    return checked;
}

// Picking a page in Special > Name Encoding lists the archive again in it at once and checks
// it; the choice holds for that archive in a window opened later, until Automatic is picked.
// A CP866 archive of tests/xtrclib/names.py, whose names the guess reads as CP866.
TEST_F(ExtrasTest, TheNameEncodingMenuListsTheArchiveAgainInThePagePicked) {
    testsupport::Output({ARCWELL_PYTHON, ARCWELL_SOURCE_DIR "/tests/xtrclib/names.py", folder.path().toStdString()});
    const std::vector<std::string> names = testsupport::Lines(testsupport::ReadFile(Path("CP866.txt").toStdString()));
    const QString archive = Path("CP866.zip");
    Open(archive);
    ASSERT_EQ(ShownRows(), names);
    EXPECT_EQ(CheckedEncodings(child), QStringList{"Automatic (CP866)"});

    ASSERT_NE(child->findChild<QMenu*>("NameEncoding1"), nullptr);
    const auto pick = [&](const QString& text) {  // in the window child is
        for (QAction* item : child->findChild<QMenu*>("NameEncoding1")->actions())
            if (item->text().startsWith(text)) return item->trigger();
        FAIL() << "no item " << text.toStdString();
    };
    pick("CP437");
    const std::vector<std::string> cp437 = ShownRows();
    EXPECT_EQ(cp437.size(), names.size());
    EXPECT_NE(cp437, names);
    EXPECT_EQ(CheckedEncodings(child), QStringList{"CP437"});

    TMDIChild* first = child;
    Open(archive);
    EXPECT_EQ(ShownRows(), cp437);
    EXPECT_EQ(CheckedEncodings(child), QStringList{"CP437"});
    pick("Automatic");
    EXPECT_EQ(ShownRows(), names);
    child = first;
    pick("CP866");
    EXPECT_EQ(ShownRows(), names);
    EXPECT_EQ(CheckedEncodings(child), QStringList{"CP866"});
    pick("Automatic");
}

}  // namespace
