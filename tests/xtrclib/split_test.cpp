// Split sets read in place: the disks that zip -s writes (NAME.z01 ... NAME.zip) and the pieces
// that 7z -v cuts (NAME.zip.001 ...), made at test time from a tree of files on disk, listed,
// tested and extracted from any of their volumes; a volume taken away; and a set whose disks
// all bear one name, asked for through the host.
#include "xtrclib/support.h"

#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

namespace fs = std::filesystem;
using namespace xtrctest;

namespace {

// The files of the tree, by their path from its top: text that deflates well, and random
// bytes that do not, about 10 MB in all, in a few folders.
std::map<std::string, std::string> MakeTree(const fs::path& top) {
    std::mt19937 random(19);
    const char* words[] = {"volume ", "disk ", "archive ", "entry ", "split ", "set ", "record "};
    std::map<std::string, std::string> files;
    for (int i = 0; i < 30; ++i) {
        const std::string folder = i % 3 == 0 ? "" : i % 3 == 1 ? "docs/" : "data/raw/";
        std::string bytes;
        if (i % 2 == 0) {
            bytes.resize(100000 + random() % 300000);
            for (char& c : bytes) c = static_cast<char>(random());
        } else {
            while (bytes.size() < 150000 + random() % 300000) bytes += words[random() % 7];
        }
        files[folder + "file" + std::to_string(i) + ".dat"] = bytes;
    }
    for (const auto& [path, bytes] : files) {
        fs::create_directories((top / path).parent_path());
        WriteFile(top / path, bytes);
    }
    return files;
}

// The sets, made once: zip -s 1m as zs.z01 ... zs.zip, 7z -v1m as sz.zip.001 ...
class SplitSets : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = ScratchDir() + "/split";
        fs::create_directories(dir_ + "/tree");
        tree_ = MakeTree(dir_ + "/tree");
        Shell("cd '" + dir_ + "/tree' && zip -qr -s 1m ../zs.zip . && 7z a -bd -v1m ../sz.zip . >/dev/null");
    }

    // The set's volumes as they were made, in order.
    static std::vector<std::string> Volumes(const std::string& set) {
        std::vector<std::string> found;
        for (const auto& file : fs::directory_iterator(dir_))
            if (file.path().filename().string().rfind(set + ".", 0) == 0) found.push_back(file.path().filename());
        std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
            // NAME.zip is the last of a numbered set.
            return (a.ends_with(".zip") ? "~" : a) < (b.ends_with(".zip") ? "~" : b);
        });
        return found;
    }

    // A folder holding links to the set's volumes but those left out.
    static std::string CopyOf(const std::string& set, const std::vector<std::string>& left_out) {
        const std::string copy = ScratchDir() + "/copy-" + std::to_string(copies_++);
        fs::create_directories(copy);
        for (const std::string& volume : Volumes(set))
            if (std::find(left_out.begin(), left_out.end(), volume) == left_out.end())
                fs::create_hard_link(dir_ + "/" + volume, copy + "/" + volume);
        return copy;
    }

    // Every file extracted into dest against the tree, byte for byte.
    static void ExpectTree(const std::string& dest) {
        std::size_t seen = 0;
        for (const auto& file : fs::recursive_directory_iterator(dest)) {
            if (!file.is_regular_file()) continue;
            const std::string path = fs::relative(file.path(), dest).string();
            ASSERT_TRUE(tree_.count(path)) << path;
            EXPECT_TRUE(ReadFile(file.path()) == tree_.at(path)) << path;
            ++seen;
        }
        EXPECT_EQ(seen, tree_.size());
    }

    static std::string Reason(const std::string& path, std::int32_t& code) {
        char reason[512];
        code = GETZIPREASON(path.c_str(), reason, sizeof reason);
        return reason;
    }

    static std::string dir_;
    static std::map<std::string, std::string> tree_;
    static int copies_;
};

std::string SplitSets::dir_;
std::map<std::string, std::string> SplitSets::tree_;
int SplitSets::copies_ = 0;

