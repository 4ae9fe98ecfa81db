// The archive window's commands on the offscreen platform, driving the real frame, forms and
// libraries on archives that Python's zipfile and Info-ZIP zip make at test time: extraction
// with its progress window, adding through the dialog and by a drop, Cancel, deleting, viewing,
// repairing, the selection helpers, and the reasons of failures.
#include "Childwin.h"
#include "HostServices.h"
#include "OpenWith.h"
#include "Main.h"
#include "MainStartup.h"
#include "Tablist.h"
#include "Unzipfrm.h"
#include "Zipfrm.h"
#include "Zipping.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "arcwell/platform.h"

#include "support/qt_modal.h"
#include "support/qt_wait.h"
#include "support/qt_temp_dir.h"
#include "support/run.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::AnswerBox;
using testsupport::WhenModal;

// What the scripted host services were asked.
struct Host {
    std::vector<std::string> opened;       // files handed to the open service, with their text
    std::vector<std::string> openedText;
    std::vector<std::string> passwordFor;  // entries whose password was asked
    std::vector<std::string> shownWhenAsked;  // the progress window's entry at each of those
    std::string password;                  // the answer, once passwords are used up
    std::vector<std::string> passwords;    // the answers in turn
    int questions = 0;                     // questions asked; each answered with no button
};
Host host;

int32_t AskNothing(void*, const char*, const char*, const char* const*, int32_t) {
    ++host.questions;
    return -1;
}
int32_t GivePassword(void*, const char* entry, char* buffer, size_t size) {
    host.passwordFor.emplace_back(entry);
    host.shownWhenAsked.push_back(UnZipForm ? UnZipForm->FileNameLabel->text().toStdString() : "");
    const std::size_t turn = host.passwordFor.size() - 1;
    snprintf(buffer, size, "%s", (turn < host.passwords.size() ? host.passwords[turn] : host.password).c_str());
    return 1;
}
int32_t RecordOpen(void*, const char* path) {
    host.opened.emplace_back(path);
    QFile file(path);
    host.openedText.push_back(file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>");
    return 1;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        host = {};
        const HostServices services{nullptr, AskNothing, GivePassword, RecordOpen, nullptr};
        SetHostServices(&services);
        CreateForms();
        MainForm->show();
    }
    void TearDown() override {
        FreeForms();
        SetHostServices(nullptr);
    }
    QString Path(const QString& name) const { return folder.filePath(name); }

    // An archive written by Python's zipfile: entries given as path and data; a path ending
    // in "/" is a folder entry.
    QString MakeArchive(const QString& name, const std::vector<std::pair<std::string, QByteArray>>& entries) {
        const QString archive = Path(name);
        std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n";
        std::vector<std::string> argv{ARCWELL_PYTHON, "-c", "", archive.toStdString()};
        int i = 0;
        for (const auto& [path, data] : entries) {
            const QString file = Path(QString("data%1").arg(i));
            WriteFile(file, data);
            const std::string source = "sys.argv[" + std::to_string(2 + 2 * i) + "]";
            const std::string arcname = "sys.argv[" + std::to_string(3 + 2 * i) + "]";
            script += path.ends_with('/') ? "z.writestr(" + arcname + ", b'')\n" : "z.write(" + source + ", " + arcname + ")\n";
            argv.push_back(file.toStdString());
            argv.push_back(path);
            ++i;
        }
        argv[2] = script + "z.close()\n";
        testsupport::Output(argv);
        return archive;
    }
    // The entry paths of archive, as Python's zipfile reads them.
    std::set<std::string> Names(const QString& archive) {
        const std::string out = testsupport::Output(
            {ARCWELL_PYTHON, "-c", "import sys, zipfile\nfor n in zipfile.ZipFile(sys.argv[1]).namelist(): print(n)",
             archive.toStdString()});
        std::set<std::string> names;
        for (const QString& line : QString::fromStdString(out).split('\n', Qt::SkipEmptyParts)) names.insert(line.toStdString());
        return names;
    }
    TMDIChild* Open(const QString& archive) {
        child = MainForm->CreateMDIChild(archive, false);
        child->UnZip().SetDestDir(Path("out").toStdString());
        return child;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> paths;
        for (std::int32_t i = 0; i < child->TabList1()->Count(); ++i)
            paths.push_back(static_cast<const TFilePath*>(child->TabList1()->Object(i))->Path());
        return paths;
    }
    std::vector<bool> Selected() const {
        std::vector<bool> flags;
        for (std::int32_t i = 0; i < child->TabList1()->Count(); ++i) flags.push_back(child->TabList1()->Selected(i));
        return flags;
    }
    // The item of the window's menus captioned caption.
    QAction* Item(const QString& caption) const {
        for (QMenu* menu : child->MergedMenus()) {
            for (QAction* item : menu->actions()) {
                if (item->text() == caption) return item;
            }
        }
        throw std::runtime_error("no menu item " + caption.toStdString());
    }
    QString Status() const { return MainForm->statusBar()->currentMessage(); }

    // Add To Zip: in the shown dialog, steps (which may pick files and folders and set the
    // options), then OK.
    void AddThroughDialog(const std::function<void()>& steps) {
        WhenModal([steps](QWidget* modal) {
            ASSERT_EQ(modal, ZipForm);
            steps();
            ZipForm->BitBtn3->click();
        });
        child->AddFilesToZip1Click();
    }
    // In the dialog: picks path in the real file dialog of Select, or of Add Folder.
    static void Pick(const QString& path, bool folder) {
        WhenModal([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(QFileInfo(path).absolutePath());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(path).fileName());
            QMetaObject::invokeMethod(dialog, "accept");
        });
        (folder ? ZipForm->AddFolderBtn : ZipForm->BitBtn1)->click();
    }
    // Each entry of archive as Python's zipfile reads it: name to method and compressed size.
    std::map<std::string, std::pair<int, long>> Methods(const QString& archive) {
        const std::string out = testsupport::Output(
            {ARCWELL_PYTHON, "-c",
             "import sys, zipfile\nfor i in zipfile.ZipFile(sys.argv[1]).infolist(): "
             "print(i.filename, i.compress_type, i.compress_size)",
             archive.toStdString()});
        std::map<std::string, std::pair<int, long>> methods;
        for (const QString& line : QString::fromStdString(out).split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(' ');
            methods[fields[0].toStdString()] = {fields[1].toInt(), fields[2].toLong()};
        }
        return methods;
    }

    testsupport::QtTempDir folder;
    TMDIChild* child = nullptr;
};

