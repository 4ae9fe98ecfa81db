// The window-message layer: handles, hidden windows, list windows, host services, TStringList.
#include "arcwell/platform_cxx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the layer through its answers: a test makes a window or list, sends it messages and
// compares what comes back, and some list tests also compare the changes a view recorded. Text and
// LineText carry strings in and out through LPARAM. Windows and lists are made and destroyed
// within a test, but the host is shared by the whole process, so the host tests end by setting it
// to nullptr, lest one test's host answer the next one's questions.
LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }

std::string LineText(HWND list, WPARAM index) {
    // LB_GETTEXT is given no buffer size, so the length has to be asked first. It leaves out the
    // terminator: "beta" answers 4, is read into 5 bytes and cut back to 4.
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, index, 0);
    // An error must leave here: -1 cast to size_t and raised by 1 wraps to 0, a buffer with no
    // room for text.
    if (length < 0) return "<error>";
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data())), length);
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

TEST(Windows, MessagesReachTheProcedureUntilTheWindowIsDestroyed) {
    std::vector<UINT> seen;
    // The procedure holds seen by reference, so seen is declared first and outlives the window.
    HWND window = AllocateHWnd([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        seen.push_back(message);
        return static_cast<LRESULT>(wParam) + lParam;
    });
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(SendMessage(window, WM_USER + 38, 40, 2), 42);
    DeallocateHWnd(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(SendMessage(window, WM_USER + 38, 40, 2), 0);
    // One entry for two sends: the one after the window was destroyed never reached the procedure,
    // and neither making nor destroying the window sent it a message.
    EXPECT_EQ(seen, std::vector<UINT>{WM_USER + 38});
    EXPECT_FALSE(IsWindow(0));
    EXPECT_EQ(SendMessage(0, WM_USER, 1, 1), 0);
}

TEST(Windows, HandlesAreNeverReused) {
    HWND first = AllocateHWnd([](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    DeallocateHWnd(first);
    HWND second = AllocateHWnd([](UINT, WPARAM, LPARAM) -> LRESULT { return 2; });
    EXPECT_NE(first, second);
    // The second window is still alive here, so a reused handle would answer 2 instead of 0.
    EXPECT_EQ(SendMessage(first, WM_USER, 0, 0), 0);
    DeallocateHWnd(second);
}

TEST(Windows, AWindowDestroyedByItsOwnMessageFinishesThatMessage) {
    // Declared before the window is made because the procedure captures it by reference and reads
    // the handle only when a message arrives.
    HWND window = 0;
    int calls = 0;
    window = AllocateHWnd([&](UINT, WPARAM, LPARAM) -> LRESULT {
        ++calls;
        // Destroys the window whose procedure is still running. The procedure and its captures
        // must last until it returns, which the 7 below shows; the next message then finds no
        // window and calls stays at 1.
        DeallocateHWnd(window);
        return 7;
    });
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 7);
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
    EXPECT_EQ(calls, 1);
}

TEST(Windows, DefWindowProcAnswersZero) { EXPECT_EQ(DefWindowProc(0, WM_USER + 50, 3, 4), 0); }

class RecordingView : public ListWindowView {
public:
    // Keeps a copy of each change in the order of arrival, so tests can index the record after the
    // messages are done.
    void ListChanged(const ListChange& change) override { changes.push_back(change); }
    std::vector<ListChange> changes;
};

TEST(ListWindows, LinesTextsAndValues) {
    HWND list = CreateListWindow();
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, Text("beta")), 0);
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, Text("")), 1);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, Text("alpha")), 0);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), Text("omega")), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(LineText(list, 0), "alpha");
    EXPECT_EQ(LineText(list, 1), "beta");
    EXPECT_EQ(LineText(list, 2), "");
    EXPECT_EQ(LineText(list, 3), "omega");

    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 1, 0x1234), 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0x1234);
    // Data belongs to one line; a line that was never given a value reads 0.
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 0);

    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(LineText(list, 0), "beta");
    EXPECT_EQ(SendMessage(list, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    DestroyWindow(list);
    EXPECT_EQ(FindListWindow(list), nullptr);
}

TEST(ListWindows, BadIndicesAnswerErrorsAndChangeNothing) {
    HWND list = CreateListWindow();
    SendMessage(list, LB_ADDSTRING, 0, Text("only"));
    char buffer[8] = "x";
    // 2^32 and 2^32 - 1 cut to 32 bits would be 0 and -1: neither may name a line.
    const WPARAM wide = WPARAM{1} << 32;
    // With one line held, 1 is the first index past the end. -1 is refused here too, though
    // LB_INSERTSTRING takes it as "append".
    for (WPARAM index : {WPARAM{1}, WPARAM{99}, static_cast<WPARAM>(-1), wide, wide - 1}) {
        EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, index, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, index, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, index, 5), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_DELETESTRING, index, 0), LB_ERR);
    }
    // Inserting may not leave a gap: the list holds one line, so 5 is refused rather than moved to
    // the end.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 5, Text("far")), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, wide, Text("far")), LB_ERR);
    // Cut to 32 bits this would be -1 and append the line, which the count of 1 below would
    // expose.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, wide - 1, Text("far")), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, 0), LB_ERR);
    EXPECT_STREQ(buffer, "x");
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
    DestroyWindow(list);
}