TEST_F(SplitSets, ListTestAndExtractFromAnyVolume) {
    for (const char* set : {"zs", "sz"}) {
        const std::vector<std::string> volumes = Volumes(set);
        ASSERT_GE(volumes.size(), 4u) << set;
        for (const std::string& given : {volumes.front(), volumes[volumes.size() / 2], volumes.back()}) {
            SCOPED_TRACE(given);
            const std::string path = dir_ + "/" + given;
            const Listing listing = List(path);
            ASSERT_EQ(listing.code, XTRC_OK) << xtrc_error_text(listing.code);
            std::map<std::string, std::string> listed;
            for (const Item& item : listing.items)
                if (!item.is_directory) listed[item.Path()] = "";
            std::map<std::string, std::string> expected;
            for (const auto& entry : tree_) expected[entry.first] = "";
            EXPECT_EQ(listed, expected);
            char warnings[1024];
            EXPECT_EQ(GETZIPWARNINGS(path.c_str(), warnings, sizeof warnings), XTRC_OK);
            EXPECT_STREQ(warnings, "");  // the disk fields of a set read whole are no oddity
            EXPECT_EQ(TESTZIPFILES(path.c_str(), nullptr), XTRC_OK);
            const std::string dest = ScratchDir() + "/out-" + given;
            ASSERT_EQ(EXTRACTZIPFILES(path.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
            ExpectTree(dest);
        }
    }
}

// View extracts the entry from the set into a private folder for the desktop to open.
TEST_F(SplitSets, ViewOpensAnEntryOfTheSet) {
    const std::string entry = tree_.rbegin()->first;
    for (const std::string& given : {Volumes("zs")[1], Volumes("sz")[1]}) {
        testsupport::ScriptedHost host;
        EXPECT_EQ(VIEWFILEFROMZIP((dir_ + "/" + given).c_str(), entry.c_str(), 1), 1) << given;
        ASSERT_EQ(host.opened.size(), 1u) << given;
        EXPECT_TRUE(ReadFile(host.opened[0]) == tree_.at(entry)) << given;
    }
}

// An entry large enough to be inflated at once, its data over many volumes.
TEST_F(SplitSets, ALargeEntryAcrossVolumesComesOutWhole) {
    const testsupport::TempDir dir;
    std::string text;
    std::mt19937 random(7);
    while (text.size() < 24 * 1024 * 1024) text += "entry " + std::to_string(random() % 100000) + " ";
    WriteFile(dir / "big.txt", text);
    Shell("cd '" + dir.str() + "' && zip -q -s 1m set.zip big.txt");
    ASSERT_TRUE(fs::exists(dir / "set.z02"));
    const std::string dest = (dir / "out").string();
    ASSERT_EQ(EXTRACTZIPFILES((dir / "set.z01").c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
    EXPECT_TRUE(ReadFile(dest + "/big.txt") == text);
}

TEST_F(SplitSets, AMissingVolumeIsNamed) {
    const std::vector<std::string> zs = Volumes("zs"), sz = Volumes("sz");
    struct Case {
        const char* set;
        std::vector<std::string> left_out;
        std::string given;
        std::string reason;
    };
    const Case cases[] = {
        {"zs", {"zs.z02"}, "zs.zip", "volume zs.z02 is missing"},
        {"zs", {"zs.z02"}, "zs.z01", "volume zs.z02 is missing"},
        {"zs", {"zs.zip"}, "zs.z01", "volume zs.zip is missing"},
        // The last disk alone: its directory calls for disks that are nowhere.
        {"zs", std::vector<std::string>(zs.begin(), zs.end() - 1), "zs.zip", "volume zs.z01 is missing"},
        {"sz", {"sz.zip.002"}, "sz.zip.001", "volume sz.zip.002 is missing"},
        {"sz", {"sz.zip.001"}, "sz.zip.003", "volume sz.zip.001 is missing"},
        // Pieces cut where the others were, the end record with the piece left out.
        {"sz", {sz.back()}, "sz.zip.001", "volume " + sz.back() + " is missing"},
    };
    for (const Case& c : cases) {
        const std::string path = CopyOf(c.set, c.left_out) + "/" + c.given;
        SCOPED_TRACE(path);
        EXPECT_EQ(COUNTFILEINZIP(path.c_str()), 0);
        const Listing listing = List(path);
        EXPECT_EQ(listing.code, XTRC_ERR_MISSING_VOLUME);
        EXPECT_EQ(listing.lines, 0);
        std::int32_t code = -1;
        EXPECT_EQ(Reason(path, code), c.reason);
        EXPECT_EQ(code, XTRC_ERR_MISSING_VOLUME);
        EXPECT_EQ(TESTZIPFILES(path.c_str(), nullptr), XTRC_ERR_MISSING_VOLUME);
    }
}

// A set spanned over removable disks: every disk is NAME.zip on its own medium, so only the
// last stands at the path at first; the host puts each disk asked for in its place.
TEST_F(SplitSets, DisksOfOneNameAreAskedForWithTheJoinTexts) {
    const std::vector<std::string> volumes = Volumes("zs");
    const std::string drive = ScratchDir() + "/drive";
    fs::create_directories(drive);
    const std::string path = drive + "/zs.zip";
    const auto insert = [&](const std::string& volume) {
        fs::copy_file(dir_ + "/" + volume, drive + "/.inserting", fs::copy_options::overwrite_existing);
        fs::rename(drive + "/.inserting", path);
    };
    insert(volumes.back());

    // The host puts the disk that the caption names ("Disk K of N") in place.
    testsupport::ScriptedHost host;
    host.answers = {0};
    HostServices services{};
    struct Context {
        testsupport::ScriptedHost* host;
        std::function<void(int disk)> insert_disk;
    } context{&host, [&](int disk) { insert(volumes[disk - 1]); }};
    services.context = &context;
    services.ask = [](void* c, const char* caption, const char* text, const char* const* buttons, int32_t count) {
        auto* self = static_cast<Context*>(c);
        const int32_t answer = self->host->Ask(caption, text, buttons, count);
        if (answer == 0) self->insert_disk(std::stoi(std::string(caption).substr(5)));
        return answer;
    };
    SetHostServices(&services);
    ASSERT_EQ(UNZIPSETJOINTEXTS("Disk %1 of %2", "Put disk %1 in"), XTRC_OK);
    // The joining messages: JOINED and JOINDONESIZE carry a size in lParam, the others a text.
    std::vector<std::pair<UINT, WPARAM>> joined;
    std::vector<std::string> done_names;
    const HWND window = AllocateHWnd([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_UNZIP_JOINED) joined.emplace_back(message, wParam);
        if (message == WM_UNZIP_JOINDONENAME) done_names.push_back(reinterpret_cast<const char*>(lParam));
        return 0;
    });
    UNZIPSETRECEIVINGWINDOW(window);

    // The disks are asked for at each call that reads the directory.
    const Listing listing = List(path);
    ASSERT_EQ(listing.code, XTRC_OK) << xtrc_error_text(listing.code);
    EXPECT_GE(listing.items.size(), tree_.size());
    const std::size_t disks = volumes.size();
    std::vector<std::string> captions, texts;
    for (std::size_t disk = 1; disk <= disks; ++disk) {  // the last one back at the end
        captions.push_back("Disk " + std::to_string(disk) + " of " + std::to_string(disks));
        texts.push_back("Put disk " + std::to_string(disk) + " in");
    }
    ASSERT_GE(host.captions.size(), disks);
    EXPECT_EQ(std::vector<std::string>(host.captions.begin(), host.captions.begin() + disks), captions);
    EXPECT_EQ(std::vector<std::string>(host.questions.begin(), host.questions.begin() + disks), texts);
    EXPECT_EQ(host.buttons.front(), (std::vector<std::string>{"OK", "Cancel"}));
    ASSERT_GE(joined.size(), disks - 1);
    for (std::size_t i = 0; i < disks - 1; ++i) EXPECT_EQ(joined[i].second, i + 1);
    ASSERT_FALSE(done_names.empty());
    EXPECT_EQ(done_names[0], path);

    // So does an extraction, with the last disk back in place.
    const std::string dest = ScratchDir() + "/out-spanned";
    EXPECT_EQ(EXTRACTZIPFILES(path.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
    ExpectTree(dest);

    // Cancel: the first disk is missing.
    host.questions.clear();
    host.answers = {1};
    host.captions.clear();
    std::int32_t code = -1;
    EXPECT_EQ(Reason(path, code), "volume zs.z01 is missing");
    EXPECT_EQ(code, XTRC_ERR_MISSING_VOLUME);
    EXPECT_EQ(host.captions.size(), 1u);

    UNZIPSETRECEIVINGWINDOW(0);
    DeallocateHWnd(window);
    UNZIPSETJOINTEXTS(nullptr, nullptr);
    SetHostServices(nullptr);
}

}  // namespace