// Select All Files then UnZip writes every entry; UnZipForm is up exactly during the call, its
// label and gauge written by the events; the status line says how many and where.
TEST_F(CommandsTest, SelectAllThenUnZipExtractsEveryEntry) {
    QByteArray big(3 << 20, '\0');
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 5);
    const QString archive = MakeArchive("all.zip", {{"a.txt", "alpha"}, {"docs/", ""}, {"docs/b.txt", "beta"}, {"big.bin", big}});
    Open(archive);
    ASSERT_EQ(Listed().size(), 4u);

    child->SelectAllFiles1Click();
    EXPECT_EQ(Selected(), std::vector<bool>(4, true));
    EXPECT_TRUE(child->TabList1()->isVisible());

    std::vector<int> gauge;
    bool shownThroughout = true;
    const TExpandingEvent expanding = child->UnZip().OnExpanding;
    child->UnZip().OnExpanding = [&](TUnZip20& sender, std::string name, std::int16_t percentage) {
        expanding(sender, name, percentage);
        shownThroughout = shownThroughout && UnZipForm->isVisible();
        gauge.push_back(UnZipForm->Gauge1->value());
    };
    EXPECT_FALSE(UnZipForm->isVisible());
    child->UnZip1Click();
    EXPECT_FALSE(UnZipForm->isVisible());
    EXPECT_TRUE(shownThroughout);
    // The gauge shows the whole extraction: it only grows, and ends full, with the figures
    // of all files and bytes, and the last file's name.
    EXPECT_GT(gauge.size(), 2u);
    EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
    EXPECT_EQ(UnZipForm->Gauge1->value(), 100);
    EXPECT_EQ(UnZipForm->FilesLabel->text(), "3 of 3");
    EXPECT_EQ(UnZipForm->BytesLabel->text(), "3.0 MB of 3.0 MB");
    EXPECT_TRUE(QStringList({"a.txt", "docs/b.txt", "big.bin"}).contains(UnZipForm->FileNameLabel->text()));

    EXPECT_EQ(ReadAll(Path("out/a.txt")), "alpha");
    EXPECT_EQ(ReadAll(Path("out/docs/b.txt")), "beta");  // in the archive's folders
    EXPECT_EQ(ReadAll(Path("out/big.bin")), big);
    EXPECT_EQ(Status(), "3 files extracted to " + Path("out"));
    // The folder's row takes what is under it; the file's own row does not name it again.
    EXPECT_EQ(host.questions, 0);
}

// Select sets the current row only; Unselect All Files clears all; with no current row,
// Select does nothing; an empty list stays as it was.
TEST_F(CommandsTest, SelectionHelpers) {
    Open(MakeArchive("three.zip", {{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    child->TabList1()->SetSelected(0, true);
    child->TabList1()->SetItemIndex(2);
    child->Select1Click();
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, true}));
    child->UnselectAllFiles1Click();
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(child->TabList1()->isVisible());

    Open(MakeArchive("empty.zip", {}));
    ASSERT_EQ(child->TabList1()->ItemIndex(), -1);
    child->Select1Click();
    child->SelectAllFiles1Click();
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(child->TabList1()->isVisible());
}

// UnZip with nothing selected extracts the whole archive with its folders, empty ones too;
// an archive without entries has nothing to extract.
TEST_F(CommandsTest, UnZipWithNothingSelectedTakesTheWholeArchive) {
    Open(MakeArchive("one.zip", {{"a.txt", "alpha"}, {"empty/", ""}, {"docs/deep/b.txt", "beta"}}));
    child->UnZip1Click();
    EXPECT_FALSE(UnZipForm->isVisible());
    EXPECT_EQ(ReadAll(Path("out/a.txt")), "alpha");
    EXPECT_EQ(ReadAll(Path("out/docs/deep/b.txt")), "beta");
    EXPECT_TRUE(QFileInfo(Path("out/empty")).isDir());
    EXPECT_EQ(Status(), "2 files extracted to " + Path("out"));

    const QString empty = MakeArchive("empty.zip", {});
    Open(empty);
    child->UnZip1Click();
    EXPECT_EQ(Status(), "Nothing extracted: " + empty + " holds no entries");
    WriteFile(Path("not.zip"), "no archive at all");
    AnswerBox("OK");  // the archive cannot be listed
    Open(Path("not.zip"));
    child->UnZip1Click();
    EXPECT_EQ(Status(), "Nothing extracted: " + Path("not.zip") + " cannot be read: Not a ZIP archive");
}

// The whole of an archive of 20 folders holding the same 10 names, unzipped into an empty
// folder, gives every file in its folder, and nothing is asked.
TEST_F(CommandsTest, SameNamesInManyFoldersAreAllExtracted) {
    const QString archive = Path("many.zip");
    testsupport::Output({ARCWELL_PYTHON, "-c",
                         "import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                         "    for d in range(20):\n"
                         "        for f in range(10):\n"
                         "            z.writestr('many/dir%02d/file%04d.txt' % (d, f), 'dir %d file %d' % (d, f))\n",
                         archive.toStdString()});
    Open(archive);
    child->UnZip1Click();
    EXPECT_EQ(host.questions, 0);
    EXPECT_EQ(Status(), "200 files extracted to " + Path("out"));
    int files = 0;
    for (int d = 0; d < 20; ++d) {
        for (const QString& name : QDir(Path(QString("out/many/dir%1").arg(d, 2, 10, QChar('0')))).entryList(QDir::Files)) {
            ++files;
            if (name == "file0007.txt") {
                EXPECT_EQ(ReadAll(Path(QString("out/many/dir%1/%2").arg(d, 2, 10, QChar('0')).arg(name))),
                          QString("dir %1 file 7").arg(d).toUtf8());
            }
        }
    }
    EXPECT_EQ(files, 200);
}

// "UnZip To..." opens in the archive's folder, extracts into the chosen one and leaves DestDir.
TEST_F(CommandsTest, UnZipToChosenFolder) {
    QDir().mkpath(Path("sub"));
    QDir().mkpath(Path("chosen"));
    Open(MakeArchive("sub/to.zip", {{"x/y.txt", "why"}}));
    QString started;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        started = dialog->directory().absolutePath();
        dialog->setDirectory(Path("chosen"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    child->UnZipTo1Click();
    EXPECT_EQ(started, Path("sub"));
    EXPECT_EQ(ReadAll(Path("chosen/x/y.txt")), "why");  // nothing selected: the whole archive
    EXPECT_EQ(child->UnZip().DestDir(), Path("out").toStdString());
    EXPECT_FALSE(QFileInfo::exists(Path("out/x")));
}

// Add To Zip with two files chosen in the dialog's file dialog adds both, and the listing
// shows them; the dialog cancelled changes nothing.
TEST_F(CommandsTest, AddToZipAddsTheChosenFiles) {
    const QString archive = MakeArchive("add.zip", {{"old.txt", "old"}});
    WriteFile(Path("new/one.txt"), "one");
    WriteFile(Path("new/two.txt"), "two");
    Open(archive);

    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    child->AddFilesToZip1Click();
    EXPECT_EQ(Listed().size(), 1u);

    WhenModal([&](QWidget* modal) {
        ASSERT_EQ(modal, ZipForm);
        WhenModal([&](QWidget* files) {
            auto* dialog = qobject_cast<QFileDialog*>(files);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(Path("new"));
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"one.txt\" \"two.txt\"");
            QMetaObject::invokeMethod(dialog, "accept");
            QTimer::singleShot(50, [] { ZipForm->BitBtn3->click(); });
        });
        ZipForm->BitBtn1->click();
    });
    child->AddFilesToZip1Click();
    // Stored by their paths from the folder they were chosen in.
    EXPECT_EQ(Names(archive), (std::set<std::string>{"old.txt", "one.txt", "two.txt"}));
    EXPECT_EQ(Listed().size(), 3u);
    EXPECT_FALSE(ZippingForm->isVisible());
    EXPECT_EQ(Status(), "2 files added to " + archive);
}

// Cancel in the zipping window, clicked or Esc typed into the frame, ends the add, which is
// one write of the archive: the archive stays as it was, and the listing shows it.
TEST_F(CommandsTest, CancelLeavesTheArchiveAsItWas) {
    QStringList files;
    for (const char* name : {"f1", "f2", "f3"}) {
        WriteFile(Path(name), QByteArray(1000, *name));
        files << Path(name);
    }
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"click", [] { QTest::mouseClick(ZippingForm->CancelBtn, Qt::LeftButton); }},
        {"Esc", [] { QTest::keyClick(MainForm, Qt::Key_Escape); }},
    };
    for (const auto& [way, cancel] : ways) {
        SCOPED_TRACE(way);
        const QString archive = MakeArchive(QString("stop %1.zip").arg(way), {{"old.txt", "old"}});
        Open(archive);
        bool cancelled = false;
        const TZippingEvent zipping = child->Zip().OnZipping;
        child->Zip().OnZipping = [&](TZip20& sender, std::string name, std::int32_t size) {
            zipping(sender, name, size);
            if (!cancelled) cancel();
            cancelled = true;
        };
        child->AddFiles(files);
        EXPECT_EQ(Names(archive), std::set<std::string>{"old.txt"});
        EXPECT_EQ(Listed().size(), 1u);
        EXPECT_EQ(Status(), "Cancelled: nothing added to " + archive);
    }
}

