// Zip20.h - TZip20, the compression component: holds the settings of the compression
// library CMPRLIB, hands it the language and compression mode when they change, and turns
// the library's notification messages into events. Plain C++, no Qt.
#ifndef ARCWELL_ZIP20_H
#define ARCWELL_ZIP20_H

#include "Component.h"

#include "cmprlib.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What adding does with a name the archive already holds (the library decides each one).
enum TOverwriteOptions : std::uint8_t { owAlways = 0, owNever = 1, owPrompt = 2, owUpDate = 3 };

// Compression mode of later adds (the library's CMPR_MODE_ ordinals).
enum TZipModeOptions : std::uint8_t { zmNormal = 0, zmFast = 1, zmSlow = 2, zmStore = 3 };

// How entries added with a password are encrypted (the library's CMPR_ENCRYPT_ ordinals):
// AES-256, or the traditional PKWARE encryption for tools that read nothing newer.
enum TZipEncryptionOptions : std::uint8_t { zeAes256 = 0, zeZipCrypto = 1 };

// The compression library's entries as the component calls them, with the signatures of
// cmprlib.h. A test replaces it to record calls and script answers.
struct ZipBinding {
    std::int32_t (*ADDFILETOZIP)(const char* path, const char* name, std::int32_t overwrite,
                                 std::int32_t store_paths, std::int32_t recurse, HWND window,
                                 const char* password) = nullptr;
    // Optional: when set, Add makes one call for the whole list.
    std::int32_t (*ADDFILESTOZIP)(const char* path, const char* const* names, std::int32_t count,
                                  std::int32_t overwrite, std::int32_t store_paths, std::int32_t recurse,
                                  HWND window, const char* password) = nullptr;
    std::int32_t (*ZIPDELETEFILES)(const char* path, const char* name, HWND window) = nullptr;
    std::int32_t (*ZIPREPARE)(const char* path, HWND window) = nullptr;
    std::int32_t (*ZIPSETLANGUAGE)(std::int32_t language) = nullptr;
    std::int32_t (*ZIPSETMODE)(std::int32_t mode) = nullptr;
    std::int32_t (*ZIPSETENCRYPTION)(std::int32_t method) = nullptr;
    std::int32_t (*ZIPSETCOMMENT)(const char* path, const char* comment, HWND window) = nullptr;
    // Optional: without it an add never writes a split set.
    std::int32_t (*ZIPSPLITARCHIVE)(const char* path, std::int64_t first_size, std::int64_t next_size,
                                    HWND window) = nullptr;
    // Optional: without it a split set is changed as its last disk alone (CMPRLIB refuses it).
    std::int32_t (*ZIPJOINARCHIVE)(const char* path, std::int64_t* volume_size, HWND window) = nullptr;
};

// The binding to the linked CMPRLIB.
ZipBinding LinkedZipBinding();

class TZip20;

// Event types. Sender is the component raising the event; every argument is the handler's own.
using TZippingEvent = std::function<void(TZip20& Sender, std::string FileName, std::int32_t Size)>;
using TZippedEvent = std::function<void(TZip20& Sender, std::string FileName, std::int16_t Compression)>;
using TWritingEvent = std::function<void(TZip20& Sender, std::string FileName)>;
using TComputeEvent = std::function<void(TZip20& Sender, std::int32_t NumFiles)>;
using TReplaceEvent = std::function<void(TZip20& Sender, std::string FileName, bool Newer)>;
using TSplitEvent = std::function<void(TZip20& Sender, std::int16_t PartNumer, std::int32_t Size)>;
using TNotifyEvent = std::function<void(TZip20& Sender)>;
// What an add in one call will write: its files (folders not counted) and their bytes.
using TTotalEvent = std::function<void(TZip20& Sender, std::int32_t NumFiles, std::int64_t Bytes)>;
// A file not added, or an entry a repair kept damaged or dropped: its name, the library's
// code (wParam) and its reason.
using TZipReasonEvent =
    std::function<void(TZip20& Sender, std::string FileName, std::int32_t Code, std::string Reason)>;

