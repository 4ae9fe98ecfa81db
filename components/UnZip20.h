// UnZip20.h - TUnZip20, the extraction component: holds the settings of the extraction
// library XTRCLIB, loads an archive's directory into a hidden list window owned by the
// component, returns its entries one by one, and turns the library's notification messages
// into events. Plain C++, no Qt.
#ifndef ARCWELL_UNZIP20_H
#define ARCWELL_UNZIP20_H

#include "Component.h"

#include "xtrclib.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Overwrite mode with which an extraction starts.
enum TUnZipQueryOptions : std::uint8_t { umFalse = 0, umTrue = 1, umQuery = 2 };

// Order of the directory (the library's XTRC_SORT_ ordinals).
enum TUnZipSortOptions : std::uint8_t {
    zsFullName = 0, zsName = 1, zsDirectory = 2, zsDate = 3, zsSize = 4, zsRate = 5, zsNone = 6
};

// One archive entry as GetItem returns it.
struct TZipItem {
    std::string Name;        // file name without directory, whole ("" for a directory entry)
    std::string Directory;   // directory part, up to and including the last '/', whole
    bool IsDirectory = false;
    bool Extra = false;      // the entry is encrypted
    std::int16_t Stamp[6] = {}; // [0] seconds, [1] year, [2] month, [3] day, [4] hour, [5] minute
    std::int64_t Size = 0;
    std::int16_t Rate = 0;   // percentage saved, 0..100
};

// The extraction library's entries as the component calls them: one pointer per entry of
// xtrclib.h, with the same signature. A test replaces it to record calls and script answers.
struct UnZipBinding {
    std::int32_t (*UNZIPSETRECEIVINGWINDOW)(HWND window) = nullptr;
    std::int32_t (*COUNTFILEINZIP)(const char* path) = nullptr;
    std::int32_t (*GETZLIST)(const char* path, HWND list, std::int32_t reserved,
                             std::int32_t sort_mode, std::int32_t background) = nullptr;
    std::int32_t (*GETZIPITEM)(HWND list, std::int32_t index, TRawZipItem* item) = nullptr;
    std::int32_t (*UNZIPSORTZLIST)(HWND list, std::int32_t sort_mode, std::int32_t background) = nullptr;
    std::int32_t (*UNZIPSETLANGUAGE)(std::int32_t language) = nullptr;
    std::int32_t (*UNZIPSETBACKGROUNDMODE)(std::int32_t mode) = nullptr;
    std::int32_t (*GETZIPREASON)(const char* path, char* buffer, std::int32_t size) = nullptr;
    std::int32_t (*GETZIPWARNINGS)(const char* path, char* buffer, std::int32_t size) = nullptr;  // optional
    std::int32_t (*GETZIPPATH)(HWND list, std::int32_t index, char* buffer, std::int32_t size) = nullptr;
    std::int32_t (*EXTRACTZIPFILES)(const char* path, const char* name, const char* dest,
                                    std::int32_t overwrite, std::int32_t with_paths) = nullptr;
    // Optional: when set, Extract makes one call for the whole list.
    std::int32_t (*EXTRACTZIPFILELIST)(const char* path, const char* const* names, std::int32_t count,
                                       const char* dest, std::int32_t overwrite, std::int32_t with_paths) = nullptr;
    std::int32_t (*GETQUERYFLAG)() = nullptr;
    std::int32_t (*TESTZIPFILES)(const char* path, const char* name) = nullptr;
    std::int32_t (*VIEWFILEFROMZIP)(const char* path, const char* entry, std::int32_t flag) = nullptr;
    std::int32_t (*GETZIPINFO)(const char* path, TZipInfo* info, char* comment, std::int32_t size) = nullptr;
    std::int32_t (*GETZIPENTRYFACTS)(const char* path, std::int32_t first, std::int32_t count,
                                     TZipEntryFacts* facts) = nullptr;  // optional
    // Optional: when set, JoinTitle and JoinMessage reach the library before each call that reads.
    std::int32_t (*UNZIPSETJOINTEXTS)(const char* title, const char* message) = nullptr;
    // Optional: without them names are read in the library's automatic choice.
    std::int32_t (*UNZIPSETCODEPAGE)(const char* path, const char* page) = nullptr;
    std::int32_t (*GETZIPCODEPAGE)(const char* path, char* buffer, std::int32_t size) = nullptr;
};

