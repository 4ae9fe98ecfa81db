// The QApplication of a widget test program: made before the first test and destroyed after
// the last, while Qt's own globals still exist. Linked into every program that drives widgets.
// The program keeps its settings, its recently used files and its frame's socket in a folder
// of its own, so that no test reads or changes the user's, nor another test's.
#include "support/scratch.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string& home = testsupport::ScratchDir();
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const std::string path = home + "/" + folder;
            std::filesystem::create_directories(path);
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
            setenv(folder, path.c_str(), 1);
        }
        static int argc = 1;
        static char name[] = "arcwell_widget_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
