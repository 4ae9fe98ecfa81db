// TUnZip20 over a recording binding: which library calls happen, with which arguments, and
// what the component keeps; and the notification window's dispatch to events.
#include "support/recording_bindings.h"
#include "UnZip20.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using std::to_string;

using UnZip20Test = RecordingTest;

// Adds count lines to a list window, as a library filling it would.
void AddLines(HWND list, int count) {
    // The same text for each line is enough, since the tests using this helper look only at the
    // number of lines.
    for (int i = 0; i < count; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
}

// Asks the window itself, so a test can compare what the list holds with the count the component
// keeps.
std::int32_t LineCount(HWND list) { return static_cast<std::int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0)); }

TEST_F(UnZip20Test, ConstructionRegistersTheNotificationWindowAndNothingElse) {
    TUnZip20 unzip(RecordingUnZipBinding());
    // Take returns the calls recorded so far and empties the record, so this compares everything
    // the constructor did. A further library call during construction would fail here.
    EXPECT_EQ(Take(), Calls{"UNZIPSETRECEIVINGWINDOW(" + to_string(unzip.NotifyWindow()) + ")"});
    EXPECT_TRUE(IsWindow(unzip.NotifyWindow()));
    ASSERT_NE(FindListWindow(unzip.HiddenList()), nullptr);
    EXPECT_EQ(LineCount(unzip.HiddenList()), 0);

    EXPECT_EQ(unzip.FilesInZip(), 0);
    EXPECT_FALSE(unzip.Active());
    EXPECT_FALSE(unzip.WithPaths());
    EXPECT_FALSE(unzip.JoinDiskettePause());
    EXPECT_TRUE(unzip.BackgroundMode());
    EXPECT_TRUE(unzip.AskForPassword());
    EXPECT_EQ(unzip.Language(), lgEnglish);
    EXPECT_EQ(unzip.OverwriteMode(), umQuery);
    EXPECT_EQ(unzip.SortMode(), zsNone);
    EXPECT_EQ(unzip.FilesToExtract().Count(), 0);
    for (const std::string& text : {unzip.FileName(), unzip.Password(), unzip.Comment(), unzip.DestDir()})
        EXPECT_EQ(text, "");
    // %1 and %2 are the places filled in when a disk is asked for, so the defaults hold the
    // patterns and not finished texts.
    EXPECT_EQ(unzip.JoinTitle(), "Disk %1/%2");
    EXPECT_EQ(unzip.JoinMessage(), "Insert Diskette %1");
    // An event converts to true once a handler is assigned, so the expression is false only if
    // each one listed is empty.
    EXPECT_FALSE(unzip.OnOpenFile || unzip.OnExpanding || unzip.OnCloseFile || unzip.OnNewPassword ||
                 unzip.OnTest || unzip.OnJoining || unzip.OnJoined || unzip.OnJoinDoneSize ||
                 unzip.OnJoinDoneName);
}

TEST_F(UnZip20Test, DestructionDestroysBothWindowsAndCallsNothing) {
    // The handles are copied out because the component that owned them is gone by the time they
    // are checked.
    HWND notify, list;
    {
        TUnZip20 unzip(RecordingUnZipBinding());
        notify = unzip.NotifyWindow();
        list = unzip.HiddenList();
        // Drops the constructor's registration, leaving the destructor as the only possible source
        // of the calls checked below.
        Take();
    }
    EXPECT_FALSE(IsWindow(notify));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(calls(), Calls{});
}

