// The destination folder and the files pending in it, on real folders: nothing is made
// through a link or outside, an existing file is kept or replaced as asked, and a file never
// committed leaves nothing behind.
#include "Destination.h"
#include "xtrclib.h"

#include "support/files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
using xtrc::Destination;
using xtrc::PendingFile;

// The names in folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    // The directory iterator gives names in no set order, so they are sorted to compare with a
    // written list. Names starting with a dot are listed too, so a leftover temporary file would
    // show.
    std::sort(names.begin(), names.end());
    return names;
}

// A destination opened on root/dest, beside root/outside, with in it a folder "a", a file
// "f" and links "out" (to the outside folder) and "up" (to "..").
struct Tree {
    // Declared first because members are built in this order: the two paths need it, and the
    // destination is destroyed before it.
    TempDir root;
    fs::path dest = root / "dest", outside = root / "outside";
    Destination destination;

    Tree() {
        fs::create_directories(dest / "a");
        fs::create_directories(outside);
        WriteFile(dest / "f", "a file");
        fs::create_directory_symlink(outside, dest / "out");
        // The target is relative to the link's own folder, so "up" leads to root, and "up/outside"
        // would reach the outside folder.
        fs::create_directory_symlink("..", dest / "up");
        // EXPECT and not ASSERT, whose return statement does not compile in a constructor.
        EXPECT_EQ(destination.Open(dest.c_str()), XTRC_OK);
    }

    // The folder parts under the destination, or -1 when refused with code.
    int Folder(const std::vector<std::string>& parts, std::int32_t expected = XTRC_OK) {
        int folder = -1;
        EXPECT_EQ(destination.Folder(parts, parts.size(), folder), expected);
        return expected == XTRC_OK ? folder : -1;
    }
};

TEST(Destination, FoldersAreMadeUnderItAndNeverThroughALinkOrAFile) {
    Tree tree;
    std::vector<std::string> made;
    int folder = -1;
    ASSERT_EQ(tree.destination.Folder({"x", "y", "z"}, 3, folder, &made), XTRC_OK);
    EXPECT_EQ(made, (std::vector<std::string>{"x/", "x/y/", "x/y/z/"}));
    EXPECT_TRUE(fs::is_directory(tree.dest / "x/y/z"));
    // Emptied so that what the list holds next comes from the second call alone: "x" and "x/y"
    // stand already, which leaves only "x/y/w/".
    made.clear();
    ASSERT_EQ(tree.destination.Folder({"x", "y", "w"}, 3, folder, &made), XTRC_OK);
    EXPECT_EQ(made, (std::vector<std::string>{"x/y/w/"})) << "the folders there are not made again";

    struct Refused {
        std::vector<std::string> parts;
        std::int32_t code;
    };
    // A link is refused as the last part as well as on the way, and also when reached by "..":
    // "a/../out" comes back to the destination and then meets "out". A plain file where a folder
    // is needed gives the write error instead.
    for (const Refused& refused : std::vector<Refused>{{{"out"}, XTRC_ERR_LINK_IN_PATH},
                                                       {{"out", "x"}, XTRC_ERR_LINK_IN_PATH},
                                                       {{"up", "outside"}, XTRC_ERR_LINK_IN_PATH},
                                                       {{"a", "..", "out"}, XTRC_ERR_LINK_IN_PATH},
                                                       {{"f"}, XTRC_ERR_WRITE},
                                                       {{"f", "x"}, XTRC_ERR_WRITE}}) {
        SCOPED_TRACE(xtrc::JoinParts(refused.parts, refused.parts.size()));
        tree.Folder(refused.parts, refused.code);
    }
    // Checked after all the refusals: "out/x" would have left an "x" here had the link been
    // followed.
    EXPECT_TRUE(fs::is_empty(tree.outside));
    EXPECT_EQ(Names(tree.root.path()), (std::vector<std::string>{"dest", "outside"}));
    EXPECT_EQ(ReadFile(tree.dest / "f"), "a file");
}

TEST(Destination, ALinksTargetMustStayInsideWithoutPassingALink) {
    Tree tree;
    struct Case {
        std::vector<std::string> at;  // the folder the link is made in
        const char* target;
        bool inside;
    };
    // A target is read from the folder holding the link. From "a", "../f" climbs to the
    // destination and stays inside, while "../../dest/f" is refused for leaving it, though it
    // comes back. The last name may be missing ("a/x"), but a ".." may only follow a real folder:
    // "a/../f" passes, "f/../a" and "missing/../a" do not. So "b/c/../../x" is refused, as "a"
    // holds no "b".
    for (const Case& c : std::vector<Case>{{{}, "a/x", true},
                                           {{}, "./a/../f", true},
                                           {{"a"}, "../f", true},
                                           {{"a"}, "../../dest/f", false},
                                           {{}, "../dest/f", false},
                                           {{}, "/etc/passwd", false},
                                           {{}, "", false},
                                           {{}, "out/x", false},
                                           {{}, "up", false},
                                           {{}, "f/../a", false},
                                           {{}, "missing/../a", false},
                                           {{"a"}, "b/c/../../x", false}}) {
        SCOPED_TRACE(xtrc::JoinParts(c.at, c.at.size()) + " -> " + c.target);
        EXPECT_EQ(tree.destination.LinkStaysInside(c.at, c.at.size(), c.target), c.inside);
    }
}

