// TUnZip20 over the linked XTRCLIB, on archives that Python's zipfile writes at test time.
#include "UnZip20.h"

#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes the archive: entries in this order, all dated 2024-01-02 03:04:06.
//   top.txt     12 bytes, deflated
//   dir/        a directory entry
//   dir/big.txt 20000 bytes of one letter, deflated
//   dir/raw.bin 100 bytes, stored
const char* kMakeArchive = R"(
import sys, zipfile
when = (2024, 1, 2, 3, 4, 6)
with zipfile.ZipFile(sys.argv[1], "w") as z:
    def add(name, data, method):
        info = zipfile.ZipInfo(name, when)
        info.compress_type = method
        z.writestr(info, data)
    add("top.txt", b"hello world\n", zipfile.ZIP_DEFLATED)
    add("dir/", b"", zipfile.ZIP_STORED)
    add("dir/big.txt", b"a" * 20000, zipfile.ZIP_DEFLATED)
    add("dir/raw.bin", bytes(range(100)), zipfile.ZIP_STORED)
)";

// One archive serves the whole suite, so a test must leave a.zip as it found it and put its own
// output in a folder of its own. A test that adds a file to folder_ needs a name no other test
// relies on: missing.zip has to stay absent, since one test activates it to see the failure.
class UnZip20Linked : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The folder has to exist before Archive's path is
    // formed, and the script receives that path as sys.argv[1].
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testsupport::TempDir>();
        testsupport::Output({ARCWELL_PYTHON, "-c", kMakeArchive, (*folder_ / "a.zip").string()});
    }
    // Releasing the folder here destroys it while the test program is still running, not during
    // static destruction at exit.
    static void TearDownTestSuite() { folder_.reset(); }
    // Dereferences folder_, so it may be called only between SetUpTestSuite and TearDownTestSuite.
    static std::string Archive() { return (*folder_ / "a.zip").string(); }

    static std::unique_ptr<testsupport::TempDir> folder_;
};

std::unique_ptr<testsupport::TempDir> UnZip20Linked::folder_;

// Directory keeps its trailing slash, so plain joining gives back the path in the archive: "dir/"
// + "big.txt", or "dir/" + "" for the directory entry. Call it only while the component is active:
// FilesInZip keeps its count after deactivation although the list is empty. A failed GetItem
// leaves item alone, so the path before it would be pushed twice.
std::vector<std::string> Paths(TUnZip20& unzip) {
    std::vector<std::string> paths;
    TZipItem item;
    for (std::int32_t i = 0; i < unzip.FilesInZip(); ++i) {
        EXPECT_TRUE(unzip.GetItem(i, item)) << i;
        paths.push_back(item.Directory + item.Name);
    }
    return paths;
}

TEST_F(UnZip20Linked, ActivationLoadsTheDirectoryAndGetItemReadsEachEntry) {
    TUnZip20 unzip;
    unzip.SetFileName(Archive());
    unzip.SetActive(true);
    ASSERT_TRUE(unzip.Active()) << xtrc_error_text(unzip.LastResult());
    ASSERT_EQ(unzip.FilesInZip(), 4);

    // The rows follow the order in which the script adds the entries, because the component starts
    // with zsNone. The last column tells whether a high Rate is expected, not whether the entry is
    // deflated. top.txt is deflated, yet twelve 8-bit literals, a 3-bit header and a 7-bit end
    // mark take 14 bytes, more than the 12 they replace, so its rate is 0. The 20000 equal letters
    // of big.txt shrink to a small fraction and pass 90.
    struct Expected {
        const char* name;
        const char* directory;
        bool isDirectory;
        std::int64_t size;
        bool compressed;
    } expected[] = {
        {"top.txt", "", false, 12, false},
        {"", "dir/", true, 0, false},
        {"big.txt", "dir/", false, 20000, true},
        {"raw.bin", "dir/", false, 100, false},
    };
    // Declared outside the loop because the checks after it need the last entry's values still in
    // place.
    TZipItem item;
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(unzip.GetItem(i, item));
        EXPECT_EQ(item.Name, expected[i].name);
        EXPECT_EQ(item.Directory, expected[i].directory);
        EXPECT_EQ(item.IsDirectory, expected[i].isDirectory);
        EXPECT_FALSE(item.Extra);
        // Stamp runs seconds, year, month, day, hour, minute. The script uses an even second
        // because a zip entry's DOS time counts seconds in steps of two, so an odd one would not
        // come back.
        EXPECT_EQ(std::vector<std::int16_t>(item.Stamp, item.Stamp + 6),
                  (std::vector<std::int16_t>{6, 2024, 1, 2, 3, 4}));
        EXPECT_EQ(item.Size, expected[i].size);
        if (expected[i].compressed) {
            EXPECT_GT(item.Rate, 90);
        } else {
            EXPECT_EQ(item.Rate, 0);
        }
    }

    // With four entries the valid indexes are 0 to 3, so 4 and -1 are the nearest misses on each
    // side. Both must fail and leave raw.bin's name in item.
    TZipItem kept = item;
    EXPECT_FALSE(unzip.GetItem(4, item));
    EXPECT_FALSE(unzip.GetItem(-1, item));
    EXPECT_EQ(item.Name, kept.Name);
}