// A drop from a file manager adds each file and each folder with everything under it, stored
// by their paths from the folder they came from; the status counts the files added.
TEST_F(CommandsTest, DroppedFilesAndFoldersAreAddedWhole) {
    const QString archive = MakeArchive("drop.zip", {{"old.txt", "old"}});
    std::set<std::string> expected{"old.txt", "d1.txt", "nested/", "nested/a/", "nested/b/", "nested/b/c/"};
    for (int i = 0; i < 13; ++i) {
        const QString file = QString("nested/%1/f%2.txt").arg(i < 5 ? "a" : i < 9 ? "b" : "b/c").arg(i);
        WriteFile(Path("src/" + file), QByteArray::number(i));
        expected.insert(file.toStdString());
    }
    WriteFile(Path("src/d1.txt"), "1");
    Open(archive);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("src/nested")), QUrl::fromLocalFile(Path("src/d1.txt"))});
    const QPointF at(child->width() / 2.0, child->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(child, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(child, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Names(archive), expected);
    EXPECT_EQ(Listed().size(), expected.size());
    EXPECT_EQ(Status(), "14 files added to " + archive);
    EXPECT_EQ(ZippingForm->FilesLabel->text(), "14 of 14");
}

// A folder picked with Add Folder is added with everything under it, stored by its path from
// the folder it was chosen in, next to a file picked with Select.
TEST_F(CommandsTest, AddFolderAddsEverythingUnderIt) {
    const QString archive = MakeArchive("folder.zip", {{"old.txt", "old"}});
    WriteFile(Path("src/tree/a/one.txt"), "one");
    WriteFile(Path("src/tree/a/b/two.txt"), "two");
    WriteFile(Path("src/tree/.hidden"), "h");
    ASSERT_TRUE(QDir().mkpath(Path("src/tree/empty")));
    WriteFile(Path("other/loose.txt"), "loose");
    Open(archive);
    AddThroughDialog([&] {
        Pick(Path("src/tree"), true);
        Pick(Path("other/loose.txt"), false);
    });
    EXPECT_EQ(Names(archive), (std::set<std::string>{"old.txt", "tree/", "tree/a/", "tree/a/one.txt", "tree/a/b/",
                                                     "tree/a/b/two.txt", "tree/.hidden", "tree/empty/", "loose.txt"}));
    EXPECT_EQ(Status(), "4 files added to " + archive);
}

// Each level of the dialog: Store writes the data as they are (method 0), the others deflate,
// Best smaller than Fast. The level holds for that add only: the next add deflates.
TEST_F(CommandsTest, TheLevelChosenIsTheAddsOnly) {
    QByteArray text;  // words in a varied order, which the deflate levels pack differently
    for (unsigned i = 0, seed = 7; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += QByteArray("alpha beta gamma delta epsilon zeta eta theta iota kappa ").mid((seed >> 16) % 50, 6);
    }
    WriteFile(Path("data.txt"), text);
    const QString archive = MakeArchive("levels.zip", {});
    Open(archive);
    std::map<QString, long> sizes;
    for (const QString& level : QStringList{"Store", "Fast", "Normal", "Best"}) {
        SCOPED_TRACE(level.toStdString());
        ASSERT_TRUE(QFile::copy(Path("data.txt"), Path(level + ".txt")));
        AddThroughDialog([&] {
            ZipForm->LevelBox->setCurrentIndex(ZipForm->LevelBox->findText(level));
            Pick(Path(level + ".txt"), false);
        });
        const auto [method, size] = Methods(archive)[(level + ".txt").toStdString()];
        EXPECT_EQ(method, level == "Store" ? 0 : 8);
        sizes[level] = size;
    }
    EXPECT_EQ(sizes["Store"], text.size());
    EXPECT_LT(sizes["Best"], sizes["Fast"]);
    EXPECT_LE(sizes["Best"], sizes["Normal"]);
    EXPECT_LT(sizes["Normal"], sizes["Store"]);

    AddThroughDialog([&] {
        ZipForm->LevelBox->setCurrentIndex(ZipForm->LevelBox->findText("Store"));
        Pick(Path("data.txt"), false);
    });
    ASSERT_EQ(Methods(archive)["data.txt"].first, 0);
    // The library's mode is one for the process: another window's add is back at Normal.
    const QString other = MakeArchive("other.zip", {});
    Open(other);
    child->AddFiles({Path("data.txt")});
    EXPECT_EQ(Methods(other)["data.txt"], std::make_pair(8, sizes["Normal"]));
}

// A password typed twice encrypts the files with AES-256, which 7-Zip reads with that password
// and refuses without it; neither the dialog nor the component keeps it afterwards.
TEST_F(CommandsTest, APasswordEncryptsTheAddWithAes) {
    WriteFile(Path("secret.txt"), QByteArray(5000, 's'));
    WriteFile(Path("plain.txt"), "plain");
    const QString archive = MakeArchive("locked.zip", {});
    Open(archive);
    AddThroughDialog([&] {
        Pick(Path("secret.txt"), false);
        QTest::keyClicks(ZipForm->PasswordEdit, "Pa55 word");
        QTest::keyClicks(ZipForm->ConfirmEdit, "Pa55 word");
    });
    EXPECT_EQ(Methods(archive)["secret.txt"].first, 99);
    EXPECT_EQ(testsupport::Run({"7z", "t", "-pPa55 word", archive.toStdString()}).status, 0);
    EXPECT_NE(testsupport::Run({"7z", "t", "-pwrong", archive.toStdString()}).status, 0);
    EXPECT_TRUE(child->Zip().Password().empty());
    EXPECT_TRUE(ZipForm->PasswordEdit->text().isEmpty());
    EXPECT_TRUE(ZipForm->ConfirmEdit->text().isEmpty());
    child->AddFiles({Path("plain.txt")});
    EXPECT_EQ(Methods(archive)["plain.txt"].first, 0);  // stored as too small to deflate, and in the clear
}

// Without paths every file under a chosen folder is stored by its name alone, folders left
// out. Two files that would take one name stop the add, both named, the archive untouched.
TEST_F(CommandsTest, WithoutPathsFilesAreStoredByTheirNamesAlone) {
    WriteFile(Path("flat/top.txt"), "top");
    WriteFile(Path("flat/a/b/deep.txt"), "deep");
    WriteFile(Path("single.txt"), "single");
    const QString archive = MakeArchive("flat.zip", {{"old.txt", "old"}});
    Open(archive);
    AddThroughDialog([&] {
        ZipForm->PathsBox->setChecked(false);
        Pick(Path("flat"), true);
        Pick(Path("single.txt"), false);
    });
    EXPECT_EQ(Names(archive), (std::set<std::string>{"old.txt", "top.txt", "deep.txt", "single.txt"}));
    EXPECT_EQ(Status(), "3 files added to " + archive);

    WriteFile(Path("clash/x/same.txt"), "x");
    WriteFile(Path("clash/y/same.txt"), "y");
    WriteFile(Path("clash/unique.txt"), "u");
    QString shown;
    AnswerBox("OK", &shown);
    AddThroughDialog([&] { Pick(Path("clash"), true); });
    EXPECT_TRUE(shown.contains("same.txt: " + Path("clash/x/same.txt") + ", " + Path("clash/y/same.txt")))
        << shown.toStdString();
    EXPECT_EQ(Names(archive), (std::set<std::string>{"old.txt", "top.txt", "deep.txt", "single.txt"}));
}

// A chosen file that is gone by the time of the add is named in the error box with its
// reason; the others are added, and the box says how many.
TEST_F(CommandsTest, AFileGoneBeforeTheAddIsNamedWithItsReason) {
    const QString archive = MakeArchive("gone.zip", {{"old.txt", "old"}});
    WriteFile(Path("here.txt"), "here");
    Open(archive);
    QString shown;
    AnswerBox("OK", &shown);
    child->AddFiles({Path("here.txt"), Path("gone.txt")});
    EXPECT_TRUE(shown.contains(Path("gone.txt") + ": No such file or directory")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("1 file added to " + archive)) << shown.toStdString();
    EXPECT_EQ(Names(archive), (std::set<std::string>{"old.txt", "here.txt"}));

    AnswerBox("OK", &shown);
    child->AddFiles({Path("gone.txt")});
    EXPECT_TRUE(shown.contains(Path("gone.txt") + ": No such file or directory")) << shown.toStdString();
    EXPECT_NE(Status(), "0 files added to " + archive);
}

// Cancel in the UnZip window, clicked or Esc typed into the frame, stops the extraction
// after the file in progress: what is on disk is whole, nothing half-written is left, and
// the status says how many files were extracted.
TEST_F(CommandsTest, CancelStopsAnExtractionWithWholeFilesOnly) {
    const QString archive = Path("many.zip");
    testsupport::Output({ARCWELL_PYTHON, "-c",
                         "import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "    for i in range(3000): z.writestr('d%d/f%04d.txt' % (i % 7, i), ('%d ' % i) * 300)\n",
                         archive.toStdString()});
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"click", [] { QTest::mouseClick(UnZipForm->CancelBtn, Qt::LeftButton); }},
        {"Esc", [] { QTest::keyClick(MainForm, Qt::Key_Escape); }},
    };
    for (const auto& [way, cancel] : ways) {
        SCOPED_TRACE(way);
        Open(archive);
        const QString out = Path(QString("out-%1").arg(way));
        child->UnZip().SetDestDir(out.toStdString());
        child->UnZip().SetWithPaths(true);
        int closed = 0;
        const TUnZipOpenCloseTestEvent closeFile = child->UnZip().OnCloseFile;
        child->UnZip().OnCloseFile = [&](TUnZip20& sender, std::string name, bool ok) {
            closeFile(sender, name, ok);
            if (++closed == 50) cancel();
        };
        child->SelectAllFiles1Click();
        child->UnZip1Click();
        int files = 0;
        QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const int index = file.section('/', -1).mid(1, 4).toInt();
            ASSERT_TRUE(QFileInfo(file).fileName().contains(QRegularExpression("^f\\d{4}\\.txt$"))) << file.toStdString();
            EXPECT_EQ(ReadAll(file), QByteArray::number(index).append(' ').repeated(300)) << file.toStdString();
            ++files;
        }
        EXPECT_GE(files, 50);
        EXPECT_LT(files, 3000);
        EXPECT_EQ(Status(), QString("Stopped: %1 files extracted to %2").arg(files).arg(out));
        EXPECT_FALSE(UnZipForm->isVisible());
    }
}

