// What outlives a run, through the real forms on the offscreen platform: the frame's place,
// each dialog's folder, the recent archives of the File menu, and the desktop's list of
// recently used files. A restart is the forms freed and made again, which reads the settings
// file back from disk.
#include "Childwin.h"
#include "Main.h"
#include "MainStartup.h"
#include "RecentArchives.h"
#include "Zipfrm.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include "support/qt_modal.h"
#include "support/qt_temp_dir.h"
#include "support/run.h"

#include <gtest/gtest.h>

namespace {

using testsupport::AnswerBox;
using testsupport::WhenModal;

// An archive made by Python's zipfile at path, holding one small file.
QString MakeArchive(const QString& path) {
    testsupport::Output({ARCWELL_PYTHON, "-c",
                         "import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w') as z: z.writestr('inside.txt', 'text')",
                         path.toStdString()});
    return path;
}

// The recent archives' lines of the File menu as it opens, their captions in order.
QStringList RecentLines() {
    QMenu* file = MainForm->File1;
    emit file->aboutToShow();
    QStringList lines;
    for (QAction* item : file->actions()) {
        if (item->text().startsWith('&') && item->text().at(1).isDigit()) lines << item->text();
    }
    return lines;
}

QAction* RecentLine(int index) {
    emit MainForm->File1->aboutToShow();
    for (QAction* item : MainForm->File1->actions()) {
        if (item->text().startsWith(QString("&%1 ").arg(index))) return item;
    }
    return nullptr;
}

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        FreeForms();
        QApplication::processEvents();
    }
    void Start() {
        SetApplicationTitle();
        CreateForms();
        MainForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    }
    void Restart() {
        FreeForms();
        QApplication::processEvents();
        Start();
    }
    QString Folder(const QString& name) {
        QDir().mkpath(dir_.filePath(name));
        return dir_.filePath(name);
    }

    testsupport::QtTempDir dir_;
};

// The folder a file dialog shows when it comes up; the dialog is then cancelled.
QString FolderShown(const std::function<void()>& command) {
    QString shown;
    WhenModal([&](QWidget* modal) {
        shown = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
        qobject_cast<QDialog*>(modal)->reject();
    });
    command();
    return shown;
}

// Accepts the next file dialog in folder, with name chosen when one is given.
void ChooseIn(const QString& folder, const QString& name = {}) {
    WhenModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        dialog->setDirectory(folder);
        if (!name.isEmpty()) dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST_F(SettingsTest, TheFramesPlaceAndEachDialogsFolderSurviveARestart) {
    const QString opened = Folder("opened"), added = Folder("added"), extracted = Folder("extracted");
    MakeArchive(opened + "/a.zip");
    QFile(added + "/file.txt").open(QIODevice::WriteOnly);
    const QRect place(40, 50, 700, 480);
    MainForm->setGeometry(place);

    ChooseIn(opened, "a.zip");
    MainForm->FileOpenItem->trigger();
    ASSERT_EQ(MainForm->ArchiveWindows().size(), 1);
    ChooseIn(added, "file.txt");
    ZipForm->BitBtn1Click();
    ChooseIn(extracted);
    MainForm->ArchiveWindows().front()->UnZipTo1Click();
    ASSERT_TRUE(QFileInfo::exists(extracted + "/inside.txt"));

    Restart();
    EXPECT_EQ(MainForm->geometry(), place);
    EXPECT_EQ(FolderShown([] { MainForm->FileOpenItem->trigger(); }), opened);
    EXPECT_EQ(FolderShown([] { ZipForm->BitBtn1Click(); }), added);
    EXPECT_EQ(FolderShown([] { ZipForm->AddFolderBtnClick(); }), added);
    MainForm->CreateMDIChild(opened + "/a.zip", false);
    EXPECT_EQ(FolderShown([] { MainForm->ArchiveWindows().front()->UnZipTo1Click(); }), extracted);

    // A folder removed since falls back to where the dialog starts on a first run.
    QDir(extracted).removeRecursively();
    EXPECT_EQ(FolderShown([] { MainForm->ArchiveWindows().front()->UnZipTo1Click(); }), opened);
}

TEST_F(SettingsTest, TheFileMenuListsTheLastEightOpenedMostRecentFirst) {
    EXPECT_EQ(RecentLines(), QStringList{}) << "no lines before any archive was opened";
    QStringList archives;
    for (int i = 1; i <= 9; ++i) archives << MakeArchive(dir_.filePath(QString("r%1 & co.zip").arg(i)));
    OpenArchives(archives);
    OpenArchives({archives[2]});  // opened again: it moves up, once

    Restart();
    QStringList expected;
    for (int i : {3, 9, 8, 7, 6, 5, 4, 2}) expected << dir_.filePath(QString("r%1 && co.zip").arg(i));
    for (int i = 0; i < expected.size(); ++i) expected[i] = QString("&%1 %2").arg(i + 1).arg(expected[i]);
    EXPECT_EQ(RecentLines(), expected);

    // A line picked opens its archive and moves it first.
    RecentLine(8)->trigger();
    ASSERT_EQ(MainForm->ArchiveWindows().size(), 1);
    EXPECT_EQ(MainForm->ArchiveWindows().front()->windowTitle(), archives[1]);
    EXPECT_EQ(RecentArchives().front(), archives[1]);

    // One that is gone is told and dropped, and no window opens for it.
    QFile::remove(archives[8]);
    QString told;
    AnswerBox({}, &told);
    RecentLine(3)->trigger();
    EXPECT_TRUE(told.contains(archives[8])) << told.toStdString();
    EXPECT_EQ(MainForm->ArchiveWindows().size(), 1);
    EXPECT_FALSE(RecentArchives().contains(archives[8]));
    EXPECT_EQ(RecentLines().size(), 7);
}

// Each bookmark's applications and their counts, by the bookmark's address; the type of the
// file under the key "mime".
QMap<QString, QMap<QString, QString>> Bookmarks(const QString& file) {
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&in);
    QMap<QString, QMap<QString, QString>> bookmarks;
    QString href;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"bookmark") href = xml.attributes().value("href").toString();
        if (xml.name() == u"application")
            bookmarks[href][xml.attributes().value("name").toString()] = xml.attributes().value("count").toString();
        if (xml.name() == u"mime-type") bookmarks[href]["mime"] = xml.attributes().value("type").toString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return bookmarks;
}

