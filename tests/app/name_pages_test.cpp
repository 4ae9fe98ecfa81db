// The name encoding picked for an archive outlives the run: it is kept in the settings file of
// the config folder, by the archive's absolute path, for the newest choices only. Archives of
// tests/xtrclib/names.py (names in a code page, unflagged) in real archive windows.
#include "Childwin.h"
#include "NamePages.h"
#include "RowPath.h"
#include "Tablist.h"

#include <QDir>
#include <QMenu>

#include "support/files.h"
#include "support/qt_temp_dir.h"
#include "support/run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class NamePagesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        testsupport::Output({ARCWELL_PYTHON, ARCWELL_SOURCE_DIR "/tests/xtrclib/names.py", folder.path().toStdString()});
        names = testsupport::Lines(testsupport::ReadFile(folder.filePath("CP932.txt").toStdString()));
        UseConfigFolder("config");
    }

    // The settings of the run are those of config folder name (below the test's folder).
    void UseConfigFolder(const QString& name) {
        const QString config = folder.filePath(name);
        QDir().mkpath(config);
        setenv("XDG_CONFIG_HOME", config.toUtf8().constData(), 1);
    }

    // A window made afresh for archive, as the frame makes one when the archive is opened.
    std::unique_ptr<TMDIChild> OpenWindow(const QString& archive) {
        auto window = std::make_unique<TMDIChild>();
        window->setWindowTitle(archive);
        window->RefreshDirectory();
        return window;
    }

    static std::vector<std::string> Rows(const TMDIChild& window) {
        std::vector<std::string> rows;
        for (std::int32_t i = 0; i < window.TabList1()->Count(); ++i) rows.push_back(RowPath(*window.TabList1(), i));
        return rows;
    }

    static void Pick(TMDIChild& window, const QString& page) {
        for (QAction* item : window.findChild<QMenu*>("NameEncoding1")->actions())
            if (item->text().startsWith(page)) return item->trigger();
        FAIL() << "no item " << page.toStdString();
    }

    testsupport::QtTempDir folder;
    std::vector<std::string> names;
};

// The Shift-JIS archive reads right by the guess; CP437 picked for it holds in windows made
// later, reached by another path to the same file, from the settings file alone: another config
// folder knows nothing of it. Automatic forgets the choice.
TEST_F(NamePagesTest, APickedPageHoldsForTheArchiveFromTheSettings) {
    const QString archive = folder.filePath("CP932.zip");
    std::unique_ptr<TMDIChild> window = OpenWindow(archive);
    ASSERT_EQ(Rows(*window), names);
    Pick(*window, "CP437");
    const std::vector<std::string> cp437 = Rows(*window);
    ASSERT_EQ(cp437.size(), names.size());
    ASSERT_NE(cp437, names);
    window.reset();

    QDir::setCurrent(folder.path());
    EXPECT_EQ(Rows(*OpenWindow("./CP932.zip")), cp437);
    UseConfigFolder("other config");
    EXPECT_EQ(Rows(*OpenWindow(archive)), names);
    UseConfigFolder("config");
    window = OpenWindow(archive);
    EXPECT_EQ(Rows(*window), cp437);

    Pick(*window, "Automatic");
    EXPECT_EQ(Rows(*window), names);
    EXPECT_EQ(Rows(*OpenWindow(archive)), names);
}

// Past the bound the oldest choice goes; choosing again for an archive makes its choice the
// newest, so it stays.
TEST_F(NamePagesTest, OnlyTheNewestChoicesAreKept) {
    const auto path = [&](int i) { return folder.filePath(QString("a%1.zip").arg(i)).toStdString(); };
    for (int i = 0; i < kNamePagesKept; ++i) KeepNamePage(path(i), "CP437");
    KeepNamePage(path(0), "CP850");
    KeepNamePage(path(kNamePagesKept), "CP866");
    EXPECT_EQ(NamePageOf(path(0)), "CP850");
    EXPECT_EQ(NamePageOf(path(1)), "auto");
    EXPECT_EQ(NamePageOf(path(2)), "CP437");
    EXPECT_EQ(NamePageOf(path(kNamePagesKept)), "CP866");
}

}  // namespace