// Selected rows dragged out are extracted, with their paths, into a private folder first;
// a press on a row that is not selected starts no drag.
TEST_F(CommandsTest, RowsDraggedOutAreExtractedFirst) {
    Open(MakeArchive("out.zip", {{"a.txt", "alpha"}, {"docs/b.txt", "beta"}, {"c.txt", "gamma"}}));
    QWidget* viewport = child->TabList1()->viewport();
    const QPoint row0 = child->TabList1()->visualRect(child->TabList1()->model()->index(0, 0)).center();
    const QPoint row1 = child->TabList1()->visualRect(child->TabList1()->model()->index(1, 0)).center();
    auto drag = [&](QPoint from) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, 30)), viewport->mapToGlobal(QPointF(from + QPoint(0, 30))),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 30));
    };
    drag(row0);
    EXPECT_TRUE(child->DragFolder().isEmpty());

    child->UnselectAllFiles1Click();  // the press and move above selected rows
    child->TabList1()->SetSelected(0, true);
    child->TabList1()->SetSelected(1, true);
    QApplication::processEvents();
    drag(row1);
    const QString dragged = child->DragFolder();
    ASSERT_FALSE(dragged.isEmpty());
    EXPECT_EQ(ReadAll(dragged + "/a.txt"), "alpha");
    EXPECT_EQ(ReadAll(dragged + "/docs/b.txt"), "beta");
    EXPECT_FALSE(QFileInfo::exists(dragged + "/c.txt"));
    EXPECT_EQ(QFileInfo(dragged).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_EQ(child->UnZip().DestDir(), Path("out").toStdString());
    delete child->parentWidget();  // the window, and with it the folder
    EXPECT_FALSE(QFileInfo::exists(dragged));
}