TEST(Destination, AnExistingFileIsKeptOrReplacedAsAskedAndNeverAFolder) {
    Tree tree;
    const int root = tree.Folder({});
    // Each call below uses the returned file as a temporary, destroyed at the end of its
    // statement. A file whose Commit was refused is thus gone before the next check.
    const auto pending = [&](const std::string& text) {
        auto file = std::make_unique<PendingFile>();
        EXPECT_EQ(file->Create(root, 0640), XTRC_OK);
        EXPECT_EQ(write(file->Descriptor(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
        return file;
    };
    EXPECT_EQ(pending("new")->Commit("f", false), xtrc::Committed::kNameTaken) << "kept";
    EXPECT_EQ(ReadFile(tree.dest / "f"), "a file");
    EXPECT_EQ(pending("newer")->Commit("f", true), xtrc::Committed::kInPlace);
    EXPECT_EQ(ReadFile(tree.dest / "f"), "newer");
    struct stat status {};
    ASSERT_EQ(stat((tree.dest / "f").c_str(), &status), 0);
    // The inner umask(0) returns the old mask and the outer call puts it back, returning 0. The
    // expected mode is therefore the whole 0640 whatever the mask, which ends as it was.
    EXPECT_EQ(status.st_mode & 0777, 0640u & ~static_cast<unsigned>(umask(umask(0))));
    // Asking to replace covers files only: a folder of that name gives kFailed, not kNameTaken.
    EXPECT_EQ(pending("over a folder")->Commit("a", true), xtrc::Committed::kFailed);
    EXPECT_TRUE(fs::is_directory(tree.dest / "a"));
    EXPECT_EQ(pending("fresh")->Commit("g", false), xtrc::Committed::kInPlace);
    EXPECT_EQ(ReadFile(tree.dest / "g"), "fresh");

    PendingFile placed;
    // Place takes the final name at once, without a Commit, and answers 1 when the name is taken.
    EXPECT_EQ(placed.Place(root, "g", 0644), 1) << "never over what is there";
    EXPECT_EQ(ReadFile(tree.dest / "g"), "fresh");

    PendingFile link;
    ASSERT_EQ(link.CreateLink(root, "a"), XTRC_OK);
    EXPECT_EQ(link.Commit("g", false), xtrc::Committed::kNameTaken);
    // The same pending link is committed again: a refusal for a taken name does not use it up.
    EXPECT_EQ(link.Commit("g", true), xtrc::Committed::kInPlace);
    EXPECT_TRUE(fs::is_symlink(tree.dest / "g"));
    EXPECT_EQ(fs::read_symlink(tree.dest / "g"), "a");
    EXPECT_EQ(Names(tree.dest), (std::vector<std::string>{"a", "f", "g", "out", "up"})) << "no temporary left";
}

TEST(Destination, AFileNeverCommittedLeavesNothingBehind) {
    Tree tree;
    const int root = tree.Folder({});
    {
        // Declared in an inner block so that their destructors run before the folder is listed.
        PendingFile unnamed, placed, link;
        ASSERT_EQ(unnamed.Create(root, 0644), XTRC_OK);
        ASSERT_EQ(write(unnamed.Descriptor(), "x", 1), 1);
        ASSERT_EQ(placed.Place(root, "placed", 0644), XTRC_OK);
        // Placed under its final name before any commit, so its absence below shows that the
        // destructor removed it.
        EXPECT_TRUE(fs::exists(tree.dest / "placed"));
        ASSERT_EQ(link.CreateLink(root, "a"), XTRC_OK);
    }
    EXPECT_EQ(Names(tree.dest), (std::vector<std::string>{"a", "f", "out", "up"}));
}

// The temporary files of an extraction killed mid-way go when the destination or a folder in
// it is opened next; those of a process still running stay.
TEST(Destination, TheTemporariesOfAGoneProcessAreRemovedOnOpening) {
    TempDir root;
    const pid_t child = fork();
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // program.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child remains as a zombie and its process number still
    // counts as in use.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string gone = ".arcwell-" + std::to_string(child) + "-3.tmp";
    // The parent of the test program serves as a running process other than this one.
    const std::string running = ".arcwell-" + std::to_string(getppid()) + "-3.tmp";
    for (const fs::path& folder : {root.path(), root / "sub"}) {
        fs::create_directories(folder);
        WriteFile(folder / gone, "left by a killed extraction");
        WriteFile(folder / running, "being written");
        // Has the prefix and suffix but no process number, so it must stay.
        WriteFile(folder / ".arcwell-notes.tmp", "not ours");
    }
    Destination destination;
    ASSERT_EQ(destination.Open(root.str().c_str()), XTRC_OK);
    int folder = -1;
    ASSERT_EQ(destination.Folder({"sub"}, 1, folder), XTRC_OK);
    for (const fs::path& folder : {root.path(), root / "sub"}) {
        SCOPED_TRACE(folder.string());
        EXPECT_FALSE(fs::exists(folder / gone));
        EXPECT_TRUE(fs::exists(folder / running));
        EXPECT_TRUE(fs::exists(folder / ".arcwell-notes.tmp"));
    }
}

}  // namespace
