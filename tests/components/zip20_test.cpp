// TZip20 over a recording binding: defaults, the two library-wide settings, and the
// notification window's dispatch to events.
#include "support/recording_bindings.h"
#include "Zip20.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using std::to_string;

using Zip20Test = RecordingTest;

TEST_F(Zip20Test, ANewComponentHasItsDefaultsAndCalledNothing) {
    TZip20 zip(RecordingZipBinding());
    EXPECT_EQ(calls(), Calls{});
    EXPECT_TRUE(IsWindow(zip.NotifyWindow()));
    for (const std::string& text : {zip.FileName(), zip.Password(), zip.Comment(), zip.DestDir()})
        EXPECT_EQ(text, "");
    EXPECT_EQ(zip.SplitTitle(), "Disk %1/%2");
    EXPECT_EQ(zip.SplitMessage(), "Insert Diskette %1");
    EXPECT_EQ(zip.SplitFirstSize(), 1440000);
    EXPECT_EQ(zip.SplitNextSize(), 1440000);
    EXPECT_EQ(zip.Language(), lgEnglish);
    EXPECT_EQ(zip.ZipMode(), zmNormal);
    EXPECT_EQ(zip.OverWriteMode(), owAlways);
    EXPECT_FALSE(zip.StorePaths());
    EXPECT_FALSE(zip.Recurse());
    EXPECT_FALSE(zip.SplitDiskettePause());
    EXPECT_FALSE(zip.StopAdding());
    EXPECT_EQ(zip.FilesToZip().Count(), 0);
    EXPECT_FALSE(zip.OnZipping || zip.OnFileZipped || zip.OnWriting || zip.OnDeleting || zip.OnReparing ||
                 zip.OnCompute || zip.OnReplace || zip.OnSplitting || zip.OnSplitted);
}