// Delete files asks whether to delete what it will delete, counted, a folder with what is under
// it; Cancel changes nothing, OK removes the selected entries and the listing no longer shows
// them. With nothing selected it is disabled and asks nothing.
TEST_F(CommandsTest, DeleteAsksThenRemovesTheSelection) {
    const QString archive = MakeArchive("del.zip", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d/", ""}, {"d/e", "4"}, {"d/f", "5"}});
    Open(archive);
    QMenu* action = child->MergedMenus()[0];
    auto enabledInMenu = [&] {
        action->popup(QPoint(0, 0));
        const bool enabled = Item("Delete files")->isEnabled();
        action->hide();
        return enabled;
    };
    EXPECT_FALSE(enabledInMenu());
    child->DeleteFiles1Click();  // asks nothing: no box to answer
    EXPECT_EQ(Names(archive).size(), 6u);

    child->TabList1()->SetSelected(0, true);
    child->TabList1()->SetSelected(2, true);
    EXPECT_TRUE(enabledInMenu());
    QString asked;
    AnswerBox("Cancel", &asked);
    child->DeleteFiles1Click();
    EXPECT_EQ(asked, "Delete 2 entries from del.zip?");
    EXPECT_EQ(Names(archive).size(), 6u);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    AnswerBox("OK");
    child->DeleteFiles1Click();
    EXPECT_EQ(Names(archive), (std::set<std::string>{"b", "d/", "d/e", "d/f"}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"b", "d/", "d/e", "d/f"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Status(), "2 entries deleted from " + archive);

    child->TabList1()->SetSelected(1, true);  // the folder, and with it its two files
    AnswerBox("Cancel", &asked);
    child->DeleteFiles1Click();
    EXPECT_EQ(asked, "Delete 3 entries from del.zip?");
}

// View hands the current row's entry to the open service, selected or not; with no current
// row it does nothing.
TEST_F(CommandsTest, ViewOpensTheCurrentRowsEntry) {
    Open(MakeArchive("view.zip", {{"a.txt", "alpha"}, {"docs/b.txt", "beta"}}));
    child->View1Click();
    EXPECT_TRUE(host.opened.empty());
    child->TabList1()->SetSelected(0, true);
    child->TabList1()->SetItemIndex(1);
    child->TabList1()->SetSelected(1, false);
    child->View1Click();
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(QFileInfo(QString::fromStdString(host.opened[0])).fileName(), "b.txt");
    EXPECT_EQ(host.openedText[0], "beta");
}

// An entry whose file exists on disk asks, through the desktop's question box, naming the
// file on disk with both sizes and dates; Cancel (or Esc) keeps it and stops the extraction
// before the next entry, Yes to all replaces it and goes on.
TEST_F(CommandsTest, TheOverwriteQuestionNamesBothFilesAndCancelStops) {
    Open(MakeArchive("again.zip", {{"a/one.txt", "archive one"}, {"b/two.txt", "two"}}));
    WriteFile(Path("out/a/one.txt"), "mine");
    InstallQtHostServices();
    const std::pair<const char*, std::function<void(QMessageBox*)>> ways[] = {
        {"Cancel", [](QMessageBox* box) {
             for (QAbstractButton* b : box->buttons())
                 if (b->text() == "Cancel") b->click();
         }},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
    };
    for (const auto& [way, answer] : ways) {
        SCOPED_TRACE(way);
        QString text;
        QStringList buttons;
        WhenModal([&, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            answer(box);
        });
        child->UnZip1Click();
        EXPECT_TRUE(text.contains("\"" + Path("out/a/one.txt") + "\"")) << text.toStdString();
        EXPECT_TRUE(text.contains("On disk: 4 bytes, " + QFileInfo(Path("out/a/one.txt")).lastModified().toString("yyyy-MM-dd HH:mm:ss")))
            << text.toStdString();
        EXPECT_TRUE(text.contains("In the archive: 11 bytes, ")) << text.toStdString();
        EXPECT_EQ(buttons, (QStringList{"Yes", "No", "Yes to all", "No to all", "Cancel"}));
        EXPECT_EQ(ReadAll(Path("out/a/one.txt")), "mine");
        EXPECT_FALSE(QFileInfo::exists(Path("out/b/two.txt")));
        EXPECT_EQ(Status(), "Stopped: 0 files extracted to " + Path("out"));
    }
    AnswerBox("Yes to all");
    child->UnZip1Click();
    EXPECT_EQ(ReadAll(Path("out/a/one.txt")), "archive one");
    EXPECT_EQ(ReadAll(Path("out/b/two.txt")), "two");
    RemoveQtHostServices();
}

// Enter and a double click view the current row; the Delete key deletes the selection; Ctrl+A
// selects every row.
TEST_F(CommandsTest, TheListsKeys) {
    const QString archive = MakeArchive("keys.zip", {{"a.txt", "alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma"}});
    Open(archive);
    TTabList* list = child->TabList1();
    list->setFocus();
    list->SetItemIndex(1);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(host.openedText.size(), 1u);
    EXPECT_EQ(host.openedText[0], "beta");
    const QPoint row2 = list->visualRect(list->model()->index(2, 0)).center();
    // As the window system delivers a double click: a click, then a press and a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row2);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row2);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(row2), list->viewport()->mapToGlobal(QPointF(row2)),
                      Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &twice);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row2);
    ASSERT_EQ(host.openedText.size(), 2u);
    EXPECT_EQ(host.openedText[1], "gamma");

    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(), std::vector<bool>(3, true));
    child->UnselectAllFiles1Click();
    list->SetSelected(0, true);
    QString asked;
    AnswerBox("OK", &asked);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(asked, "Delete 1 entry from keys.zip?");
    EXPECT_EQ(Names(archive), (std::set<std::string>{"b.txt", "c.txt"}));
}