// The binding to the linked XTRCLIB.
UnZipBinding LinkedUnZipBinding();

class TUnZip20;

// Event types. Sender is the component raising the event; every argument is the handler's own.
using TUnZipOpenCloseTestEvent = std::function<void(TUnZip20& Sender, std::string FileName, bool OK)>;
using TExpandingEvent = std::function<void(TUnZip20& Sender, std::string FileName, std::int16_t Percentage)>;
using TJoiningEvent = std::function<void(TUnZip20& Sender, std::string FileName, std::int32_t Size)>;
using TJoinedEvent = std::function<void(TUnZip20& Sender, std::int16_t PartNumer, std::int32_t Size)>;
using TJoinDoneSizeEvent = std::function<void(TUnZip20& Sender, std::int32_t TotalBytes)>;
using TJoinDoneFileEvent = std::function<void(TUnZip20& Sender, std::string FileName)>;
// An entry that failed: its path, the library's result code and its reason.
using TReasonEvent = std::function<void(TUnZip20& Sender, std::string FileName, std::int32_t Code, std::string Reason)>;
using TNewPasswordEvent = std::function<void(TUnZip20& Sender, std::string FileName)>;

class TUnZip20 {
public:
    // Makes the notification window and registers it with the library
    // (UNZIPSETRECEIVINGWINDOW, the only call of construction), and the hidden list.
    explicit TUnZip20(UnZipBinding binding = LinkedUnZipBinding());
    // Destroys the notification window first, then the hidden list. Calls no library entry.
    ~TUnZip20();
    TUnZip20(const TUnZip20&) = delete;
    TUnZip20& operator=(const TUnZip20&) = delete;

    // Entry count reported by the last activation (kept on failure and on deactivation).
    std::int32_t FilesInZip() const { return filesInZip_; }

    bool WithPaths() const { return withPaths_; }
    void SetWithPaths(bool value) { withPaths_ = value; }

    // Path of the archive, held whole.
    std::string FileName() const { return fileName_.Text(); }
    void SetFileName(std::string_view value) { fileName_.Set(value); }

    std::string Password() const { return password_.Text(); }
    void SetPassword(std::string_view value) { password_.Set(value); }

    std::string Comment() const { return comment_.Text(); }
    void SetComment(std::string_view value) { comment_.Set(value); }

    // The library's message language, StartLanguage() at first; a change is sent with
    // UNZIPSETLANGUAGE.
    TLanguageOptions Language() const { return language_; }
    void SetLanguage(TLanguageOptions value);

    // Names for an extraction; assigning copies the lines and their objects.
    const TStringList& FilesToExtract() const { return filesToExtract_; }
    void SetFilesToExtract(const TStringList& value) { filesToExtract_.Assign(value); }

    // Destination folder of an extraction.
    std::string DestDir() const { return destDir_.Text(); }
    void SetDestDir(std::string_view value) { destDir_.Set(value); }

    bool JoinDiskettePause() const { return joinDiskettePause_; }
    void SetJoinDiskettePause(bool value) { joinDiskettePause_ = value; }

    // The question for the next disk of a split set whose disks all bear one name: %1 the
    // disk asked for, %2 the number of disks. Handed to the library before each call.
    std::string JoinTitle() const { return joinTitle_.Text(); }
    void SetJoinTitle(std::string_view value) { joinTitle_.Set(value); }

    std::string JoinMessage() const { return joinMessage_.Text(); }
    void SetJoinMessage(std::string_view value) { joinMessage_.Set(value); }

    // The code page of the names that carry no UTF-8 mark: "auto" (at first) for the
    // library's guess, or one of CodePages(). Sent with UNZIPSETCODEPAGE for FileName before
    // every activation, extraction, test and view, so that they all read the same names; one
    // the library does not know makes them answer XTRC_ERR_CODE_PAGE.
    std::string CodePage() const { return codePage_; }
    void SetCodePage(std::string_view value) { codePage_ = value; }

