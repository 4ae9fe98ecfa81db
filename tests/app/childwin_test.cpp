// The archive window on the offscreen platform: its listing of archives that Info-ZIP zip
// and Python's zipfile make at test time, checked against what Python's zipfile reads; its
// status panel, its layout and settings, its tab positions and its closing.
#include "Childwin.h"
#include "TabStopDelegate.h"
#include "Tablist.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "support/qt_temp_dir.h"
#include "support/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {


// Runs a program in folder and answers its standard output; fails the test when it fails.
QByteArray RunTool(const QString& program, const QStringList& arguments, const QString& folder) {
    std::vector<std::string> argv{program.toStdString()};
    for (const QString& argument : arguments) argv.push_back(argument.toStdString());
    return QByteArray::fromStdString(testsupport::Output(argv, {.folder = folder.toStdString()}));
}

// One entry as Python's zipfile reads it.
struct Entry {
    std::string path;
    bool isDirectory;
    long long size;
    long long compressed;
    std::vector<int> dateTime;
};

// The entries of archive, in the order of its central directory, as Python's zipfile reads them.
std::vector<Entry> ReadWithPython(const QString& archive) {
    const char* script =
        "import json, sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print(json.dumps([[i.filename, i.is_dir(), i.file_size, i.compress_size, list(i.date_time)]"
        " for i in z.infolist()]))\n";
    const QByteArray out = RunTool(ARCWELL_PYTHON, {"-c", script, archive}, QDir::tempPath());
    std::vector<Entry> entries;
    for (const QJsonValue& value : QJsonDocument::fromJson(out).array()) {
        const QJsonArray e = value.toArray();
        std::vector<int> stamp;
        for (const QJsonValue& part : e[4].toArray()) stamp.push_back(part.toInt());
        entries.push_back({e[0].toString().toStdString(), e[1].toBool(), e[2].toInteger(), e[3].toInteger(), stamp});
    }
    return entries;
}

std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = row.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(row.substr(start, tab - start));
    fields.push_back(row.substr(start));
    return fields;
}

std::string TwoDigits(int value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

void WriteFile(const QString& path, const QByteArray& data, const char* stamp) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    RunTool("touch", {"-d", stamp, path}, QFileInfo(path).path());
}

class ChildwinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        child = std::make_unique<TMDIChild>();
        child->show();
    }
    QString Path(const QString& name) const { return folder.filePath(name); }
    // Lists archive in the window, as the frame does after creating it.
    void Open(const QString& archive) {
        child->setWindowTitle(archive);
        child->RefreshDirectory();
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (std::int32_t i = 0; i < child->TabList1()->Count(); ++i) rows.push_back(child->TabList1()->Item(i));
        return rows;
    }
    std::string PathOf(std::int32_t row) const {
        return static_cast<const TFilePath*>(child->TabList1()->Object(row))->Path();
    }
    // An archive made by Info-ZIP zip of a file, a folder with a file and an empty folder.
    QString MakeZipArchive() {
        const QString source = Path("src");
        WriteFile(source + "/README.TXT", QByteArray(1234, 'r'), "1996-03-07 09:05:12");
        WriteFile(source + "/docs/guide.txt", "a short guide, hardly compressible", "2024-12-31 23:59:58");
        WriteFile(source + "/docs/notes.bin", QByteArray(), "2001-01-01 00:00:00");
        QDir().mkpath(source + "/docs/empty");
        RunTool("touch", {"-d", "2010-06-15 12:30:00", source + "/docs/empty"}, source);
        const QString archive = Path("made by zip.zip");
        RunTool("zip", {"-q", "-r", "-X", archive, "README.TXT", "docs"}, source);
        return archive;
    }

    testsupport::QtTempDir folder;
    std::unique_ptr<TMDIChild> child;
};

