// TUnZip20's Extract, Test and View over a recording binding: the calls, the overwrite mode
// carried from name to name, and an error raised by a handler while a call runs.
#include "support/recording_bindings.h"
#include "UnZip20.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using std::to_string;

using UnZip20Extract = RecordingTest;

std::string Receiving(const TUnZip20& unzip) {
    return "UNZIPSETRECEIVINGWINDOW(" + to_string(unzip.NotifyWindow()) + ")";
}

TEST_F(UnZip20Extract, AnEmptyListAnswersOneWithoutACall) {
    TUnZip20 unzip(RecordingUnZipBinding());
    Take();
    EXPECT_EQ(unzip.Extract(), 1);
    EXPECT_EQ(Take(), Calls{});
}

// umQuery with three names, the library leaving umTrue after the first: the first goes with
// umQuery, the others with umTrue, and GETQUERYFLAG is asked once. Each call is preceded by
// the component's window being registered.
TEST_F(UnZip20Extract, TheQueryModeFollowsTheLibrarysAnswerForTheNamesAfter) {
    TUnZip20 unzip(RecordingUnZipBinding());
    unzip.SetFileName("a.zip");
    unzip.SetDestDir("/out");
    unzip.SetWithPaths(true);
    unzip.SetFilesToExtract(Names({"one", "dir/", "three"}));
    TheRecorder().queryFlag = 0x0301;  // only the low byte counts: umTrue
    Take();
    EXPECT_EQ(unzip.Extract(), 0);
    const std::string r = Receiving(unzip);
    EXPECT_EQ(Take(), (Calls{r, "EXTRACTZIPFILES(\"a.zip\",\"one\",\"/out\",2,1)", "GETQUERYFLAG()",
                             r, "EXTRACTZIPFILES(\"a.zip\",\"dir/\",\"/out\",1,1)",
                             r, "EXTRACTZIPFILES(\"a.zip\",\"three\",\"/out\",1,1)"}));
    EXPECT_EQ(unzip.OverwriteMode(), umQuery);
}

TEST_F(UnZip20Extract, AFixedModeNeverAsksAndTheLastResultComesBack) {
    for (TUnZipQueryOptions mode : {umFalse, umTrue}) {
        TUnZip20 unzip(RecordingUnZipBinding());
        unzip.SetOverwriteMode(mode);
        unzip.SetFilesToExtract(Names({"bad", "good"}));
        TheRecorder().extract = [](const char* name) { return std::string(name) == "bad" ? 11 : 0; };
        Take();
        EXPECT_EQ(unzip.Extract(), 0);
        const std::string r = Receiving(unzip);
        const std::string m = to_string(mode);
        EXPECT_EQ(Take(), (Calls{r, "EXTRACTZIPFILES(null,\"bad\",null," + m + ",0)",
                                 r, "EXTRACTZIPFILES(null,\"good\",null," + m + ",0)"}));
        EXPECT_EQ(unzip.OverwriteMode(), mode);
    }
}

// A handler's error: the message it came from and those after answer 1 (the library stops),
// no further event is raised, and the error reaches Extract's caller once the library has
// returned; the names after are not handed over.
TEST_F(UnZip20Extract, AHandlersErrorStopsTheCallAndReachesTheCallerAfterIt) {
    TUnZip20 unzip(RecordingUnZipBinding());
    unzip.SetOverwriteMode(umTrue);
    unzip.SetFilesToExtract(Names({"one", "two"}));
    int raised = 0;
    unzip.OnOpenFile = [&](TUnZip20&, std::string, bool) {
        ++raised;
        throw std::runtime_error("handler failed");
    };
    std::vector<LRESULT> answers;
    bool returned = false;
    TheRecorder().extract = [&](const char*) {
        const char* name = "one";
        for (int i = 0; i < 2; ++i)
            answers.push_back(SendMessage(unzip.NotifyWindow(), WM_UNZIP_OPENFILE, 1,
                                          reinterpret_cast<LPARAM>(name)));
        returned = true;
        return XTRC_ERR_STOPPED;
    };
    Take();
    EXPECT_THROW(unzip.Extract(), std::runtime_error);
    EXPECT_TRUE(returned);
    EXPECT_EQ(answers, (std::vector<LRESULT>{1, 1}));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Take().size(), 2u) << "registered, then the first name only";

    // The window answers 0 again for the next call.
    TheRecorder().extract = nullptr;
    unzip.OnOpenFile = nullptr;
    EXPECT_EQ(SendMessage(unzip.NotifyWindow(), WM_UNZIP_OPENFILE, 1, 0), 0);
}

TEST_F(UnZip20Extract, ViewHandsTheEntryAndFlagAndAnswersWhetherItWasShown) {
    TUnZip20 unzip(RecordingUnZipBinding());
    unzip.SetFileName("a.zip");
    Take();
    EXPECT_FALSE(unzip.View("dir/a.txt", true));
    TheRecorder().view = [](const char*) { return 7; };
    EXPECT_TRUE(unzip.View("b.txt", false));
    const std::string r = Receiving(unzip);
    EXPECT_EQ(Take(), (Calls{r, "VIEWFILEFROMZIP(\"a.zip\",\"dir/a.txt\",1)", r,
                             "VIEWFILEFROMZIP(\"a.zip\",\"b.txt\",0)"}));
}

TEST_F(UnZip20Extract, TestTakesEveryEntryWhenNoNameIsGiven) {
    TUnZip20 unzip(RecordingUnZipBinding());
    unzip.SetFileName("a.zip");
    Take();
    EXPECT_EQ(unzip.Test(), 0);
    unzip.SetFilesToExtract(Names({"x"}));
    TheRecorder().test = [](const char*) { return 18; };
    EXPECT_EQ(unzip.Test(), 18);
    const std::string r = Receiving(unzip);
    EXPECT_EQ(Take(), (Calls{r, "TESTZIPFILES(\"a.zip\",null)", r, "TESTZIPFILES(\"a.zip\",\"x\")"}));
}

// Message 1089 carries a failed entry's reason, "path<TAB>reason": OnReason gets the path,
// the code and the reason; unassigned, the text is not read. Either way it answers 0.
TEST_F(UnZip20Extract, TheReasonMessageRaisesOnReason) {
    TUnZip20 unzip(RecordingUnZipBinding());
    std::vector<std::string> raised;
    unzip.OnReason = [&](TUnZip20&, std::string path, std::int32_t code, std::string reason) {
        raised.push_back(path + "|" + std::to_string(code) + "|" + reason);
    };
    const char* text = "dir/a.txt\tCRC error";
    EXPECT_EQ(SendMessage(unzip.NotifyWindow(), WM_UNZIP_REASON, 19, reinterpret_cast<LPARAM>(text)), 0);
    EXPECT_EQ(raised, std::vector<std::string>{"dir/a.txt|19|CRC error"});
    unzip.OnReason = nullptr;
    EXPECT_EQ(SendMessage(unzip.NotifyWindow(), WM_UNZIP_REASON, 18, 1), 0) << "lParam not read";
}

}  // namespace