TEST(ListWindows, TheViewHearsOfEveryChangeAndTheTabStops) {
    HWND list = CreateListWindow();
    RecordingView view;
    FindListWindow(list)->SetView(&view);
    SendMessage(list, LB_ADDSTRING, 0, Text("a"));
    SendMessage(list, LB_INSERTSTRING, 0, Text("b"));
    // b was put in front of a, so index 1 removes a.
    SendMessage(list, LB_DELETESTRING, 1, 0);
    const std::int16_t stops[3] = {0, 57, 114};
    EXPECT_EQ(SendMessage(list, LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops)), 1);
    // A count that no 32-bit integer holds is refused, not cut to 0 and the stops cleared.
    EXPECT_EQ(SendMessage(list, LB_SETTABSTOPS, WPARAM{1} << 32, reinterpret_cast<LPARAM>(stops)), 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);

    // Five changes for six messages: the refused tab stops told the view nothing.
    ASSERT_EQ(view.changes.size(), 5u);
    EXPECT_EQ(view.changes[0].kind, ListChange::Inserted);
    EXPECT_EQ(view.changes[0].index, 0);
    EXPECT_EQ(view.changes[1].kind, ListChange::Inserted);
    EXPECT_EQ(view.changes[2].kind, ListChange::Removed);
    EXPECT_EQ(view.changes[2].index, 1);
    EXPECT_EQ(view.changes[3].kind, ListChange::TabStops);
    EXPECT_EQ(view.changes[4].kind, ListChange::Reset);
    // Resetting the content removes the lines but keeps the tab stops.
    EXPECT_EQ(FindListWindow(list)->TabStops(), (std::vector<std::int16_t>{0, 57, 114}));
    DestroyWindow(list);
}

// Lines made from their index, counted as they are made.
struct NumberedLines : ListLineSource {
    explicit NumberedLines(std::int32_t count) : count(count) {}
    std::int32_t Count() const override { return count; }
    void Text(std::int32_t index, std::string& text) const override {
        ++made;
        text = "line " + std::to_string(index);
    }
    std::int32_t count;
    // Mutable because Text is const yet has to count its calls; the count shows when a line is
    // really made.
    mutable int made = 0;
};