TEST_F(Zip20Test, DestructionDestroysTheNotificationWindowAndCallsNothing) {
    HWND notify;
    {
        TZip20 zip(RecordingZipBinding());
        notify = zip.NotifyWindow();
    }
    EXPECT_FALSE(IsWindow(notify));
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(Zip20Test, LanguageIsSentOnChangeAndStoredWhateverTheLibraryAnswers) {
    TZip20 zip(RecordingZipBinding());
    TheRecorder().setLanguage = CMPR_ERR_ARGUMENT;
    zip.SetLanguage(lgEnglish);
    EXPECT_EQ(Take(), Calls{});
    zip.SetLanguage(lgGerman);
    zip.SetLanguage(lgGerman);
    EXPECT_EQ(Take(), Calls{"ZIPSETLANGUAGE(2)"});
    EXPECT_EQ(zip.Language(), lgGerman);
}

TEST_F(Zip20Test, ZipModeIsKeptWhenTheLibraryRefusesIt) {
    TZip20 zip(RecordingZipBinding());
    zip.SetZipMode(zmNormal);
    EXPECT_EQ(Take(), Calls{});
    TheRecorder().setMode = 0;
    zip.SetZipMode(zmStore);
    EXPECT_EQ(zip.ZipMode(), zmNormal);
    zip.SetZipMode(zmStore);  // still a change, so asked again
    EXPECT_EQ(Take(), (Calls{"ZIPSETMODE(3)", "ZIPSETMODE(3)"}));
    TheRecorder().setMode = 1;
    zip.SetZipMode(zmSlow);
    zip.SetZipMode(zmSlow);
    EXPECT_EQ(Take(), Calls{"ZIPSETMODE(2)"});
    EXPECT_EQ(zip.ZipMode(), zmSlow);
}

TEST_F(Zip20Test, SettingsAreHeldAsGivenAndIndependently) {
    TZip20 zip(RecordingZipBinding());
    zip.SetSplitFirstSize(720000);
    EXPECT_EQ(zip.SplitNextSize(), 1440000);
    zip.SetSplitNextSize(-1);
    EXPECT_EQ(zip.SplitFirstSize(), 720000);
    EXPECT_EQ(zip.SplitNextSize(), -1);
    const std::string path = "/" + std::string(100, 'z') + ".zip";
    zip.SetFileName(path);
    EXPECT_EQ(zip.FileName(), path);
    zip.SetSplitMessage("");
    EXPECT_EQ(zip.SplitMessage(), "");
    zip.SetOverWriteMode(owUpDate);
    zip.SetStorePaths(true);
    zip.SetRecurse(true);
    zip.SetPassword("Pa55");
    EXPECT_EQ(zip.OverWriteMode(), owUpDate);
    EXPECT_TRUE(zip.StorePaths());
    EXPECT_TRUE(zip.Recurse());
    EXPECT_EQ(zip.Password(), "Pa55");
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(Zip20Test, FilesToZipIsACopyOfTheAssignedList) {
    TZip20 zip(RecordingZipBinding());
    TStringList names;
    names.Add("/home/me/a.txt");
    zip.SetFilesToZip(names);
    names.Add("/home/me/b.txt");
    names.Delete(0);
    ASSERT_EQ(zip.FilesToZip().Count(), 1);
    EXPECT_EQ(zip.FilesToZip().Strings(0), "/home/me/a.txt");
}

TEST_F(Zip20Test, NotificationsRaiseTheirEventsWithDecodedArguments) {
    TZip20 zip(RecordingZipBinding());
    std::vector<std::string> raised;
    const void* sender = nullptr;
    auto note = [&](TZip20& s, std::string line) {
        sender = &s;
        raised.push_back(std::move(line));
    };
    zip.OnFileZipped = [&](TZip20& s, std::string f, std::int16_t c) { note(s, "FileZipped " + f + " " + to_string(c)); };
    zip.OnZipping = [&](TZip20& s, std::string f, std::int32_t n) { note(s, "Zipping " + f + " " + to_string(n)); };
    zip.OnDeleting = [&](TZip20& s) { note(s, "Deleting"); };
    zip.OnWriting = [&](TZip20& s, std::string f) { note(s, "Writing " + f); };
    zip.OnReparing = [&](TZip20& s) { note(s, "Reparing"); };
    zip.OnCompute = [&](TZip20& s, std::int32_t n) { note(s, "Compute " + to_string(n)); };
    zip.OnReplace = [&](TZip20& s, std::string f, bool newer) { note(s, "Replace " + f + " " + to_string(newer)); };
    zip.OnSplitting = [&](TZip20& s, std::string f, std::int32_t n) { note(s, "Splitting " + f + " " + to_string(n)); };
    zip.OnSplitted = [&](TZip20& s, std::int16_t part, std::int32_t n) { note(s, "Splitted " + to_string(part) + " " + to_string(n)); };

    const LPARAM text = reinterpret_cast<LPARAM>("/home/me/ü.txt");
    const LPARAM unreadable = 1;  // messages without a text never read lParam as one
    const std::vector<Notification> cases = {
        {1069, 56, text, "FileZipped /home/me/ü.txt 56"},
        {1069, 0xFFFF, text, "FileZipped /home/me/ü.txt -1"},
        {1070, 70000, text, "Zipping /home/me/ü.txt 70000"},  // a size in KB, 32-bit
        {1071, 5, unreadable, "Deleting"},
        {1072, 0, text, "Writing /home/me/ü.txt"},
        {1073, 5, unreadable, "Reparing"},
        {1076, 100000, unreadable, "Compute 100000"},
        {1077, 1, text, "Replace /home/me/ü.txt 1"},
        {1077, 0, text, "Replace /home/me/ü.txt 0"},
        {1077, 0x100, text, "Replace /home/me/ü.txt 0"},  // only the low byte counts
        {1085, 12, text, "Splitting /home/me/ü.txt 12"},
        {1086, 65535, 0x30005, "Splitted 5 65535"},       // part number: lParam's low 16 bits
        {1086, 1, 0xFFFF, "Splitted -1 1"},
    };
    ExpectRaises(zip.NotifyWindow(), cases, raised, sender, &zip);
}

TEST_F(Zip20Test, UnassignedEventsAnswerZeroAndOtherMessagesGoToDefWindowProc) {
    TZip20 zip(RecordingZipBinding());
    const LPARAM unreadable = 1;
    for (UINT message : {1069u, 1070u, 1071u, 1072u, 1073u, 1076u, 1077u, 1085u, 1086u})
        EXPECT_EQ(SendMessage(zip.NotifyWindow(), message, 1, unreadable), 0) << message;
    zip.OnZipping = [](TZip20&, std::string, std::int32_t) { ADD_FAILURE() << "raised"; };
    for (UINT message : {1062u, 1074u, 1075u, 1078u, 1084u, 1087u})
        EXPECT_EQ(SendMessage(zip.NotifyWindow(), message, 7, 9), DefWindowProc(zip.NotifyWindow(), message, 7, 9))
            << message;
}

}  // namespace
