// Asking for the disks of a spanned set, in the library's language, and telling of them.
#include "JoinVolumes.h"

#include "CheckedSink.h"
#include "Settings.h"
#include "arcwell/platform.h"
#include "xtrclib.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace xtrc {

namespace {

constexpr const char* kDefaultTitle = "Disk %1/%2";
constexpr const char* kDefaultMessage = "Insert Diskette %1";
constexpr int kAsks = 3;

// The mutex guards both strings, so a question never pairs the title of one SetJoinTexts call with
// the message of another.
struct JoinTexts {
    std::mutex mutex;
    std::string title = kDefaultTitle;
    std::string message = kDefaultMessage;
};

JoinTexts& Texts() {
    static JoinTexts texts;
    return texts;
}

// The buttons of the question, by language: the first puts the disk in, the second stops.
const char* const kButtons[][2] = {{"OK", "Annuler"}, {"OK", "Cancel"}, {"OK", "Abbrechen"}};

// text with %1 and %2 replaced by the disk and the number of disks.
std::string Filled(const std::string& text, std::uint32_t disk, std::uint32_t disks) {
    // One pass, so digits put in are not scanned again. With disk 2 of 3, "Disk %1/%2" gives "Disk
    // 2/3"; a % before anything but 1 or 2 stays as it is, and "%12" gives "22".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += std::to_string(text[i + 1] == '1' ? disk : disks);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Caps a size at 2147483647, so 3 GiB is reported as that and not as a negative number to a
// receiver that reads 32 signed bits.
WPARAM Signed32(std::uint64_t value) {
    return static_cast<WPARAM>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void SetJoinTexts(const char* title, const char* message) {
    JoinTexts& texts = Texts();
    std::lock_guard<std::mutex> lock(texts.mutex);
    // Null or empty brings the default back, for each text on its own.
    texts.title = title && *title ? title : kDefaultTitle;
    texts.message = message && *message ? message : kDefaultMessage;
}

namespace {

// The question for disk (from 0) of last + 1 disks, in the language and join texts.
bool Question(std::uint32_t disk, std::uint32_t last, std::string& caption, std::string& text) {
    // In any other language there is no question: AskForLastDisk then does nothing and AskForDisk
    // returns -1 at once.
    const std::int32_t language = Language();
    if (language < XTRC_LANG_FRENCH || language > XTRC_LANG_GERMAN) return false;
    JoinTexts& texts = Texts();
    std::lock_guard<std::mutex> lock(texts.mutex);
    caption = Filled(texts.title, disk + 1, last + 1);
    text = Filled(texts.message, disk + 1, last + 1);
    return true;
}

}  // namespace

// last counts from 0: 2 asks for disk 3 of 3. The answer is not used.
void AskForLastDisk(std::uint32_t last) {
    std::string caption, text;
    if (Question(last, last, caption, text)) HostAsk(caption.c_str(), text.c_str(), kButtons[Language()], 2, 1);
}

// Returns an open descriptor that the caller must close, or -1; size is set only on success.
int AskForDisk(const std::string& path, std::uint32_t disk, std::uint32_t last, std::uint64_t& size,
               const std::function<bool(int fd)>& fresh) {
    errno = ENOENT;
    std::string caption, text;
    if (!Question(disk, last, caption, text)) return -1;
    for (int ask = 0; ask < kAsks; ++ask) {
        if (HostAsk(caption.c_str(), text.c_str(), kButtons[Language()], 2, 1) != 0) break;
        // O_NONBLOCK keeps the open from waiting if the path is a FIFO; fstat then turns away
        // whatever is not a regular file.
        const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status {};
        // fresh runs last, on a non-empty regular file only; if it refuses, the descriptor is
        // closed and the next of the kAsks rounds begins.
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 && fresh(fd)) {
            size = static_cast<std::uint64_t>(status.st_size);
            return fd;
        }
        close(fd);
    }
    // The calls in the loop may have changed errno; a stop and a last failed try both end as
    // ENOENT.
    errno = ENOENT;
    return -1;
}

void NotifyJoining(const std::string& path, std::uint32_t disk, std::uint64_t size) {
    Notify(WM_UNZIP_JOINING, Signed32(size), path);
    // The disk is told from 1, its size capped as in the message before.
    SendMessage(ReceivingWindow(), WM_UNZIP_JOINED, static_cast<WPARAM>(disk + 1),
                static_cast<LPARAM>(Signed32(size)));
}

void NotifyJoined(std::uint64_t total, const std::string& path) {
    SendMessage(ReceivingWindow(), WM_UNZIP_JOINDONESIZE, 0, static_cast<LPARAM>(Signed32(total)));
    Notify(WM_UNZIP_JOINDONENAME, 0, path);
}

}  // namespace xtrc