    // The pages CodePage may name besides "auto", as a menu lists them.
    static const std::vector<std::string>& CodePages();

    // The page the names of FileName are read in (GETZIPCODEPAGE, after sending CodePage):
    // the one chosen or the one guessed, "" when no name needs one. Answers the code that
    // reading the archive gives, or XTRC_ERR_ARGUMENT (page then "") when FileName is empty or
    // the binding has no such entry.
    std::int32_t ReadCodePage(std::string& page) const;

    // True while the hidden list holds the directory of FileName. Setting True calls
    // COUNTFILEINZIP then GETZLIST and becomes True when GETZLIST answers 0; setting False
    // empties the hidden list.
    bool Active() const { return active_; }
    void SetActive(bool value);

    // Passed with every directory call; a change is sent with UNZIPSETBACKGROUNDMODE.
    bool BackgroundMode() const { return backgroundMode_; }
    void SetBackgroundMode(bool value);

    bool AskForPassword() const { return askForPassword_; }
    void SetAskForPassword(bool value) { askForPassword_ = value; }

    TUnZipQueryOptions OverwriteMode() const { return overwriteMode_; }
    void SetOverwriteMode(TUnZipQueryOptions value) { overwriteMode_ = value; }

    // Order of the directory; a change reorders the hidden list with UNZIPSORTZLIST,
    // active or not.
    TUnZipSortOptions SortMode() const { return sortMode_; }
    void SetSortMode(TUnZipSortOptions value);

    // Extracts every name of FilesToExtract from FileName into DestDir with WithPaths and
    // OverwriteMode. With the binding's EXTRACTZIPFILELIST, in one call for the whole list
    // (the library answers "to all" within it), answering its result. Without it, one
    // EXTRACTZIPFILES call per name, in list order, with the current overwrite mode: it
    // starts as OverwriteMode, and while it is umQuery each call is followed by
    // GETQUERYFLAG, whose low byte becomes the mode for the names after; a failing name does
    // not stop the loop, and the last call's result is answered.
    // Answers 1 when the list is empty (no call), XTRC_ERR_STOPPED (or the failure that came
    // first) after Stop.
    // An error that an event handler raises ends the call it came from (the library is told
    // to stop) and then Extract: it reaches the caller once the library has returned.
    std::int32_t Extract();

    // Extracts every entry of FileName into DestDir with WithPaths and OverwriteMode in one
    // EXTRACTZIPFILES call naming no entry, whatever FilesToExtract holds; answers its
    // result. Stop and handler errors as Extract.
    std::int32_t ExtractAll();

    // Asks the extraction in progress to end after the entry in progress (whose file the
    // library discards): called from an event handler, or from the event loop a handler
    // lets run. No event is raised after it.
    void Stop() { notifyWindow_.Stop(); }

    // Tests every name of FilesToExtract (every entry when it is empty), one TESTZIPFILES call
    // per name; each entry raises OnTest. Answers the last result; handler errors as Extract.
    std::int32_t Test();

    // Hands entry (a path as the listing gives it) to the library's viewer (VIEWFILEFROMZIP;
    // Flag true asks for a read-only copy). Answers true when the library's result is not 0.
    // Handler errors as Extract.
    bool View(std::string_view entry, bool flag);

    // Fills info with the facts of the archive FileName and comment with its archive comment
    // (GETZIPINFO, the comment read whole). Answers the library's result (XTRC_OK or the
    // archive's own code; info and comment then untouched), XTRC_ERR_ARGUMENT when the binding
    // has no such entry.
    std::int32_t ArchiveInfo(TZipInfo& info, std::string& comment) const;

    // Fills facts with the method, compressed size and CRC-32 (and more) of every entry of
    // FileName, in the archive's order (GETZIPENTRYFACTS), one call for all. Answers the
    // library's result, XTRC_ERR_ARGUMENT when the binding has no such entry (facts then
    // empty).
    std::int32_t EntryFacts(std::vector<TZipEntryFacts>& facts) const;