TEST_F(UnZip20Linked, SortModeReordersTheLoadedDirectory) {
    TUnZip20 unzip;
    unzip.SetFileName(Archive());
    unzip.SetActive(true);
    ASSERT_TRUE(unzip.Active());
    // The sizes are 0 for dir/, 12 for top.txt, 100 for raw.bin and 20000 for big.txt, which gives
    // the ascending order expected below.
    unzip.SetSortMode(zsSize);  // ties keep the archive's order
    EXPECT_EQ(Paths(unzip), (std::vector<std::string>{"dir/", "top.txt", "dir/raw.bin", "dir/big.txt"}));
    // Going back to zsNone restores the archive's own order without a new activation, so the
    // earlier sort must not have lost it.
    unzip.SetSortMode(zsNone);
    EXPECT_EQ(Paths(unzip), (std::vector<std::string>{"top.txt", "dir/", "dir/big.txt", "dir/raw.bin"}));
}

TEST_F(UnZip20Linked, DeactivationEmptiesTheListAndReactivationReadsTheNewName) {
    TUnZip20 unzip;
    unzip.SetFileName(Archive());
    unzip.SetActive(true);
    ASSERT_TRUE(unzip.Active());
    unzip.SetActive(false);
    // The window is asked directly because FilesInZip cannot show that the list was emptied: it
    // still reports the 4 of the last activation.
    EXPECT_EQ(FindListWindow(unzip.HiddenList())->Count(), 0);
    EXPECT_EQ(unzip.FilesInZip(), 4);

    // The component is inactive here, which matters: setting Active to true on an active component
    // does nothing, and the new name would not be read.
    unzip.SetFileName((*folder_ / "missing.zip").string());
    unzip.SetActive(true);
    EXPECT_FALSE(unzip.Active());
    EXPECT_EQ(unzip.LastResult(), XTRC_ERR_NOT_FOUND);
    EXPECT_EQ(unzip.LastReason(), "no such file");
    // The count comes from this attempt and replaces the 4 kept since the earlier activation.
    EXPECT_EQ(unzip.FilesInZip(), 0);
    TZipItem item;
    EXPECT_FALSE(unzip.GetItem(0, item));
}