class TZip20 {
public:
    // Makes the notification window. Calls no library entry.
    explicit TZip20(ZipBinding binding = LinkedZipBinding());
    // Destroys the notification window first. Calls no library entry.
    ~TZip20() = default;
    TZip20(const TZip20&) = delete;
    TZip20& operator=(const TZip20&) = delete;

    TOverwriteOptions OverWriteMode() const { return overWriteMode_; }
    void SetOverWriteMode(TOverwriteOptions value) { overWriteMode_ = value; }

    bool StorePaths() const { return storePaths_; }
    void SetStorePaths(bool value) { storePaths_ = value; }

    // Path of the archive, held whole.
    std::string FileName() const { return fileName_.Text(); }
    void SetFileName(std::string_view value) { fileName_.Set(value); }

    bool Recurse() const { return recurse_; }
    void SetRecurse(bool value) { recurse_ = value; }

    std::string Password() const { return password_.Text(); }
    void SetPassword(std::string_view value) { password_.Set(value); }

    std::string Comment() const { return comment_.Text(); }
    void SetComment(std::string_view value) { comment_.Set(value); }

    // How Add encrypts when Password is set. The library holds one method for the process, so
    // Add hands it this one (ZIPSETENCRYPTION) before its first call when a password is set,
    // whatever another component set meanwhile.
    TZipEncryptionOptions Encryption() const { return encryption_; }
    void SetEncryption(TZipEncryptionOptions value) { encryption_ = value; }

    // The last language handed to the library, StartLanguage() at first; a change is sent with
    // ZIPSETLANGUAGE and stored whatever the library answers.
    TLanguageOptions Language() const { return language_; }
    void SetLanguage(TLanguageOptions value);

    // Names to add or delete; assigning copies the lines and their objects.
    const TStringList& FilesToZip() const { return filesToZip_; }
    void SetFilesToZip(const TStringList& value) { filesToZip_.Assign(value); }

    // The last compression mode the library accepted; a change is sent with ZIPSETMODE and
    // stored only when the library takes it.
    TZipModeOptions ZipMode() const { return zipMode_; }
    void SetZipMode(TZipModeOptions value);

    std::string DestDir() const { return destDir_.Text(); }
    void SetDestDir(std::string_view value) { destDir_.Set(value); }

    // With Split, an add writes the archive as a split set of volumes NAME.z01, ...,
    // NAME.zip: the first of at most SplitFirstSize bytes, each next of SplitNextSize.
    bool Split() const { return split_; }
    void SetSplit(bool value) { split_ = value; }

    std::int64_t SplitFirstSize() const { return splitFirstSize_; }
    void SetSplitFirstSize(std::int64_t value) { splitFirstSize_ = value; }

    std::int64_t SplitNextSize() const { return splitNextSize_; }
    void SetSplitNextSize(std::int64_t value) { splitNextSize_ = value; }

    bool SplitDiskettePause() const { return splitDiskettePause_; }
    void SetSplitDiskettePause(bool value) { splitDiskettePause_ = value; }

    std::string SplitTitle() const { return splitTitle_.Text(); }
    void SetSplitTitle(std::string_view value) { splitTitle_.Set(value); }

    std::string SplitMessage() const { return splitMessage_.Text(); }
    void SetSplitMessage(std::string_view value) { splitMessage_.Set(value); }

    // When true after a library call of an add returns, the add ends. Add clears it as it
    // starts; Stop sets it, for instance from an event handler while an add runs. In one
    // ADDFILESTOZIP call the library is told to end at once (its next notification answers
    // CMPR_ANSWER_CANCEL), and the archive stays as it was; call by call, the add ends after
    // the name in progress and the archive holds the names done so far.
    bool StopAdding() const { return stopAdding_; }
    void SetStopAdding(bool value) { stopAdding_ = value; }
    void Stop();