TEST_F(SettingsTest, OpeningRecordsTheArchiveInTheDesktopsRecentlyUsedFiles) {
    const QString known = MakeArchive(dir_.filePath("known archive.zip"));
    const QString fresh = MakeArchive(dir_.filePath("fresh.zip"));
    const QString knownUri = QUrl::fromLocalFile(known).toString(QUrl::FullyEncoded);
    const QString freshUri = QUrl::fromLocalFile(fresh).toString(QUrl::FullyEncoded);
    const QString list =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/recently-used.xbel";
    QDir().mkpath(QFileInfo(list).path());
    // What a file manager left: another file, and the archive opened once with it.
    QFile out(list);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///elsewhere/notes.txt" added="2026-01-02T03:04:05Z" modified="2026-01-02T03:04:05Z" visited="2026-01-02T03:04:05Z">
    <info><metadata owner="http://freedesktop.org">
      <mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="Files" exec="'files %u'" modified="2026-01-02T03:04:05Z" count="3"/></bookmark:applications>
    </metadata></info>
  </bookmark>
  <bookmark href="%1" added="2026-01-02T03:04:05Z" modified="2026-01-02T03:04:05Z" visited="2026-01-02T03:04:05Z">
    <info><metadata owner="http://freedesktop.org">
      <mime:mime-type type="application/zip"/>
      <bookmark:applications><bookmark:application name="Files" exec="'files %u'" modified="2026-01-02T03:04:05Z" count="1"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
)").arg(knownUri).toUtf8());
    out.close();

    OpenArchives({known, fresh, known});
    using Apps = QMap<QString, QString>;
    const QMap<QString, Apps> expected{
        {"file:///elsewhere/notes.txt", Apps{{"mime", "text/plain"}, {"Files", "3"}}},
        {knownUri, Apps{{"mime", "application/zip"}, {"Files", "1"}, {"Arcwell", "2"}}},
        {freshUri, Apps{{"mime", "application/zip"}, {"Arcwell", "1"}}},
    };
    EXPECT_EQ(Bookmarks(list), expected);
    EXPECT_TRUE(knownUri.contains("known%20archive.zip"));
    const QString text = [&] {
        QFile in(list);
        in.open(QIODevice::ReadOnly);
        return QString::fromUtf8(in.readAll());
    }();
    EXPECT_TRUE(text.contains(R"(added="2026-01-02T03:04:05Z")")) << "the first use's time stays";
}

}  // namespace