// A source's lines read as held ones, each made only when read; a change of one line makes
// them all held, with the change applied, and unseen by the view but for the change itself.
TEST(ListWindows, ASourcesLinesAreMadeWhenReadAndHeldOnceOneChanges) {
    HWND list = CreateListWindow();
    RecordingView view;
    FindListWindow(list)->SetView(&view);
    SendMessage(list, LB_ADDSTRING, 0, Text("old"));
    auto source = std::make_shared<NumberedLines>(3);
    // The source replaces the held line "old"; the view hears a reset and then an insertion.
    ASSERT_TRUE(SetListSource(list, source));
    // Setting the source and telling the view must make no line, so a long source costs nothing
    // until it is read.
    EXPECT_EQ(source->made, 0);
    EXPECT_EQ(ListSourceOf(list), source);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(LineText(list, 2), "line 2");
    EXPECT_EQ(FindListWindow(list)->Line(1).text, "line 1");
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 3, 0), LB_ERR);

    // Inserting needs held lines, so the three source lines are taken over first, the new one goes
    // in at 1 and the list lets go of the source.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, Text("new")), 1);
    EXPECT_EQ(ListSourceOf(list), nullptr);
    std::vector<std::string> lines;
    for (WPARAM i = 0; i < 4; ++i) lines.push_back(LineText(list, i));
    EXPECT_EQ(lines, (std::vector<std::string>{"line 0", "new", "line 1", "line 2"}));

    ASSERT_TRUE(SetListSource(list, source));
    // Resetting while a source is set drops the source as well, not just held lines.
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(ListSourceOf(list), nullptr);

    // add, reset, 3 inserted, insert, reset, 3 inserted, reset
    std::vector<ListChange::Kind> kinds;
    for (const ListChange& change : view.changes) kinds.push_back(change.kind);
    EXPECT_EQ(kinds, (std::vector<ListChange::Kind>{ListChange::Inserted, ListChange::Reset, ListChange::Inserted,
                                                    ListChange::Inserted, ListChange::Reset, ListChange::Inserted,
                                                    ListChange::Reset}));
    // One change stands for all three source lines, with their number in count.
    EXPECT_EQ(view.changes[2].count, 3);
    FindListWindow(list)->SetView(nullptr);
    DestroyWindow(list);
    // A destroyed list refuses a source, and asking for its source answers null.
    EXPECT_FALSE(SetListSource(list, source));
    EXPECT_EQ(ListSourceOf(list), nullptr);
}

TEST(HostServices, WithNoHostEveryQuestionTakesTheSafeAnswer) {
    SetHostServices(nullptr);
    const char* buttons[] = {"Yes", "No"};
    // The last argument is the answer given when nobody can be asked: 1, the button "No".
    EXPECT_EQ(HostAsk("Overwrite", "a.txt exists", buttons, 2, 1), 1);
    char password[16] = "stale";
    EXPECT_EQ(HostAskPassword("secret.txt", password, sizeof password), 0);
    // The buffer is emptied even though no password was given, so a caller can't take old contents
    // for an answer.
    EXPECT_STREQ(password, "");
    EXPECT_EQ(HostOpenFile("/tmp/a.txt"), 0);
}

// What the callbacks answer and record. They capture nothing and reach it through the host's
// context pointer.
struct ScriptedHost {
    int32_t answer = 0;
    std::string password;
    std::vector<std::string> opened;
};

TEST(HostServices, AnInstalledHostAnswersAndOutOfRangeAnswersAreSafe) {
    ScriptedHost script;
    HostServices host{};
    host.context = &script;
    host.ask = [](void* c, const char*, const char*, const char* const*, int32_t) {
        return static_cast<ScriptedHost*>(c)->answer;
    };
    host.ask_password = [](void* c, const char*, char* buffer, size_t size) -> int32_t {
        auto* s = static_cast<ScriptedHost*>(c);
        // strncpy writes no terminator when the text fills the buffer: 20 characters into 8 bytes
        // leave none. The length of 7 checked below therefore shows that HostAskPassword ends the
        // text itself.
        std::strncpy(buffer, s->password.c_str(), size);
        return 1;
    };
    host.open_file = [](void* c, const char* path) -> int32_t {
        static_cast<ScriptedHost*>(c)->opened.push_back(path);
        return 1;
    };
    SetHostServices(&host);
    const char* buttons[] = {"Yes", "No", "All"};
    script.answer = 2;
    EXPECT_EQ(HostAsk("Overwrite", "a.txt", buttons, 3, 1), 2);
    // Three buttons have the answers 0 to 2, so 3 is the first out of range and gives way to the
    // safe answer 1, as -5 does below.
    script.answer = 3;
    EXPECT_EQ(HostAsk("Overwrite", "a.txt", buttons, 3, 1), 1);
    script.answer = -5;
    EXPECT_EQ(HostAsk("Overwrite", "a.txt", buttons, 3, 1), 1);

    script.password = "a-very-long-password";
    char small[8];
    EXPECT_EQ(HostAskPassword("x", small, sizeof small), 1);
    EXPECT_EQ(std::strlen(small), 7u);

    EXPECT_EQ(HostOpenFile("/tmp/view/readme.txt"), 1);
    EXPECT_EQ(script.opened, std::vector<std::string>{"/tmp/view/readme.txt"});
    SetHostServices(nullptr);
}