// The count that holds is the filled list's: the archive may change between the two calls.
TEST_F(UnZip20Test, ActivationCountsThenListsWithTheSortAndBackgroundModes) {
    TUnZip20 unzip(RecordingUnZipBinding());
    unzip.SetFileName("/archives/a.zip");
    unzip.SetSortMode(zsDate);
    unzip.SetBackgroundMode(false);
    // Setting the sort and background modes made library calls of their own. They are dropped so
    // that the next Take shows the activation alone.
    Take();
    // The count and the filled list disagree on purpose: FilesInZip must end at 6, the lines
    // present, and not at 70000.
    TheRecorder().count = 70000;
    TheRecorder().fillList = [](HWND list) { AddLines(list, 6); };
    unzip.SetActive(true);
    const std::string list = to_string(unzip.HiddenList());
    // The order matters, counting before listing. In the second call 3 is zsDate and the closing 0
    // is the background mode switched off above.
    EXPECT_EQ(Take(), (Calls{"COUNTFILEINZIP(\"/archives/a.zip\")",
                             "GETZLIST(\"/archives/a.zip\"," + list + ",0,3,0)"}));
    EXPECT_TRUE(unzip.Active());
    EXPECT_EQ(unzip.FilesInZip(), 6);
    EXPECT_EQ(unzip.LastResult(), XTRC_OK);

    // Active again, even for another archive: nothing happens until it is deactivated.
    unzip.SetFileName("/archives/b.zip");
    // The stored name has changed, but the component is still active, so the setter returns
    // without touching the library and the list stays that of a.zip.
    unzip.SetActive(true);
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(UnZip20Test, AnEmptyFileNameReachesTheLibraryAsNull) {
    TUnZip20 unzip(RecordingUnZipBinding());
    Take();
    unzip.SetActive(true);
    // The library sees a null pointer here and not a pointer to an empty string. The 6 and the 1
    // are the defaults, zsNone and background mode on.
    EXPECT_EQ(Take(), (Calls{"COUNTFILEINZIP(null)", "GETZLIST(null," + to_string(unzip.HiddenList()) + ",0,6,1)"}));
}

TEST_F(UnZip20Test, AFailedActivationKeepsTheCountAndTheListAndTellsTheCode) {
    TUnZip20 unzip(RecordingUnZipBinding());
    unzip.SetFileName("bad.zip");
    // The count succeeds with 3, then the listing adds two lines and fails. The different numbers
    // show where each value comes from: FilesInZip keeps the 3, while the window still holds the 2
    // lines, because a failure neither recounts nor clears.
    TheRecorder().count = 3;
    TheRecorder().zlist = XTRC_ERR_DAMAGED;
    TheRecorder().fillList = [](HWND list) { AddLines(list, 2); };
    unzip.SetActive(true);
    EXPECT_FALSE(unzip.Active());
    EXPECT_EQ(unzip.FilesInZip(), 3);
    EXPECT_EQ(unzip.LastResult(), XTRC_ERR_DAMAGED);
    EXPECT_EQ(LineCount(unzip.HiddenList()), 2);

    // Still inactive, so setting Active tries again.
    Take();
    // Two calls mean that both the count and the listing are made again; the failed attempt leaves
    // nothing behind that would block a retry.
    unzip.SetActive(true);
    EXPECT_EQ(calls().size(), 2u);
}

TEST_F(UnZip20Test, DeactivationEmptiesTheListWithoutACallAndKeepsTheCount) {
    TUnZip20 unzip(RecordingUnZipBinding());
    TheRecorder().count = 4;
    TheRecorder().fillList = [](HWND list) { AddLines(list, 4); };
    unzip.SetActive(true);
    ASSERT_TRUE(unzip.Active());
    Take();
    // Emptying the list is the component's own work on its window, so the check at the end must
    // find no library call.
    unzip.SetActive(false);
    EXPECT_FALSE(unzip.Active());
    EXPECT_EQ(LineCount(unzip.HiddenList()), 0);
    EXPECT_EQ(unzip.FilesInZip(), 4);
    // Setting false on an inactive component changes nothing. The record was last emptied before
    // the first deactivation, so the check below covers both.
    unzip.SetActive(false);
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(UnZip20Test, SortModeReordersOnlyOnChangeActiveOrNot) {
    TUnZip20 unzip(RecordingUnZipBinding());
    Take();
    const std::string list = to_string(unzip.HiddenList());
    // zsNone is already the mode, so setting it again must not reach the library.
    unzip.SetSortMode(zsNone);
    EXPECT_EQ(Take(), Calls{});
    // The component has never been activated, yet the sort call is made on its empty list: a
    // change of mode is passed on whatever the state.
    unzip.SetSortMode(zsName);
    EXPECT_EQ(unzip.SortMode(), zsName);
    unzip.SetBackgroundMode(false);
    unzip.SetSortMode(zsRate);
    unzip.SetSortMode(zsRate);
    // Each sort call carries the mode and then the background mode of that moment: 1,1 for zsName
    // with background on, 5,0 for zsRate after it was switched off. The repeated zsRate adds no
    // call.
    EXPECT_EQ(Take(), (Calls{"UNZIPSORTZLIST(" + list + ",1,1)", "UNZIPSETBACKGROUNDMODE(0)",
                             "UNZIPSORTZLIST(" + list + ",5,0)"}));
    EXPECT_EQ(unzip.SortMode(), zsRate);
}

TEST_F(UnZip20Test, LanguageAndBackgroundModeReachTheLibraryOnlyOnChange) {
    TUnZip20 unzip(RecordingUnZipBinding());
    Take();
    TheRecorder().setLanguage = XTRC_ERR_ARGUMENT;  // not examined: the value is stored
    // These two values are the defaults, so nothing is sent although the setters are called.
    unzip.SetLanguage(lgEnglish);
    unzip.SetBackgroundMode(true);
    EXPECT_EQ(calls(), Calls{});
    unzip.SetLanguage(lgGerman);
    unzip.SetLanguage(lgGerman);
    unzip.SetLanguage(lgNone);
    unzip.SetBackgroundMode(false);
    unzip.SetBackgroundMode(false);
    unzip.SetBackgroundMode(true);
    // Six setter calls give four library calls, because the second lgGerman and the second false
    // repeat the stored value. lgGerman travels as 2 and lgNone as 3. The last line shows that
    // going back to true counts as a change.
    EXPECT_EQ(Take(), (Calls{"UNZIPSETLANGUAGE(2)", "UNZIPSETLANGUAGE(3)", "UNZIPSETBACKGROUNDMODE(0)",
                             "UNZIPSETBACKGROUNDMODE(1)"}));
    EXPECT_EQ(unzip.Language(), lgNone);
    EXPECT_TRUE(unzip.BackgroundMode());
}

TEST_F(UnZip20Test, GetItemTakesEveryFieldOfTheRecordWhole) {
    TUnZip20 unzip(RecordingUnZipBinding());
    const std::string name(255, 'n');
    // At 4001 bytes the text nearly fills the directory field of 4095, so copying through a
    // shorter buffer would show.
    const std::string directory = std::string(4000, 'd') + "/";
    TheRecorder().item = [&](std::int32_t, TRawZipItem& raw) {
        // With 0x5A everywhere, each text ends only where its own NUL is copied in. That is why
        // the copies below take size() + 1 bytes.
        std::memset(&raw, 0x5A, sizeof raw);  // what the record held before means nothing
        std::memcpy(raw.name, name.c_str(), name.size() + 1);
        std::memcpy(raw.directory, directory.c_str(), directory.size() + 1);
        raw.is_directory = 2;  // any non-zero flag is true
        // The low byte of -256 is zero, so narrowing the flag to a byte before testing it would
        // give false.
        raw.extra = -256;
        // Minute -1 is no real time. It is there to show that the six values are copied as they
        // are, sign included, without a range check.
        const std::int16_t stamp[6] = {59, 2024, 12, 31, 23, -1};
        std::memcpy(raw.stamp, stamp, sizeof stamp);
        // Above 4294967295, the largest unsigned 32-bit value, so a size that passed through 32
        // bits would come back changed.
        raw.size = 5'000'000'000;
        raw.rate = 100;
        return 1;
    };
    Take();
    TZipItem item;
    // An index above 65535: cut to 16 bits it would arrive at the library as 4464.
    ASSERT_TRUE(unzip.GetItem(70000, item));
    EXPECT_EQ(Take(), Calls{"GETZIPITEM(" + to_string(unzip.HiddenList()) + ",70000)"});
    EXPECT_EQ(item.Name, name);
    EXPECT_EQ(item.Directory, directory);
    EXPECT_TRUE(item.IsDirectory);
    EXPECT_TRUE(item.Extra);
    EXPECT_EQ(std::vector<std::int16_t>(item.Stamp, item.Stamp + 6),
              (std::vector<std::int16_t>{59, 2024, 12, 31, 23, -1}));
    EXPECT_EQ(item.Size, 5'000'000'000);
    EXPECT_EQ(item.Rate, 100);
}

TEST_F(UnZip20Test, GetItemReadsNoFieldPastItsEnd) {
    TUnZip20 unzip(RecordingUnZipBinding());
    TheRecorder().item = [](std::int32_t, TRawZipItem& raw) {
        // Without a NUL, reading name as an ordinary C string would run on into the fields after
        // it. The expected texts are exactly as long as the fields, so each read has to stop at
        // the field's size.
        std::memset(&raw, 'x', sizeof raw);  // neither text ends in a NUL
        raw.is_directory = 0;
        raw.extra = 0;
        return 1;
    };
    TZipItem item;
    ASSERT_TRUE(unzip.GetItem(0, item));
    EXPECT_EQ(item.Name, std::string(sizeof(TRawZipItem::name), 'x'));
    EXPECT_EQ(item.Directory, std::string(sizeof(TRawZipItem::directory), 'x'));
}

TEST_F(UnZip20Test, AFailedGetItemLeavesTheItemAsItWas) {
    TUnZip20 unzip(RecordingUnZipBinding());
    TheRecorder().item = [](std::int32_t, TRawZipItem& raw) {
        // The raw record is overwritten before the call fails. If the component copied it before
        // looking at the result, Name would become empty and Size 0.
        std::memset(&raw, 0, sizeof raw);  // scribbles, then refuses
        return 0;
    };
    TZipItem item;
    item.Name = "kept.txt";
    item.Directory = "dir/";
    item.Size = 42;
    item.Stamp[1] = 1996;
    Take();
    // The negative index is not filtered by the component: it reaches the library as -1, and the
    // refusal is the library's.
    EXPECT_FALSE(unzip.GetItem(-1, item));
    EXPECT_EQ(Take(), Calls{"GETZIPITEM(" + to_string(unzip.HiddenList()) + ",-1)"});
    EXPECT_EQ(item.Name, "kept.txt");
    EXPECT_EQ(item.Directory, "dir/");
    EXPECT_EQ(item.Size, 42);
    EXPECT_EQ(item.Stamp[1], 1996);
}

TEST_F(UnZip20Test, TextPropertiesAreHeldWholeAndEmptyAsNothing) {
    TUnZip20 unzip(RecordingUnZipBinding());
    // The path is 313 bytes long, 1 for the slash, 300 letters and 12 for the file name, which is
    // more than a 255-byte buffer could hold.
    const std::string path = "/" + std::string(300, 'p') + "/archive.zip";
    unzip.SetFileName(path);
    EXPECT_EQ(unzip.FileName(), path);
    // An empty text replaces the default title; it does not bring "Disk %1/%2" back.
    unzip.SetJoinTitle("");
    EXPECT_EQ(unzip.JoinTitle(), "");
    unzip.SetDestDir("/tmp/out");
    unzip.SetPassword("Secret");
    unzip.SetComment("note");
    EXPECT_EQ(unzip.DestDir(), "/tmp/out");
    EXPECT_EQ(unzip.Password(), "Secret");
    EXPECT_EQ(unzip.Comment(), "note");
    unzip.SetActive(true);
    // Index 0 is the registration made by the constructor. The count call stands directly after
    // it, so setting the text properties caused no library call.
    EXPECT_EQ(calls()[1], "COUNTFILEINZIP(\"" + path + "\")");
}

TEST_F(UnZip20Test, FilesToExtractIsACopyOfTheAssignedList) {
    TUnZip20 unzip(RecordingUnZipBinding());
    TStringList names;
    // Only the address of tag is used, as an object pointer that can be recognized in the copy.
    int tag = 0;
    names.Add("dir/a.txt", &tag);
    names.Add("b.txt");
    unzip.SetFilesToExtract(names);
    // The source list is changed after the assignment, by removing one name and adding another. A
    // component that kept a reference would now show "b.txt" and "c.txt".
    names.Delete(0);
    names.Add("c.txt");
    ASSERT_EQ(unzip.FilesToExtract().Count(), 2);
    EXPECT_EQ(unzip.FilesToExtract().Strings(0), "dir/a.txt");
    // The object pointer is copied along with its string, so it still points at the same tag; the
    // object itself is not duplicated.
    EXPECT_EQ(unzip.FilesToExtract().Objects(0), &tag);
    EXPECT_EQ(unzip.FilesToExtract().Strings(1), "b.txt");
}

// Every notification raises its event with the arguments decoded from wParam and lParam.
TEST_F(UnZip20Test, NotificationsRaiseTheirEventsWithDecodedArguments) {
    TUnZip20 unzip(RecordingUnZipBinding());
    std::vector<std::string> raised;
    const void* sender = nullptr;
    // The handlers share this recorder. Each turns its arguments into one line and notes which
    // component raised the event, so the table below can compare plain text.
    auto note = [&](TUnZip20& s, std::string line) {
        sender = &s;
        raised.push_back(std::move(line));
    };
    unzip.OnOpenFile = [&](TUnZip20& s, std::string f, bool ok) { note(s, "OpenFile " + f + " " + to_string(ok)); };
    unzip.OnCloseFile = [&](TUnZip20& s, std::string f, bool ok) { note(s, "CloseFile " + f + " " + to_string(ok)); };
    unzip.OnTest = [&](TUnZip20& s, std::string f, bool ok) { note(s, "Test " + f + " " + to_string(ok)); };
    unzip.OnExpanding = [&](TUnZip20& s, std::string f, std::int16_t p) { note(s, "Expanding " + f + " " + to_string(p)); };
    unzip.OnJoining = [&](TUnZip20& s, std::string f, std::int32_t n) { note(s, "Joining " + f + " " + to_string(n)); };
    unzip.OnJoined = [&](TUnZip20& s, std::int16_t part, std::int32_t n) { note(s, "Joined " + to_string(part) + " " + to_string(n)); };
    unzip.OnJoinDoneSize = [&](TUnZip20& s, std::int32_t n) { note(s, "JoinDoneSize " + to_string(n)); };
    unzip.OnJoinDoneName = [&](TUnZip20& s, std::string f) { note(s, "JoinDoneName " + f); };

    const char* file = "dir/ü.txt";
    const LPARAM text = reinterpret_cast<LPARAM>(file);
    // Each row gives message, wParam, lParam and the expected line. Flags use the low byte: 256 is
    // 0x100 and gives false, 0x1FF gives true. Percentages and part numbers use the low 16 bits as
    // a signed value: 65535 becomes -1 and 0x10003 becomes 3. Sizes are cut to 32 bits: 3000000000
    // - 4294967296 = -1294967296.
    const std::vector<Notification> cases = {
        {1062, 1, text, "OpenFile dir/ü.txt 1"},
        {1062, 256, text, "OpenFile dir/ü.txt 0"},  // only the low byte counts
        {1062, 0x1FF, text, "OpenFile dir/ü.txt 1"},
        {1064, 0, text, "CloseFile dir/ü.txt 0"},
        {1064, 2, text, "CloseFile dir/ü.txt 1"},
        {1093, 1, text, "Test dir/ü.txt 1"},
        {1063, 65535, text, "Expanding dir/ü.txt -1"},
        {1063, 50, text, "Expanding dir/ü.txt 50"},
        {1065, 100000, text, "Joining dir/ü.txt 100000"},
        {1066, 0x10003, -5, "Joined 3 -5"},
        {1067, 0, 3'000'000'000, "JoinDoneSize -1294967296"},
        {1068, 0, text, "JoinDoneName dir/ü.txt"},
    };
    ExpectRaises(unzip.NotifyWindow(), cases, raised, sender, &unzip);
}

TEST_F(UnZip20Test, NotificationTextsAreReadWholeUpToTheLimitWithoutSplittingACharacter) {
    TUnZip20 unzip(RecordingUnZipBinding());
    std::string got;
    unzip.OnOpenFile = [&](TUnZip20&, std::string f, bool) { got = std::move(f); };
    // Returns what the handler stored last. If an event were not raised, the previous text would
    // come back, so neighbouring cases use different letters.
    auto send = [&](const std::string& text) {
        SendMessage(unzip.NotifyWindow(), WM_UNZIP_OPENFILE, 1, reinterpret_cast<LPARAM>(text.c_str()));
        return got;
    };
    const std::string path300 = std::string(300, 'a');
    EXPECT_EQ(send(path300), path300);
    const std::string exact(kNotificationTextLimit - 1, 'b');
    EXPECT_EQ(send(exact), exact);
    // The limit counts text bytes alone: a longer text keeps exactly that many, and no place is
    // given up for a terminating NUL.
    EXPECT_EQ(send(std::string(kNotificationTextLimit + 100, 'c')), std::string(kNotificationTextLimit, 'c'));
    // "é" is two bytes; one that would end past the limit is left out whole.
    const std::string straddling = std::string(kNotificationTextLimit - 1, 'd') + "é";
    // The letter would take the last byte within the limit and one beyond it, so the result ends
    // one byte short of the limit.
    EXPECT_EQ(send(straddling), std::string(kNotificationTextLimit - 1, 'd'));
    const std::string fitting = std::string(kNotificationTextLimit - 2, 'e') + "é" + "tail";
    // Here the two bytes of the letter end exactly at the limit, so it is kept and only "tail" is
    // dropped.
    EXPECT_EQ(send(fitting), std::string(kNotificationTextLimit - 2, 'e') + "é");
}

TEST_F(UnZip20Test, AnUnassignedEventReadsNothingAndAnswersZero) {
    TUnZip20 unzip(RecordingUnZipBinding());
    const LPARAM unreadable = 1;  // would crash if read
    // The notifications whose lParam is a number, 1066 and 1067, are in the list too: without a
    // handler they also answer 0.
    for (UINT message : {1062u, 1063u, 1064u, 1065u, 1066u, 1067u, 1068u, 1093u})
        EXPECT_EQ(SendMessage(unzip.NotifyWindow(), message, 1, unreadable), 0) << message;
}

TEST_F(UnZip20Test, OtherMessagesAnswerWhatDefWindowProcAnswers) {
    TUnZip20 unzip(RecordingUnZipBinding());
    bool raised = false;
    unzip.OnOpenFile = [&](TUnZip20&, std::string, bool) { raised = true; };
    // 1061, 1069, 1088 and 1094 lie directly beside the handled numbers 1062 to 1068, 1089 and
    // 1093, so a dispatch range one too wide would be noticed. 0 and 1024 are WM_NULL and WM_USER.
    for (UINT message : {0u, 1024u, 1061u, 1069u, 1088u, 1094u}) {
        EXPECT_EQ(SendMessage(unzip.NotifyWindow(), message, 7, 9),
                  DefWindowProc(unzip.NotifyWindow(), message, 7, 9)) << message;
    }
    // Comparing the answers is not enough, as a handled notification may also answer 0; the flag
    // shows that no message was taken for OpenFile.
    EXPECT_FALSE(raised);
}

}  // namespace