// One row per entry in the archive's order, with the columns Python's zipfile sees, and
// each row carrying the entry's whole path.
TEST_F(ChildwinTest, ListsEveryEntryWithItsColumns) {
    const QString archive = MakeZipArchive();
    Open(archive);
    const std::vector<Entry> entries = ReadWithPython(archive);
    ASSERT_GE(entries.size(), 5u);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), entries.size());
    EXPECT_EQ(child->Panel2()->text().toStdString(), std::to_string(entries.size()) + " Files");
    EXPECT_TRUE(child->UnZip().Active());

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        SCOPED_TRACE(e.path);
        const std::vector<std::string> f = Fields(rows[i]);
        ASSERT_EQ(f.size(), 6u);
        const std::string trimmed = e.isDirectory ? e.path.substr(0, e.path.size() - 1) : e.path;
        const std::size_t slash = trimmed.rfind('/');
        const std::string directory = e.isDirectory ? e.path : (slash == std::string::npos ? "" : e.path.substr(0, slash + 1));
        if (e.isDirectory) {
            EXPECT_EQ(rows[i].rfind("Directory\t\t\t", 0), 0u);
        } else {
            EXPECT_EQ(f[0], e.path.substr(directory.size()));
            EXPECT_EQ(f[1], std::to_string(e.size));
            ASSERT_EQ(f[2].back(), '%');
            const int saved = e.size == 0 ? 0 : static_cast<int>(std::lround(100.0 * (e.size - e.compressed) / e.size));
            EXPECT_NEAR(std::stoi(f[2]), std::max(saved, 0), 1);
        }
        EXPECT_EQ(f[3], TwoDigits(e.dateTime[0]) + "/" + TwoDigits(e.dateTime[1]) + "/" + TwoDigits(e.dateTime[2]));
        EXPECT_EQ(f[4], TwoDigits(e.dateTime[3]) + ":" + TwoDigits(e.dateTime[4]));
        EXPECT_EQ(f[5], directory);
        EXPECT_EQ(PathOf(static_cast<std::int32_t>(i)), e.path);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A path longer than a row may show: the row is cut at 255 characters, the row's object
// keeps the whole path.
TEST_F(ChildwinTest, LongPathCutInTheRowOnly) {
    const QString deep = QString(100, 'd') + "/" + QString(100, 'e') + "/" + QString(100, 'f') + "/";
    WriteFile(Path("src/") + deep + "leaf.txt", "leaf", "2020-02-02 02:02:02");
    const QString archive = Path("deep.zip");
    RunTool("zip", {"-q", "-D", archive, deep + "leaf.txt"}, Path("src"));
    Open(archive);
    ASSERT_EQ(Rows().size(), 1u);
    const std::string row = Rows()[0];
    EXPECT_EQ(row.size(), 255u);
    EXPECT_EQ(row.rfind("leaf.txt\t4\t", 0), 0u);
    EXPECT_EQ(PathOf(0), deep.toStdString() + "leaf.txt");
    EXPECT_EQ(child->Panel2()->text(), "1 Files");
}