TEST(StringList, AssignCopiesLinesAndPointersAndLaterChangesStayApart) {
    int a = 0, b = 0;
    TStringList source;
    source.Add("one", &a);
    source.Add("two", &b);
    TStringList copy;
    copy.Add("old");
    // Assign replaces what the copy held, so "old" is gone and the count is 2, not 3.
    copy.Assign(source);
    source.Add("three");
    source.Delete(0);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Strings(0), "one");
    EXPECT_EQ(copy.Objects(0), &a);
    EXPECT_EQ(copy.Strings(1), "two");
    EXPECT_EQ(copy.Objects(1), &b);
    // Assigning a list to itself must not clear it before copying.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_THROW(copy.Strings(2), std::out_of_range);
}

}  // namespace

// A replace question goes to ask_replace with the two files' facts and the button Esc
// answers; a host without it is asked through ask; with no host it takes the safe answer. Only
// the password questions that reached a host are counted.
TEST(HostServices, AReplaceQuestionCarriesTheFactsAndFallsBackToAsk) {
    const char* buttons[] = {"Yes", "No", "Cancel"};
    const HostReplaceFacts facts{"/dest/a.txt", 4, 1700000000, "a.txt", 12, 1704164646};
    SetHostServices(nullptr);
    // The 2 is the cancel button and the last 1 the safe answer. No host gives 1, ask gives 0 and
    // ask_replace gives 2, so each result tells which way the question went.
    EXPECT_EQ(HostAskReplace("Confirm", "a.txt exists", buttons, 3, 2, &facts, 1), 1);

    // Static so that the callback below can write to them without a capture, which would keep it
    // from being a plain function.
    static HostReplaceFacts seen{};
    static int32_t seenCancel = -1;
    HostServices host{};
    host.ask = [](void*, const char*, const char*, const char* const*, int32_t) -> int32_t { return 0; };
    SetHostServices(&host);
    EXPECT_EQ(HostAskReplace("Confirm", "a.txt exists", buttons, 3, 2, &facts, 1), 0);

    // ask stays set, so an answer of 2 instead of 0 shows that ask_replace is preferred when a
    // host has both.
    host.ask_replace = [](void*, const char*, const char*, const char* const*, int32_t, int32_t cancel,
                          const HostReplaceFacts* given) -> int32_t {
        seen = *given;
        seenCancel = cancel;
        return cancel;
    };
    host.ask_password = [](void*, const char*, char*, size_t) -> int32_t { return 0; };
    // Installed again after the callbacks were added, so the test holds whether or not the table
    // is copied.
    SetHostServices(&host);
    EXPECT_EQ(HostAskReplace("Confirm", "a.txt exists", buttons, 3, 2, &facts, 1), 2);
    EXPECT_STREQ(seen.existing_path, "/dest/a.txt");
    EXPECT_EQ(seen.existing_size, 4);
    EXPECT_EQ(seen.incoming_time, 1704164646);
    EXPECT_EQ(seenCancel, 2);

    // The count runs on across the process and other tests may have raised it, so only the
    // difference is compared.
    const int32_t before = HostPasswordsAsked();
    char password[8];
    HostAskPassword("x", password, sizeof password);
    // The host answered 0 and the question still counts: what matters is that it was asked.
    EXPECT_EQ(HostPasswordsAsked(), before + 1);
    SetHostServices(nullptr);
    HostAskPassword("x", password, sizeof password);
    EXPECT_EQ(HostPasswordsAsked(), before + 1);
}