// File > New in a folder that holds NONAME1 reads nothing of it; the first add asks for the
// archive's name, proposing NONAME1.zip in the last folder used, refuses a name that exists
// and asks again; neither existing file is touched.
TEST_F(CommandsTest, NewThenAddNeverTouchesAnExistingFile) {
    const QString noname = MakeArchive("NONAME1", {{"old.txt", "old"}});
    QFile::copy(noname, Path("NONAME1.zip"));
    const QByteArray before = ReadAll(noname);
    WriteFile(Path("add/new.txt"), "new");
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(folder.path());
    MainForm->SetLastFolder(folder.path());
    MainForm->FileNewItem->trigger();
    QDir::setCurrent(cwd);
    child = MainForm->ArchiveWindows().last();
    EXPECT_EQ(child->windowTitle(), "NONAME1");
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(child->Panel2()->text(), "New archive");

    QString proposed, startedIn, refused;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        startedIn = dialog->directory().absolutePath();
        WhenModal([&](QWidget* error) {
            refused = qobject_cast<QMessageBox*>(error)->text();
            qobject_cast<QMessageBox*>(error)->accept();
            WhenModal([&](QWidget* again) {
                auto* second = qobject_cast<QFileDialog*>(again);
                ASSERT_NE(second, nullptr);
                second->findChild<QLineEdit*>("fileNameEdit")->setText("fresh");
                QMetaObject::invokeMethod(second, "accept");
            });
        });
        QMetaObject::invokeMethod(dialog, "accept");  // NONAME1.zip as proposed: it exists
    });
    child->AddFiles({Path("add/new.txt")});
    EXPECT_EQ(proposed, "NONAME1.zip");
    EXPECT_EQ(startedIn, folder.path());
    EXPECT_TRUE(refused.startsWith(Path("NONAME1.zip") + " already exists")) << refused.toStdString();
    EXPECT_EQ(child->windowTitle(), Path("fresh.zip"));
    EXPECT_EQ(Names(Path("fresh.zip")).size(), 1u);
    EXPECT_EQ(Listed().size(), 1u);
    EXPECT_EQ(ReadAll(noname), before);
    EXPECT_EQ(ReadAll(Path("NONAME1.zip")), before);

    // A second new window cancelled at the dialog adds nothing and keeps its caption.
    MainForm->FileNewItem->trigger();
    child = MainForm->ArchiveWindows().last();
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    child->AddFiles({Path("add/new.txt")});
    EXPECT_TRUE(child->Unnamed());
    EXPECT_TRUE(Listed().empty());
}

// Fix on an empty file says what the status panel says, as an error, never that it is sound.
TEST_F(CommandsTest, FixOnAnEmptyFileIsAnError) {
    WriteFile(Path("empty.zip"), "");
    AnswerBox("OK");  // the archive cannot be listed
    Open(Path("empty.zip"));
    QString shown;
    AnswerBox("OK", &shown);
    child->Fix1Click();
    EXPECT_TRUE(shown.contains("Empty file, not a ZIP archive")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("sound"));
    EXPECT_EQ(child->Panel2()->text(), "Empty file, not a ZIP archive");
}