    // Fills item with the entry at index of the hidden list (GETZIPITEM) and answers true;
    // answers false and leaves item untouched when the library refuses.
    bool GetItem(std::int32_t index, TZipItem& item);

    // What GETZLIST answered at the last activation (an XTRC_ code), XTRC_OK before any.
    std::int32_t LastResult() const { return lastResult_; }
    // Why the last activation failed, as the library words it (GETZIPREASON); "" after a
    // successful one or when the binding has no such entry.
    std::string LastReason() const { return lastReason_; }

    // Why the archive FileName cannot be read, as the library words it (GETZIPREASON: for a
    // damaged archive what is damaged, "" when it reads), into reason. Answers the code that
    // reading the archive gives, or XTRC_ERR_ARGUMENT (reason then "") when FileName is empty
    // or the binding has no such entry.
    std::int32_t ReadReason(std::string& reason) const;

    // What the library found odd in the archive FileName that did not stop it from being read
    // (GETZIPWARNINGS), each warning a line ending in "\n", read whole; "" when there is none,
    // when the archive cannot be read, or when the binding has no such entry.
    std::string Warnings() const;

    // Sets path to the whole path of the entry at index of the hidden list (GETZIPPATH), its
    // storage kept, so that reading entry after entry into one string allocates little.
    // Answers false, path then unspecified, when the library refuses the index.
    bool GetPath(std::int32_t index, std::string& path) const;

    // The platform list window holding the directory.
    HWND HiddenList() const { return hiddenList_.Handle(); }
    // The window that receives the library's notifications.
    HWND NotifyWindow() const { return notifyWindow_.Handle(); }

    // Events; an empty one is unassigned.
    TUnZipOpenCloseTestEvent OnOpenFile;
    TExpandingEvent OnExpanding;
    TUnZipOpenCloseTestEvent OnCloseFile;
    TNewPasswordEvent OnNewPassword;
    TUnZipOpenCloseTestEvent OnTest;
    TJoiningEvent OnJoining;
    TJoinedEvent OnJoined;
    TJoinDoneSizeEvent OnJoinDoneSize;
    TJoinDoneFileEvent OnJoinDoneName;
    TReasonEvent OnReason;

private:
    // An owned platform list window, destroyed with its owner.
    class OwnedList {
    public:
        OwnedList();
        ~OwnedList();
        OwnedList(const OwnedList&) = delete;
        OwnedList& operator=(const OwnedList&) = delete;
        HWND Handle() const { return handle_; }
    private:
        HWND handle_ = 0;
    };

    // Whether a notification number has a handler; raises its event. Both read one table of
    // the notifications (UnZip20.cpp).
    static bool IsHandled(UINT message);
    bool RaiseEvent(UINT message, WPARAM wParam, LPARAM lParam);
    void BeginCall();
    void PassJoinTexts();
    std::int32_t SendCodePage() const;
    std::int32_t ExtractList();
    std::string ReasonFor(const char* path) const;
    void TakeWholePath(std::int32_t index, TZipItem& item) const;

    UnZipBinding binding_;
    OwnedList hiddenList_;
    TStringList filesToExtract_;
    TLanguageOptions language_ = lgEnglish;
    bool withPaths_ = false;
    TTextCopy fileName_;
    TTextCopy password_;
    TTextCopy comment_;
    TTextCopy destDir_;
    bool joinDiskettePause_ = false;
    TTextCopy joinTitle_;
    TTextCopy joinMessage_;
    std::string codePage_ = "auto";
    bool active_ = false;
    std::int32_t filesInZip_ = 0;
    bool backgroundMode_ = true;
    bool askForPassword_ = true;
    TUnZipQueryOptions overwriteMode_ = umQuery;
    TUnZipSortOptions sortMode_ = zsNone;
    std::int32_t lastResult_ = XTRC_OK;
    std::string lastReason_;
    // Last member, so it is destroyed first: no notification reaches a half-destroyed component.
    TNotifyWindow notifyWindow_;
};

#endif