// Two components, each extracting from its own archive in turn: each call's notifications
// reach the component that made it, whichever registered last.
TEST_F(UnZip20Linked, EachExtractionReportsToTheComponentThatMadeIt) {
    // Written beside the shared a.zip under a name that the other tests do not use.
    const std::string other = (*folder_ / "other.zip").string();
    testsupport::Output({ARCWELL_PYTHON, "-c",
                         "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z: z.writestr('b.txt', 'b')",
                         other});
    testsupport::TempDir dest;
    TUnZip20 first, second;
    std::vector<std::string> firstOpened, secondOpened;
    first.OnOpenFile = [&](TUnZip20&, std::string name, bool) { firstOpened.push_back(name); };
    second.OnOpenFile = [&](TUnZip20&, std::string name, bool) { secondOpened.push_back(name); };
    first.SetFileName(Archive());
    second.SetFileName(other);
    // top.txt is extracted twice into the same folder. Under the default umQuery the second run
    // would find the file there and ask, while umTrue replaces it without a question.
    for (TUnZip20* unzip : {&first, &second}) {
        unzip->SetDestDir(dest.str());
        unzip->SetOverwriteMode(umTrue);
    }
    // One list serves both components because SetFilesToExtract copies it, so clearing it leaves
    // the first component's names intact.
    TStringList names;
    names.Add("top.txt");
    first.SetFilesToExtract(names);
    names.Clear();
    names.Add("b.txt");
    second.SetFilesToExtract(names);
    EXPECT_EQ(first.Extract(), XTRC_OK);
    EXPECT_EQ(second.Extract(), XTRC_OK);
    // By now the second component has made the latest call. This run reaches the first one's
    // handler only if Extract registers its own window again before calling the library.
    EXPECT_EQ(first.Extract(), XTRC_OK);
    EXPECT_EQ(firstOpened, (std::vector<std::string>{"top.txt", "top.txt"}));
    EXPECT_EQ(secondOpened, (std::vector<std::string>{"b.txt"}));
}

// umQuery, three names whose files exist, and "Yes to all" answered at the first question:
// asked once, and all three replaced.
TEST_F(UnZip20Linked, YesToAllAtTheFirstQuestionReplacesTheRestWithoutAsking) {
    testsupport::TempDir dest;
    const std::vector<std::string> files = {"top.txt", "dir/big.txt", "dir/raw.bin"};
    // The parent folder has to exist before the two files under dir/ can be written.
    fs::create_directories(dest / "dir");
    // The text differs from the archive's content, so the reads at the end can tell a replaced
    // file from one that was skipped.
    for (const std::string& file : files) testsupport::WriteFile(dest / file, "mine");
    testsupport::ScriptedHost host;
    // The answer is an index counted from 0, so 2 picks "Yes to all".
    host.answers = {2};  // Yes, No, Yes to all, No to all
    TUnZip20 unzip;
    unzip.SetFileName(Archive());
    unzip.SetDestDir(dest.str());
    unzip.SetWithPaths(true);
    TStringList names;
    for (const std::string& file : files) names.Add(file);
    unzip.SetFilesToExtract(names);
    std::vector<bool> closed;
    unzip.OnCloseFile = [&](TUnZip20&, std::string, bool ok) { closed.push_back(ok); };
    EXPECT_EQ(unzip.Extract(), XTRC_OK);
    // A second question would mean that the answer was not carried to the names after top.txt.
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].find("top.txt"), std::string::npos);
    EXPECT_EQ(closed, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(testsupport::ReadFile(dest / "top.txt"), "hello world\n");
    EXPECT_EQ(testsupport::ReadFile(dest / "dir/big.txt"), std::string(20000, 'a'));
    // The answer holds for one Extract call. The property keeps the caller's choice, so a later
    // call would start by asking again.
    EXPECT_EQ(unzip.OverwriteMode(), umQuery);
}

// A handler's error during a real extraction: the file being written is not left behind,
// and the error reaches the caller.
TEST_F(UnZip20Linked, AHandlersErrorLeavesNoHalfFile) {
    testsupport::TempDir dest;
    TUnZip20 unzip;
    unzip.SetFileName(Archive());
    unzip.SetDestDir(dest.str());
    TStringList names;
    // WithPaths is false by default, so the file would go straight into dest without a dir folder.
    // That is why the check at the end can demand an entirely empty folder.
    names.Add("dir/big.txt");
    unzip.SetFilesToExtract(names);
    // Expanding is raised while the entry is being written, so the error arrives when part of the
    // output may already exist.
    unzip.OnExpanding = [](TUnZip20&, std::string, std::int16_t) { throw std::runtime_error("stop"); };
    EXPECT_THROW(unzip.Extract(), std::runtime_error);
    EXPECT_TRUE(fs::is_empty(dest.path()));
}

}  // namespace