// ZipCrypto chosen in the dialog writes the traditional encryption, which unzip reads with
// the password; the next add of the window is back at AES-256.
TEST_F(CommandsTest, ZipCryptoChosenInTheDialogWritesTheTraditionalEncryption) {
    WriteFile(Path("old.txt"), QByteArray(3000, 'o'));
    WriteFile(Path("new.txt"), QByteArray(3000, 'n'));
    const QString archive = MakeArchive("old.zip", {});
    Open(archive);
    AddThroughDialog([&] {
        Pick(Path("old.txt"), false);
        ZipForm->EncryptionBox->setCurrentIndex(1);
        QTest::keyClicks(ZipForm->PasswordEdit, "tr4d");
        QTest::keyClicks(ZipForm->ConfirmEdit, "tr4d");
    });
    EXPECT_EQ(Methods(archive)["old.txt"].first, 8);  // deflated, not the AES method 99
    EXPECT_EQ(testsupport::Run({"unzip", "-tqq", "-P", "tr4d", archive.toStdString()}).status, 0);
    EXPECT_NE(testsupport::Run({"unzip", "-tqq", "-P", "wrong", archive.toStdString()}).status, 0);
    AddThroughDialog([&] {
        Pick(Path("new.txt"), false);
        ZipForm->EncryptionBox->setCurrentIndex(0);
        QTest::keyClicks(ZipForm->PasswordEdit, "tr4d");
        QTest::keyClicks(ZipForm->ConfirmEdit, "tr4d");
    });
    EXPECT_EQ(Methods(archive)["new.txt"].first, 99);
}

// A wrong password is asked again, for AES as for the traditional encryption, and the entry
// is extracted with the right one.
TEST_F(CommandsTest, AWrongPasswordIsAskedAgain) {
    WriteFile(Path("src/secret.txt"), "hidden");
    const QString aes = Path("aes.zip");
    testsupport::Output({"7z", "a", "-tzip", "-bd", "-bso0", "-pright", "-mem=AES256", aes.toStdString(), "secret.txt"},
                        {.folder = Path("src").toStdString()});
    Open(aes);
    host.passwords = {"wrong", "right"};
    child->UnZip1Click();
    EXPECT_EQ(host.passwordFor.size(), 2u);
    EXPECT_EQ(ReadAll(Path("out/secret.txt")), "hidden");

    // A stored traditional entry and a wrong password whose check byte happens to match: the
    // data decode, and only their CRC tells the password was wrong.
    const QString crypt = Path("crypt.zip");
    testsupport::Output({"zip", "-q", "-0", "-P", "right", crypt.toStdString(), "secret.txt"},
                        {.folder = Path("src").toStdString()});
    const std::string lucky = testsupport::Output(
        {ARCWELL_PYTHON, "-c",
         "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nfor i in range(100000):\n"
         "    p = 'w%d' % i\n    try:\n        z.read('secret.txt', pwd=p.encode())\n"
         "    except RuntimeError:\n        continue\n    except zipfile.BadZipFile:\n        print(p)\n        break\n",
         crypt.toStdString()});
    ASSERT_FALSE(lucky.empty());
    Open(crypt);
    child->UnZip().SetDestDir(Path("out2").toStdString());
    host = {};
    host.passwords = {lucky.substr(0, lucky.find('\n')), "right"};
    QString shown;
    AnswerBox({}, &shown);
    child->UnZip1Click();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(host.passwordFor.size(), 2u);
    EXPECT_EQ(ReadAll(Path("out2/secret.txt")), "hidden");
}

// A command begins with no entry named in the progress window: asked for a password before its
// first entry is done, it names none that an earlier command left there.
TEST_F(CommandsTest, AnEarlierCommandsEntryIsNotShownWhileAPasswordIsAsked) {
    WriteFile(Path("src/first.txt"), "open");
    WriteFile(Path("src/secret.txt"), "hidden");
    testsupport::Output({"zip", "-q", Path("plain.zip").toStdString(), "first.txt"}, {.folder = Path("src").toStdString()});
    for (const bool test : {false, true}) {
        SCOPED_TRACE(test ? "Test" : "UnZip");
        Open(Path("plain.zip"));
        child->UnZip1Click();
        ASSERT_EQ(ReadAll(Path("out/first.txt")), "open");
        // An archive and a password of each command's own: none is known from before.
        const std::string password = test ? "tested" : "unzipped";
        const QString aes = Path(test ? "test.zip" : "unzip.zip");
        testsupport::Output({"7z", "a", "-tzip", "-bd", "-bso0", "-p" + password, "-mem=AES256", aes.toStdString(),
                             "secret.txt"},
                            {.folder = Path("src").toStdString()});
        host.password = password;
        host.passwordFor.clear();
        host.shownWhenAsked.clear();
        Open(aes);
        child->UnZip().SetDestDir(Path("out2").toStdString());
        if (test) {
            WhenModal([](QWidget* results) { qobject_cast<QDialog*>(results)->accept(); });
            child->Test1Click();
        } else {
            child->UnZip1Click();
            EXPECT_EQ(ReadAll(Path("out2/secret.txt")), "hidden");
        }
        ASSERT_EQ(host.passwordFor.size(), 1u);
        EXPECT_TRUE(host.shownWhenAsked[0].empty() || host.shownWhenAsked[0] == "secret.txt") << host.shownWhenAsked[0];
    }
}

// A desktop entry's command line for a file: quoting undone, the file put where its field
// code stands, other codes dropped, the file appended when no code names it.
TEST(OpenWith, CommandLinesOfDesktopEntries) {
    const struct {
        const char* exec;
        QStringList command;
    } cases[] = {
        {"gedit %U", {"gedit", "/t/a b.txt"}},
        {"\"/opt/my app/run\" --flag %f", {"/opt/my app/run", "--flag", "/t/a b.txt"}},
        {"viewer %i %c --title=100%% %F", {"viewer", "--title=100%", "/t/a b.txt"}},
        {"mousepad", {"mousepad", "/t/a b.txt"}},
        {"sh -c \"echo \\\"x\\\"\" %f", {"sh", "-c", "echo \"x\"", "/t/a b.txt"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandFor(c.exec, "/t/a b.txt"), c.command) << c.exec;
}

// View of an entry that no application of the desktop opens says so in the status line and
// offers Open With, which lists the desktop's applications for the file's type first and
// starts the one chosen on the extracted file.
TEST_F(CommandsTest, ViewWithNoApplicationOffersOpenWith) {
    Open(MakeArchive("odd.zip", {{"data.arcwellodd", QByteArray("\x01\x02odd", 5)}}));
    const QString apps = Path("xdg/applications");
    QDir().mkpath(apps);
    QDir().mkpath(Path("xdg-none"));
    const QString script = Path("record.sh");
    WriteFile(script, QString("#!/bin/sh\ncat \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(Path("recorded")).toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(apps + "/other.desktop", "[Desktop Entry]\nType=Application\nName=Another\nExec=false %f\n");
    WriteFile(apps + "/recorder.desktop",
              QString("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%1 %f\nMimeType=application/octet-stream;\n")
                  .arg(script)
                  .toUtf8());
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME"), dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", Path("xdg").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", Path("xdg-none").toLocal8Bit());
    InstallQtHostServices();
    QStringList listed;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        WhenModal([&](QWidget* chooser) {
            auto* dialog = qobject_cast<TOpenWithDialog*>(chooser);
            ASSERT_NE(dialog, nullptr);
            for (int i = 0; i < dialog->AppList->count(); ++i) listed << dialog->AppList->item(i)->text();
            dialog->AppList->setCurrentRow(0);
            dialog->OkBtn->click();
        });
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Open With...") b->click();
    });
    child->TabList1()->SetItemIndex(0);
    child->View1Click();
    RemoveQtHostServices();
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("XDG_DATA_DIRS", dataDirs);
    EXPECT_EQ(listed, (QStringList{"Recorder", "Another"}));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return QFileInfo::exists(Path("recorded")); }));
    EXPECT_EQ(ReadAll(Path("recorded")), QByteArray("\x01\x02odd", 5));
    EXPECT_EQ(Status(), "data.arcwellodd opened with record.sh");
}