    // Adds the names of FilesToZip to the archive FileName (each line passed whole). With the
    // binding's ADDFILESTOZIP, in one call for the whole list, so the archive's directory is
    // written once; it answers that call's result (CMPR_ERR_CANCELLED after Stop). Without
    // it, one ADDFILETOZIP call per name until a result greater than 1 or StopAdding after a
    // call, answering the last result. Answers -1 when FilesToZip is empty (no call).
    // With Split, an add that wrote the archive (a result below 2) then has it rewritten as a
    // split set (ZIPSPLITARCHIVE), whose failure (above 1) is then answered. An archive that
    // is a split set is joined first (ZIPJOINARCHIVE) and written as a set again afterwards,
    // of its own volume size unless Split gives one, whatever the add answered.
    std::int32_t Add();

    // Deletes each name of FilesToZip from the archive, one ZIPDELETEFILES call per name
    // whatever the results. Answers the last result, or -1 when FilesToZip is empty. A split
    // set is joined first and written as a set again, as Add does.
    std::int32_t Delete();

    // Asks every CMPRLIB operation running in the process, whichever component started it, to
    // stop (ZIPSTOP): each ends as soon as it can with the archive as it was. Answers whether
    // one was running. Only an atomic store: it may be called from a signal handler.
    static bool StopRunning();
    // Clears that request, so later operations run (ZIPSTOP(0)); called once before any
    // signal handler may stop, it also binds the entry for the handler.
    static void ClearStop();

    // Repairs the archive FileName with one ZIPREPARE call and answers its result.
    std::int32_t Repair();

    // Writes Comment as the archive comment of FileName with one ZIPSETCOMMENT call (an empty
    // Comment removes it) and answers its result: CMPR_OK, CMPR_SKIPPED when the archive held
    // that comment already, or the library's failure; CMPR_ERR_ARGUMENT when the binding has
    // no such entry.
    std::int32_t WriteComment();

    // An error an event handler raises inside one of the three operations is held while the
    // library is told to end its call (its notifications are answered CMPR_ANSWER_CANCEL and
    // no further event is raised); once the library has returned, the operation ends and the
    // error goes on to the operation's caller.

    // The window that receives the library's notifications.
    HWND NotifyWindow() const { return notifyWindow_.Handle(); }

    // Events; an empty one is unassigned.
    TZippingEvent OnZipping;
    TZippedEvent OnFileZipped;
    TWritingEvent OnWriting;
    TNotifyEvent OnDeleting;
    TNotifyEvent OnReparing;
    TComputeEvent OnCompute;
    TReplaceEvent OnReplace;
    TZippingEvent OnSplitting;
    TSplitEvent OnSplitted;
    // Raised by WM_ZIP_TOTAL and WM_ZIP_REASON.
    TTotalEvent OnTotal;
    TZipReasonEvent OnReason;

private:
    // Raises the event of a notification number, from the table of notifications that also
    // says which numbers the window handles (Zip20.cpp).
    bool RaiseEvent(UINT message, WPARAM wParam, LPARAM lParam);
    std::int32_t AddList();
    std::int32_t AddFiles();
    std::int32_t DeleteNames();
    std::int64_t JoinSet();
    std::int32_t SplitAgain(std::int32_t result, std::int64_t volume, bool added);

    ZipBinding binding_;
    TStringList filesToZip_;
    TOverwriteOptions overWriteMode_ = owAlways;
    TLanguageOptions language_ = lgEnglish;
    TZipModeOptions zipMode_ = zmNormal;
    TZipEncryptionOptions encryption_ = zeAes256;
    bool storePaths_ = false;
    TTextCopy fileName_;
    bool recurse_ = false;
    TTextCopy password_;
    TTextCopy comment_;
    TTextCopy destDir_;
    bool split_ = false;
    std::int64_t splitFirstSize_ = 1440000;
    std::int64_t splitNextSize_ = 1440000;
    bool splitDiskettePause_ = false;
    TTextCopy splitTitle_;
    TTextCopy splitMessage_;
    bool stopAdding_ = false;
    bool oneCall_ = false;  // an ADDFILESTOZIP call is in progress
    // Last member, so it is destroyed first: no notification reaches a half-destroyed component.
    TNotifyWindow notifyWindow_;
};

#endif