// The library's record holds 255 bytes of name and 4095 of directory; an item holds both whole.
// ExtractAll takes every entry whatever FilesToExtract holds; Warnings and ReadReason give
// the library's words for an archive that reads oddly and for one that does not read.
TEST_F(UnZip20Linked, ExtractAllAndWhatTheLibrarySaysOfTheArchive) {
    testsupport::TempDir dest;
    TUnZip20 unzip;
    unzip.SetFileName(Archive());
    unzip.SetDestDir(dest.str());
    // Without paths the files land side by side in dest, and the dir/ entry must not create a
    // folder either.
    unzip.SetWithPaths(false);
    TStringList one;
    // A single name is set so that big.txt and raw.bin can appear only if ExtractAll ignores the
    // list.
    one.Add("top.txt");
    unzip.SetFilesToExtract(one);
    EXPECT_EQ(unzip.ExtractAll(), XTRC_OK);
    EXPECT_EQ(testsupport::ReadFile(dest / "top.txt"), "hello world\n");
    EXPECT_EQ(testsupport::ReadFile(dest / "big.txt"), std::string(20000, 'a'));
    EXPECT_TRUE(fs::exists(dest / "raw.bin"));
    EXPECT_FALSE(fs::exists(dest / "dir"));

    // The old text shows that a successful read clears the string and does not merely leave it
    // alone.
    std::string reason = "left over";
    EXPECT_EQ(unzip.ReadReason(reason), XTRC_OK);
    EXPECT_EQ(reason, "");
    EXPECT_EQ(unzip.Warnings(), "");

    const std::string bytes = testsupport::ReadFile(Archive());
    // A zip is found from its end, so bytes in front do not stop it from being read. They do shift
    // each entry by 204 from its recorded offset, which is the oddity the warning reports.
    testsupport::WriteFile(dest / "stub.zip", std::string(204, 's') + bytes);
    unzip.SetFileName((dest / "stub.zip").string());
    const std::string warnings = unzip.Warnings();
    EXPECT_NE(warnings.find("204 bytes of other data stand before the archive"), std::string::npos) << warnings;
    EXPECT_TRUE(warnings.ends_with("\n"));

    // The end of central directory record is 22 bytes when the archive has no comment. Cutting 30
    // removes it whole, along with the last 8 bytes of the directory before it.
    testsupport::WriteFile(dest / "cut.zip", bytes.substr(0, bytes.size() - 30));
    unzip.SetFileName((dest / "cut.zip").string());
    EXPECT_EQ(unzip.ReadReason(reason), XTRC_ERR_DAMAGED);
    EXPECT_NE(reason.find("end of central directory"), std::string::npos) << reason;
    // With no file name the two calls differ: ReadReason returns an error code, while Warnings has
    // no code to give and answers with an empty text.
    unzip.SetFileName("");
    EXPECT_EQ(unzip.ReadReason(reason), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(unzip.Warnings(), "");
}

TEST(UnZip20LongPaths, AnItemHoldsAPathLongerThanTheLibrarysRecord) {
    testsupport::TempDir folder;
    const std::string archive = (folder / "long.zip").string();
    // The directory is 5001 bytes and the name 304, past the record's 4095 and 255. Together they
    // make 5305, well within the 65535 that a zip's 16-bit name length allows.
    const std::string directory = std::string(5000, 'd') + "/";
    const std::string name = std::string(300, 'n') + ".txt";
    // The file goes in first and the directory second, so they are entries 0 and 1 below. The long
    // texts travel as arguments, which keeps them out of the script.
    testsupport::Output({ARCWELL_PYTHON, "-c",
                         "import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                         "    z.writestr(sys.argv[2] + sys.argv[3], b'x')\n"
                         "    z.writestr(sys.argv[2], b'')\n",
                         archive, directory, name});
    TUnZip20 unzip;
    unzip.SetFileName(archive);
    unzip.SetActive(true);
    ASSERT_TRUE(unzip.Active()) << unzip.LastReason();
    TZipItem item;
    ASSERT_TRUE(unzip.GetItem(0, item));
    EXPECT_EQ(item.Directory, directory);
    EXPECT_EQ(item.Name, name);
    ASSERT_TRUE(unzip.GetItem(1, item));
    EXPECT_TRUE(item.IsDirectory);
    EXPECT_EQ(item.Directory, directory);
    EXPECT_EQ(item.Name, "");
    // GetPath returns directory and name joined. The old text proves that the string is replaced,
    // not appended to.
    std::string path = "left over";
    ASSERT_TRUE(unzip.GetPath(0, path));
    EXPECT_EQ(path, directory + name);
    ASSERT_TRUE(unzip.GetPath(1, path));
    EXPECT_EQ(path, directory);
    EXPECT_FALSE(unzip.GetPath(2, path));
}

namespace {

// A set spanned over removable disks whose volumes all bear one name: the component's join
// texts ask for each disk, the host puts the one asked for at the path, and the component
// raises its joining events as the library takes the disks in.
TEST(UnZip20Spanned, TheJoinTextsAskForEachDiskAndTheEventsTellOfThem) {
    testsupport::TempDir folder;
    // Random bytes do not compress, so the archive stays near 300000 bytes. At 64k a volume, 65536
    // bytes, that needs five volumes: four full ones and a remainder.
    testsupport::Output({ARCWELL_PYTHON, "-c", "import os, sys; open(sys.argv[1], 'wb').write(os.urandom(300000))",
                         (folder / "noise.bin").string()});
    testsupport::Shell("cd '" + folder.str() + "' && zip -q -s 64k set.zip noise.bin");
    std::vector<std::string> volumes;
    // Collects set.z01, set.z02 and so on up to the first gap. The single digit after "z0" limits
    // this to nine such volumes, which the size above stays under.
    for (int disk = 1; fs::exists(folder / ("set.z0" + std::to_string(disk))); ++disk)
        volumes.push_back((folder / ("set.z0" + std::to_string(disk))).string());
    // The closing volume is the one named set.zip, so it goes last and volumes[disk - 1] is the
    // file for each disk number.
    volumes.push_back((folder / "set.zip").string());
    ASSERT_GE(volumes.size(), 3u);
    fs::create_directories(folder / "drive");
    const std::string path = (folder / "drive" / "set.zip").string();
    // The copy is made under another name and then renamed over the path, so the library never
    // opens a half-copied volume. Disk numbers start at 1, the vector at 0.
    const auto insert = [&](std::size_t disk) {
        fs::copy_file(volumes[disk - 1], path + ".in", fs::copy_options::overwrite_existing);
        fs::rename(path + ".in", path);
    };
    // The last disk goes in first because the central directory, from which reading starts, is at
    // the end of the set.
    insert(volumes.size());

    // The ask callback is a plain function pointer and cannot capture, so what it needs travels in
    // this struct through the context pointer.
    struct Host {
        std::vector<std::string> captions, texts;
        std::function<void(std::size_t)> insert;
    } host{{}, {}, insert};
    HostServices services{};
    services.context = &host;
    services.ask = [](void* c, const char* caption, const char* text, const char* const*, int32_t) -> int32_t {
        auto* self = static_cast<Host*>(c);
        self->captions.push_back(caption);
        self->texts.push_back(text);
        // Takes the disk number from the caption built from JoinTitle. For "Disque 2 sur 5" the
        // text after "Disque " is "2 sur 5", and stoi stops at the space and gives 2. Changing the
        // title below means changing this prefix too.
        self->insert(static_cast<std::size_t>(std::stoi(std::string(caption).substr(std::string("Disque ").size()))));
        return 0;
    };
    SetHostServices(&services);

    TUnZip20 unzip;
    unzip.SetFileName(path);
    unzip.SetJoinTitle("Disque %1 sur %2");
    unzip.SetJoinMessage("Ins\xC3\xA9rez la disquette %1");
    std::vector<std::int16_t> parts;
    std::vector<std::string> done;
    unzip.OnJoined = [&](TUnZip20&, std::int16_t part, std::int32_t size) {
        parts.push_back(part);
        EXPECT_GT(size, 0);
    };
    unzip.OnJoinDoneName = [&](TUnZip20&, std::string name) { done.push_back(name); };
    unzip.SetActive(true);
    // Cleared before the first ASSERT, which may leave the test early: services and host are
    // locals, and the registered pointer must not outlive them.
    SetHostServices(nullptr);
    ASSERT_TRUE(unzip.Active()) << xtrc_error_text(unzip.LastResult()) << " " << unzip.LastReason();
    EXPECT_EQ(Paths(unzip), std::vector<std::string>{"noise.bin"});
    const std::string disks = std::to_string(volumes.size());
    ASSERT_GE(host.captions.size(), volumes.size());
    EXPECT_EQ(host.captions[0], "Disque 1 sur " + disks);
    EXPECT_EQ(host.texts[0], "Ins\xC3\xA9rez la disquette 1");
    // The set began with its last disk in place. After disks 1 to n-1 have been asked for, the
    // last is requested again, so its caption stands at index n-1.
    EXPECT_EQ(host.captions[volumes.size() - 1], "Disque " + disks + " sur " + disks);  // the last one back
    ASSERT_GE(parts.size(), volumes.size() - 1);
    // Parts are numbered from 1 in the order the disks are taken in. The last disk is left out of
    // the check, as is any event after the first n-1.
    for (std::size_t i = 0; i + 1 < volumes.size(); ++i) EXPECT_EQ(parts[i], static_cast<std::int16_t>(i + 1));
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done[0], path);
}

// CodePage reaches the library for every call: a CP866 archive (tests/xtrclib/names.py) lists
// and extracts in the page chosen, back in the guess with "auto", and a page the library
// does not know fails the activation and the extraction alike. Every page the component
// offers is one the library takes.
TEST(UnZip20CodePage, ThePageChosenReadsTheNamesOfEveryCall) {
    testsupport::TempDir folder;
    testsupport::Output({ARCWELL_PYTHON, ARCWELL_SOURCE_DIR "/tests/xtrclib/names.py", folder.str()});
    const std::string archive = (folder / "CP866.zip").string();
    const std::vector<std::string> names = testsupport::Lines(testsupport::ReadFile(folder / "CP866.txt"));
    TUnZip20 unzip;
    unzip.SetFileName(archive);
    EXPECT_EQ(unzip.CodePage(), "auto");
    // Deactivates first, because activating an active component would keep the list read under the
    // previous page. "(none)" stands for a failed activation or a missing first entry.
    const auto first = [&] {
        unzip.SetActive(false);
        unzip.SetActive(true);
        std::string path;
        return unzip.Active() && unzip.GetPath(0, path) ? path : std::string("(none)");
    };

    // The same bytes read as other letters in CP437, so a match here would mean that the chosen
    // page is ignored.
    unzip.SetCodePage("CP437");
    EXPECT_NE(first(), names[0]);
    unzip.SetCodePage("CP866");
    EXPECT_EQ(first(), names[0]);
    std::string page;
    EXPECT_EQ(unzip.ReadCodePage(page), XTRC_OK);
    EXPECT_EQ(page, "CP866");
    testsupport::TempDir dest;
    unzip.SetDestDir(dest.str());
    unzip.SetWithPaths(true);
    EXPECT_EQ(unzip.ExtractAll(), XTRC_OK);
    EXPECT_TRUE(fs::exists(dest / names[2]));

    unzip.SetCodePage("auto");
    EXPECT_EQ(first(), names[0]);

    // The setter takes the unknown name without complaint. The error appears when a call uses it,
    // in LastResult after activation and as ExtractAll's own result.
    unzip.SetCodePage("CP9999");
    EXPECT_EQ(first(), "(none)");
    EXPECT_EQ(unzip.LastResult(), XTRC_ERR_CODE_PAGE);
    EXPECT_EQ(unzip.ExtractAll(), XTRC_ERR_CODE_PAGE);

    // Each name must come back spelled as it was offered. The first round also shows that a known
    // page works again after the refused one.
    for (const std::string& offered : TUnZip20::CodePages()) {
        unzip.SetCodePage(offered);
        EXPECT_EQ(unzip.ReadCodePage(page), XTRC_OK) << offered;
        EXPECT_EQ(page, offered);
    }
}

}  // namespace