// Fix on an archive cut at its central directory makes it list its entries again at once.
TEST_F(CommandsTest, FixListsARepairedArchiveAtOnce) {
    const QString archive = MakeArchive("cut.zip", {{"a.txt", "alpha"}, {"b.txt", "beta"}});
    const std::string offset = testsupport::Output(
        {ARCWELL_PYTHON, "-c",
         "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nprint(z.start_dir)", archive.toStdString()});
    ASSERT_TRUE(QFile::resize(archive, std::stoll(offset)));
    AnswerBox("OK");  // the archive cannot be listed
    Open(archive);
    EXPECT_TRUE(Listed().empty());
    child->Fix1Click();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Names(archive), (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(child->Panel2()->text(), "2 Files");
}

// A repair that keeps an entry with damaged data lists it and names it in the error box.
TEST_F(CommandsTest, FixNamesAnEntryKeptDamaged) {
    const QString archive = Path("damaged.zip");  // stored: a repair checks stored data by their CRC
    testsupport::Output({ARCWELL_PYTHON, "-c",
                         "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                         "  z.writestr('a.txt', 'alpha'); z.writestr('b.txt', 'b' * 3000)",
                         archive.toStdString()});
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("b.txt") + 5;  // zipfile writes no local extra field
    bytes[data + 1] = static_cast<char>(bytes[data + 1] ^ 0x20);
    bytes.truncate(bytes.lastIndexOf("PK\x05\x06"));
    ASSERT_TRUE(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    AnswerBox("OK");  // the archive cannot be listed
    Open(archive);
    QString shown;
    AnswerBox("OK", &shown);
    child->Fix1Click();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(shown.contains("b.txt: kept with damaged data")) << shown.toStdString();
}

// Failures show the library's reason in the error box: a wrong password, a folder that
// cannot be written.
TEST_F(CommandsTest, FailuresShowTheirReasons) {
    WriteFile(Path("src/secret.txt"), "hidden");
    const QString locked = Path("locked.zip");
    testsupport::Output({"zip", "-q", "-P", "right", locked.toStdString(), "secret.txt"},
                        {.folder = Path("src").toStdString()});
    Open(locked);
    host.password = "wrong";
    child->SelectAllFiles1Click();
    QString shown;
    AnswerBox("OK", &shown);
    child->UnZip1Click();
    EXPECT_FALSE(host.passwordFor.empty());
    EXPECT_TRUE(shown.startsWith("1 entry failed: wrong password")) << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("out/secret.txt")));

    Open(MakeArchive("plain.zip", {{"a.txt", "alpha"}}));
    const QString readOnly = Path("readonly");
    QDir().mkpath(readOnly);
    const bool root = geteuid() == 0;
    testsupport::Output(root ? std::vector<std::string>{"chattr", "+i", readOnly.toStdString()}
                             : std::vector<std::string>{"chmod", "0555", readOnly.toStdString()});
    child->UnZip().SetDestDir(readOnly.toStdString());
    child->SelectAllFiles1Click();
    AnswerBox("OK", &shown);
    child->UnZip1Click();
    testsupport::Output(root ? std::vector<std::string>{"chattr", "-i", readOnly.toStdString()}
                             : std::vector<std::string>{"chmod", "0755", readOnly.toStdString()});
    EXPECT_TRUE(shown.contains("cannot write") || shown.contains("Cannot extract")) << shown.toStdString();
}

// While an extraction runs the frame takes no input: the archive window will not close and a
// drop adds nothing; afterwards it closes.
TEST_F(CommandsTest, TheFrameTakesNoInputWhileACallRuns) {
    const QString archive = MakeArchive("busy.zip", {{"a.txt", "alpha"}});
    WriteFile(Path("dropped.txt"), "d");
    Open(archive);
    child->SelectAllFiles1Click();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("dropped.txt"))});
    bool closed = true;
    child->UnZip().OnOpenFile = [&](TUnZip20&, std::string, bool) {
        closed = child->parentWidget()->close();
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(child, &drop);
    };
    child->UnZip1Click();
    EXPECT_FALSE(closed);
    EXPECT_EQ(MainForm->ArchiveWindows().size(), 1);
    EXPECT_EQ(Names(archive).size(), 1u);
    EXPECT_TRUE(child->parentWidget()->close());
}

// An error raised in a progress handler reaches the error box once UnZipForm is hidden.
TEST_F(CommandsTest, AnErrorInAHandlerEndsInTheErrorBoxAfterTheClosingStep) {
    Open(MakeArchive("err.zip", {{"a.txt", "alpha"}}));
    child->SelectAllFiles1Click();
    child->UnZip().OnOpenFile = [](TUnZip20&, std::string, bool) { throw std::runtime_error("out of resources"); };
    QString shown;
    bool hiddenFirst = false;
    AnswerBox({}, [&](QMessageBox* box) {
        hiddenFirst = !UnZipForm->isVisible();
        shown = box->text();
    });
    Item("UnZip")->trigger();
    EXPECT_EQ(shown, "out of resources");
    EXPECT_TRUE(hiddenFirst);
}

}  // namespace