// What cannot be read as an archive lists nothing and says why in the status panel, in
// words that depend on the library's result code; a sound empty archive still counts 0.
TEST_F(ChildwinTest, UnreadableInputSaysWhy) {
    const QString sound = MakeZipArchive();
    QFile original(sound);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    auto write = [&](const char* name, const QByteArray& data) {
        QFile out(Path(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
    };
    write("text.zip", "this is not an archive\n");
    write("zero.zip", QByteArray());
    write("truncated.zip", bytes.left(bytes.size() / 2));
    QByteArray miscounted = bytes;
    miscounted[miscounted.lastIndexOf("PK\x05\x06") + 10] = 99;  // entries in the directory
    write("miscounted.zip", miscounted);
    QDir().mkpath(Path("folder.zip"));
    write("locked.zip", bytes);
    QFile::setPermissions(Path("locked.zip"), QFileDevice::Permissions());
    RunTool(ARCWELL_PYTHON, {"-c", "import zipfile, sys; zipfile.ZipFile(sys.argv[1], 'w').close()", Path("empty.zip")},
            folder.path());

    struct Case {
        const char* name;
        bool missingIsNew;
        const char* status;  // the panel's text, or its start when it ends in ": "
    } cases[] = {
        {"text.zip", false, "Not a ZIP archive"},
        {"zero.zip", false, "Empty file, not a ZIP archive"},
        {"truncated.zip", false, "Damaged: "},
        {"miscounted.zip", false, "Damaged: "},
        {"folder.zip", false, "A folder, not a ZIP archive"},
        {"missing.zip", false, "No such file"},
        {"missing.zip", true, "New archive"},
        {"locked.zip", false, "Permission denied"},
        {"empty.zip", false, "0 Files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "locked.zip" && geteuid() == 0) continue;  // root reads any file
        child->SetMissingIsNew(c.missingIsNew);
        Open(sound);
        ASSERT_FALSE(Rows().empty());
        Open(Path(c.name));
        EXPECT_TRUE(Rows().empty());
        const QString status = child->Panel2()->text();
        const QString expected = c.status;
        if (expected.endsWith(": ")) {
            EXPECT_TRUE(status.startsWith(expected) && status.size() > expected.size()) << status.toStdString();
        } else {
            EXPECT_EQ(status, expected);
        }
        QApplication::processEvents();  // the panel widens to its text, as far as the window has room
        const QWidget* panel1 = child->Panel2()->parentWidget();
        EXPECT_TRUE(child->Panel2()->contentsRect().width() >= child->Panel2()->fontMetrics().horizontalAdvance(status) ||
                    child->Panel2()->geometry().right() >= panel1->contentsRect().right() - 1)
            << status.toStdString();
        const bool fails = expected != "0 Files" && expected != "New archive";
        EXPECT_EQ(child->ListingError(), fails ? status : QString());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// Control characters in names show visibly, so every row keeps its six fields; the row's
// object keeps the real path.
TEST_F(ChildwinTest, ControlCharactersInNamesKeepTheColumns) {
    const char* script =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    for name in ['tab\\there.txt', 'line\\nbreak.txt', 'dir\\x07bell/esc\\x1b.txt', 'c1\\u0085.txt']:\n"
        "        z.writestr(name, 'x')\n";
    RunTool(ARCWELL_PYTHON, {"-c", script, Path("controls.zip")}, folder.path());
    Open(Path("controls.zip"));
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    const std::pair<const char*, const char*> shown[] = {
        {"tab\u2192here.txt", ""}, {"line\\x0abreak.txt", ""}, {"esc\\x1b.txt", "dir\\x07bell/"}, {"c1\\x85.txt", ""}};
    const char* real[] = {"tab\there.txt", "line\nbreak.txt", "dir\abell/esc\x1b.txt", "c1\u0085.txt"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(real[i]);
        const std::vector<std::string> f = Fields(rows[i]);
        ASSERT_EQ(f.size(), 6u);
        EXPECT_EQ(f[0], shown[i].first);
        EXPECT_EQ(f[5], shown[i].second);
        EXPECT_EQ(PathOf(static_cast<std::int32_t>(i)), real[i]);
    }
}

// Python's zipfile writes entries; the first one's uncompressed size is then set to
// 4,000,000,000 in its local header and its central record, as an archive of a 4 GB file
// holds it.
QString MakeArchiveWithHugeEntry(const QString& path, const QString& folder) {
    const char* script =
        "import struct, sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('huge.bin', b'x' * 1000)\n"
        "    z.writestr('small.txt', b'small')\n"
        "    z.writestr('b.txt', b'bb' * 300)\n"
        "    z.writestr('a/c.txt', b'c' * 40)\n"
        "d = bytearray(open(sys.argv[1], 'rb').read())\n"
        "d[22:26] = struct.pack('<I', 4000000000)\n"
        "c = d.find(b'PK\\x01\\x02')\n"
        "d[c + 24:c + 28] = struct.pack('<I', 4000000000)\n"
        "open(sys.argv[1], 'wb').write(bytes(d))\n";
    RunTool(ARCWELL_PYTHON, {"-c", script, path}, folder);
    return path;
}

// A ten-digit size leaves the rate, date and time of its row at the same x as those of a
// row with a small size, and no field of either is cut.
TEST_F(ChildwinTest, AHugeSizeKeepsItsRowInColumns) {
    Open(MakeArchiveWithHugeEntry(Path("huge.zip"), folder.path()));
    ASSERT_EQ(Rows().size(), 4u);
    ASSERT_EQ(Fields(Rows()[0])[1], "4000000000");
    const auto* delegate = dynamic_cast<const TTabStopDelegate*>(child->TabList1()->itemDelegate());
    auto shown = [&](int row) {
        return delegate->Shown(QString::fromStdString(Rows()[static_cast<std::size_t>(row)]),
                               child->TabList1()->fontMetrics(), 10000);
    };
    const std::vector<TTabField> huge = shown(0);
    const std::vector<TTabField> small = shown(1);
    ASSERT_EQ(huge.size(), 6u);
    ASSERT_EQ(small.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(huge[k].x, small[k].x) << k;
        EXPECT_FALSE(huge[k].cut) << k;
    }
    EXPECT_EQ(huge[1].text, "4000000000");
}

// A listing longer than a screen (its later rows reach the view in one insert): every row
// shows its own entry, and a sort and a filter keep the selected and current entries.
TEST_F(ChildwinTest, ALongListingSortsAndFiltersWithItsMarks) {
    const QString archive = Path("long.zip");
    const char* script =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    for i in range(300): z.writestr('d%d/f%03d.txt' % (i % 3, i), b'x' * (300 - i))\n";
    RunTool(ARCWELL_PYTHON, {"-c", script, archive}, folder.path());
    Open(archive);
    const std::vector<Entry> entries = ReadWithPython(archive);
    ASSERT_EQ(Rows().size(), entries.size());
    for (std::int32_t row : {0, 63, 64, 65, 299}) {
        EXPECT_EQ(PathOf(row), entries[static_cast<std::size_t>(row)].path) << row;
        EXPECT_EQ(Fields(child->TabList1()->Item(row))[1], std::to_string(300 - row)) << row;
    }
    TTabList& list = *child->TabList1();
    list.SetSelected(250, true);  // d1/f250.txt
    list.SetItemIndex(280);       // d1/f280.txt
    auto marks = [&] {
        std::vector<std::string> marked;
        for (std::int32_t i = 0; i < list.Count(); ++i)
            if (list.Selected(i)) marked.push_back(PathOf(i));
        marked.push_back(list.ItemIndex() < 0 ? "" : PathOf(list.ItemIndex()));
        return marked;
    };
    const std::vector<std::string> expected = {"d1/f250.txt", "d1/f280.txt"};

    emit list.ColumnClicked(1);  // by size: the last entry, the smallest, first
    EXPECT_EQ(PathOf(0), "d2/f299.txt");
    EXPECT_EQ(list.ItemIndex(), 19);
    EXPECT_EQ(marks(), expected);

    child->FilterBox()->setText("d1/");
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(PathOf(0), "d1/f298.txt");
    EXPECT_EQ(marks(), expected);
    EXPECT_EQ(child->Panel2()->text(), "100 of 300 Files");
}

// A heading's click lists the entries in that column's order through the component, with
// the arrow on it; the selected and current entries stay selected and current; a second
// click gives back the archive's own order.
TEST_F(ChildwinTest, HeadingsSortTheListingAndTheSelectionFollows) {
    Open(MakeArchiveWithHugeEntry(Path("sorted.zip"), folder.path()));
    const std::vector<std::string> archiveOrder = {"huge.bin", "small.txt", "b.txt", "a/c.txt"};
    auto paths = [&] {
        std::vector<std::string> all;
        for (std::int32_t i = 0; i < child->TabList1()->Count(); ++i) all.push_back(PathOf(i));
        return all;
    };
    ASSERT_EQ(paths(), archiveOrder);
    TTabList& list = *child->TabList1();
    list.SetSelected(0, true);  // huge.bin
    list.SetSelected(2, true);  // b.txt
    list.SetItemIndex(1);       // small.txt
    QHeaderView* header = list.Header();
    ASSERT_NE(header, nullptr);
    auto click = [&](int column) {
        const QPoint at(header->sectionViewportPosition(column) + 4, 4);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    };
    auto selectedPaths = [&] {
        std::vector<std::string> selected;
        for (std::int32_t i = 0; i < list.Count(); ++i)
            if (list.Selected(i)) selected.push_back(PathOf(i));
        return selected;
    };

    struct Case {
        int column;
        TUnZipSortOptions mode;
        std::vector<std::string> order;
    } cases[] = {
        {1, zsSize, {"small.txt", "a/c.txt", "b.txt", "huge.bin"}},
        {0, zsName, {"b.txt", "a/c.txt", "huge.bin", "small.txt"}},
        {5, zsFullName, {"b.txt", "huge.bin", "small.txt", "a/c.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        click(c.column);
        EXPECT_EQ(child->UnZip().SortMode(), c.mode);
        EXPECT_EQ(paths(), c.order);
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), c.column);
        std::vector<std::string> selected = selectedPaths();
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, (std::vector<std::string>{"b.txt", "huge.bin"}));
        EXPECT_EQ(PathOf(list.ItemIndex()), "small.txt");
    }
    click(5);
    EXPECT_EQ(child->UnZip().SortMode(), zsNone);
    EXPECT_EQ(paths(), archiveOrder);
    EXPECT_FALSE(header->isSortIndicatorShown());
    EXPECT_EQ(PathOf(list.ItemIndex()), "small.txt");
    // A refresh keeps the order the listing is in.
    click(1);
    child->RefreshDirectory();
    EXPECT_EQ(paths(), cases[0].order);
}

// Resting on a row whose text is cut shows its whole entry path and row.
TEST_F(ChildwinTest, ACutRowShowsItsPathInATooltip) {
    const QString name = QString(120, 'n') + ".txt";
    WriteFile(Path("src/") + name, "x", "2020-02-02 02:02:02");
    RunTool("zip", {"-q", Path("long.zip"), name}, Path("src"));
    Open(Path("long.zip"));
    ASSERT_EQ(Rows().size(), 1u);
    TTabList& list = *child->TabList1();
    const QPoint pos = list.visualRect(list.model()->index(0, 0)).center();
    QHelpEvent request(QEvent::ToolTip, pos, list.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(list.viewport(), &request);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith(name + "\n" + name + "   1   ")) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

// A refresh reads the archive again: the same rows for the same archive, the new entry once
// the archive has changed.
TEST_F(ChildwinTest, RefreshReadsTheArchiveAgain) {
    const QString archive = MakeZipArchive();
    Open(archive);
    const std::vector<std::string> first = Rows();
    child->RefreshDirectory();
    EXPECT_EQ(Rows(), first);
    EXPECT_EQ(PathOf(0), "README.TXT");

    WriteFile(Path("src/added.txt"), "added", "2022-02-22 22:22:00");
    RunTool("zip", {"-q", archive, "added.txt"}, Path("src"));
    child->RefreshDirectory();
    ASSERT_EQ(Rows().size(), first.size() + 1);
    EXPECT_EQ(Rows().back().rfind("added.txt\t5\t", 0), 0u);
    EXPECT_EQ(child->Panel2()->text().toStdString(), std::to_string(first.size() + 1) + " Files");
}

// An error while rows are added leaves the rows added so far, still shows the count and
// restores the cursor, then reaches the caller; an error while the list is emptied restores
// the cursor and leaves the status panel as it was.
TEST_F(ChildwinTest, ErrorWhileListingRestoresTheCursorAndGoesOn) {
    const QString archive = MakeZipArchive();
    const std::size_t entries = ReadWithPython(archive).size();
    QAbstractItemModel* rows = child->TabList1()->model();
    int inserted = 0;
    QMetaObject::Connection failing = QObject::connect(rows, &QAbstractItemModel::rowsInserted, [&] {
        if (++inserted == 3) throw std::runtime_error("Unable to insert a line");
    });
    child->setWindowTitle(archive);
    EXPECT_THROW(child->RefreshDirectory(), std::runtime_error);
    QObject::disconnect(failing);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(child->Panel2()->text().toStdString(), std::to_string(entries) + " Files");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    failing = QObject::connect(rows, &QAbstractItemModel::modelReset, [] { throw std::runtime_error("reset"); });
    child->setWindowTitle(Path("missing.zip"));
    EXPECT_THROW(child->RefreshDirectory(), std::runtime_error);
    QObject::disconnect(failing);
    EXPECT_EQ(child->Panel2()->text().toStdString(), std::to_string(entries) + " Files");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The designed window: size, status panel, list and menus, and the components' settings.
TEST_F(ChildwinTest, DesignedLayoutMenusAndSettings) {
    TMDIChild fresh;
    EXPECT_EQ(fresh.size(), QSize(440, 259));
    EXPECT_EQ(fresh.Panel2()->size(), QSize(185, 22));
    EXPECT_TRUE(fresh.Panel2()->text().isEmpty());
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    const QWidget* panel1 = fresh.Panel2()->parentWidget();
    EXPECT_EQ(panel1->geometry(), QRect(0, 259 - 26, 440, 26));
    // The filter box stands above the list, across the window.
    const int box = fresh.FilterBox()->height();
    EXPECT_EQ(fresh.FilterBox()->geometry(), QRect(0, 0, 440, box));
    EXPECT_EQ(fresh.TabList1()->geometry(), QRect(0, box, 440, 259 - 26 - box));
    EXPECT_TRUE(fresh.TabList1()->MultiSelect());
    EXPECT_EQ(fresh.TabList1()->ItemHeight(), 16);

    const QList<QMenu*> menus = fresh.MergedMenus();
    ASSERT_EQ(menus.size(), 2);
    auto items = [](const QMenu* menu) {
        QStringList texts;
        for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
        return texts;
    };
    EXPECT_EQ(menus[0]->title(), "&Action");
    EXPECT_EQ(items(menus[0]), QStringList({"Fix", "-", "UnZip", "UnZip To...", "View", "Test", "-", "Add To Zip",
                                                "Delete files", "-", "Properties..."}));
    EXPECT_EQ(menus[1]->title(), "Special");
    EXPECT_EQ(items(menus[1]), QStringList({"Select All Files", "Select", "Unselect All Files", "-", "Name Encoding"}));

    EXPECT_EQ(fresh.UnZip().DestDir(), QDir::tempPath().toStdString());
    EXPECT_EQ(fresh.UnZip().JoinTitle(), "Disk %1/%2");
    EXPECT_EQ(fresh.UnZip().JoinMessage(), "Insert Diskette %1");
    EXPECT_EQ(fresh.Zip().OverWriteMode(), owPrompt);
    EXPECT_FALSE(fresh.Zip().StorePaths());  // paths from the folder each file was chosen in
    EXPECT_TRUE(fresh.Zip().Recurse());
    EXPECT_EQ(fresh.Zip().SplitTitle(), "Disk %1/%2");
    EXPECT_EQ(fresh.Zip().SplitMessage(), "Insert Diskette %1");
}

// Shown, the window sets the columns' positions; the others keep their defaults.
TEST_F(ChildwinTest, ShowSetsTheColumns) {
    const int expected[] = {0, 150, 220, 260, 350, 400, 600, 700, 800, 900, 1000};
    for (int i = 0; i < TTabList::kTabCount; ++i) EXPECT_EQ(child->TabList1()->Tab(i), expected[i]) << i;
    EXPECT_EQ(FindListWindow(child->TabList1()->Handle())->TabStops().size(), 11u);
}

// The widest date and time, in the list's own font, end before the next column begins, so
// every row's fields stand at their columns.
TEST_F(ChildwinTest, DateAndTimeFitTheirColumns) {
    const QFontMetrics metrics(child->TabList1()->font());
    const TTabList& list = *child->TabList1();
    EXPECT_LT(list.Tab(3) + metrics.horizontalAdvance("8888/88/88"), list.Tab(4));
    EXPECT_LT(list.Tab(4) + metrics.horizontalAdvance("88:88"), list.Tab(5));
}

// Closing destroys the window, also inside an MDI area whose sub-window deletes itself on close.
TEST_F(ChildwinTest, ClosingDestroysTheWindow) {
    QPointer<TMDIChild> alone = new TMDIChild;
    alone->show();
    EXPECT_TRUE(alone->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alone.isNull());

    QMdiArea area;
    area.show();
    QPointer<TMDIChild> inside = new TMDIChild;
    QPointer<QMdiSubWindow> sub = area.addSubWindow(inside);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    inside->setWindowTitle(Path("missing.zip"));
    inside->RefreshDirectory();
    EXPECT_TRUE(sub->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(inside.isNull());
    EXPECT_TRUE(sub.isNull());
}

}  // namespace
