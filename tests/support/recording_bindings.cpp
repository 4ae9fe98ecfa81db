// recording_bindings.cpp - the recording bindings.
#include "support/recording_bindings.h"

namespace {

std::string Text(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }

std::string Call(const char* entry, std::initializer_list<std::string> arguments) {
    std::string line = std::string(entry) + "(";
    bool first = true;
    for (const std::string& argument : arguments) {
        if (!first) line += ",";
        line += argument;
        first = false;
    }
    return line + ")";
}

void Record(const char* entry, std::initializer_list<std::string> arguments) {
    TheRecorder().calls.push_back(Call(entry, arguments));
}

using std::to_string;

// The next scripted result of a change, after running the scripted notifications.
std::int32_t NextResult(HWND window) {
    Recorder& r = TheRecorder();
    if (r.during) r.during(window);
    if (r.results.empty()) return 0;
    std::int32_t result = r.results.front();
    r.results.erase(r.results.begin());
    return result;
}

}  // namespace

void ExpectRaises(HWND window, const std::vector<Notification>& cases, std::vector<std::string>& raised,
                  const void*& sender, const void* component) {
    for (const Notification& c : cases) {
        SCOPED_TRACE(c.raised);
        raised.clear();
        sender = nullptr;
        EXPECT_EQ(SendMessage(window, c.message, c.wParam, c.lParam), 0);
        EXPECT_EQ(raised, std::vector<std::string>{c.raised});
        EXPECT_EQ(sender, component);
    }
}

Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

UnZipBinding RecordingUnZipBinding() {
    UnZipBinding b;
    b.UNZIPSETRECEIVINGWINDOW = [](HWND window) {
        Record("UNZIPSETRECEIVINGWINDOW", {to_string(window)});
        return std::int32_t{0};
    };
    b.COUNTFILEINZIP = [](const char* path) {
        Record("COUNTFILEINZIP", {Text(path)});
        return TheRecorder().count;
    };
    b.GETZLIST = [](const char* path, HWND list, std::int32_t reserved, std::int32_t sort, std::int32_t background) {
        Record("GETZLIST", {Text(path), to_string(list), to_string(reserved), to_string(sort), to_string(background)});
        if (TheRecorder().fillList) TheRecorder().fillList(list);
        return TheRecorder().zlist;
    };
    b.GETZIPITEM = [](HWND list, std::int32_t index, TRawZipItem* item) {
        Record("GETZIPITEM", {to_string(list), to_string(index)});
        return TheRecorder().item ? TheRecorder().item(index, *item) : 0;
    };
    b.UNZIPSORTZLIST = [](HWND list, std::int32_t sort, std::int32_t background) {
        Record("UNZIPSORTZLIST", {to_string(list), to_string(sort), to_string(background)});
        return std::int32_t{0};
    };
    b.UNZIPSETLANGUAGE = [](std::int32_t language) {
        Record("UNZIPSETLANGUAGE", {to_string(language)});
        return TheRecorder().setLanguage;
    };
    b.UNZIPSETBACKGROUNDMODE = [](std::int32_t mode) {
        Record("UNZIPSETBACKGROUNDMODE", {to_string(mode)});
        return std::int32_t{0};
    };
    b.EXTRACTZIPFILES = [](const char* path, const char* name, const char* dest, std::int32_t mode,
                           std::int32_t withPaths) {
        Record("EXTRACTZIPFILES", {Text(path), Text(name), Text(dest), to_string(mode), to_string(withPaths)});
        return TheRecorder().extract ? TheRecorder().extract(name) : 0;
    };
    b.GETQUERYFLAG = [] {
        Record("GETQUERYFLAG", {});
        return TheRecorder().queryFlag;
    };
    b.TESTZIPFILES = [](const char* path, const char* name) {
        Record("TESTZIPFILES", {Text(path), Text(name)});
        return TheRecorder().test ? TheRecorder().test(name) : 0;
    };
    b.VIEWFILEFROMZIP = [](const char* path, const char* entry, std::int32_t flag) {
        Record("VIEWFILEFROMZIP", {Text(path), Text(entry), to_string(flag)});
        return TheRecorder().view ? TheRecorder().view(entry) : 0;
    };
    return b;
}

ZipBinding RecordingZipBinding() {
    ZipBinding b;
    b.ADDFILETOZIP = [](const char* path, const char* name, std::int32_t overwrite, std::int32_t storePaths,
                        std::int32_t recurse, HWND window, const char* password) {
        Record("ADDFILETOZIP", {Text(path), Text(name), to_string(overwrite), to_string(storePaths),
                                to_string(recurse), window ? "window" : "0", Text(password)});
        return NextResult(window);
    };
    b.ZIPDELETEFILES = [](const char* path, const char* name, HWND window) {
        Record("ZIPDELETEFILES", {Text(path), Text(name), window ? "window" : "0"});
        return NextResult(window);
    };
    b.ZIPREPARE = [](const char* path, HWND window) {
        Record("ZIPREPARE", {Text(path), window ? "window" : "0"});
        return NextResult(window);
    };
    b.ZIPSETLANGUAGE = [](std::int32_t language) {
        Record("ZIPSETLANGUAGE", {to_string(language)});
        return TheRecorder().setLanguage;
    };
    b.ZIPSETMODE = [](std::int32_t mode) {
        Record("ZIPSETMODE", {to_string(mode)});
        return TheRecorder().setMode;
    };
    return b;
}
