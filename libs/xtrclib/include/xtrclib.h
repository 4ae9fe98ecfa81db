/*
 * xtrclib.h - XTRCLIB, the extraction library: reads ZIP archives' directories and entries.
 *
 * The library answers through the window-message layer (arcwell/platform.h): it fills the
 * caller's list window with the archive's directory and sends progress messages to the
 * window registered with UNZIPSETRECEIVINGWINDOW.
 *
 * Archives: anything a common ZIP tool writes - zip64, data descriptors, directory entries,
 * UTF-8 names, CP437 names (given as UTF-8), archive comments, data before the archive (with
 * or without its offsets adjusted), bytes after it, 65,536 entries or more under a 16-bit
 * count that wrapped or stuck at 65,535 (the records that fill the central directory are read).
 * The central directory is read in pieces as its records are checked, so memory grows with
 * the entries found, never with the sizes the end records declare.
 *
 * End records: the end-of-central-directory records found in the last 65,557 bytes are tried
 * in turn (those whose comment reaches exactly to the end of the file first, each group from
 * the end backwards, sixteen at most), and the first whose directory holds is taken; one that
 * lists entries is taken before one whose directory is empty. When a zip64 locator stands
 * before the end record, the zip64 end record right before the locator is taken, else the one
 * at the locator's offset, which must end at the locator. Each field of the end record must
 * hold its saturated value (0xFFFF, 0xFFFFFFFF) or the zip64 record's value (in its low bits).
 *
 * The cache: what reading an archive gave (its directory, or the failure and its reason) is
 * kept across calls, keyed by its path, device, inode, size, modification and change times,
 * so COUNTFILEINZIP followed by GETZLIST reads the central directory once. A file that changed
 * in any of these is read again. The cache is bounded by bytes (64 MiB): a directory larger
 * than half of that is remembered by its count only, and listing it reads it again.
 *
 * Entry names, as UTF-8: the stored bytes when general-purpose bit 11 is set and they are
 * valid UTF-8; else the text of an Info-ZIP Unicode Path extra field (0x7075) whose CRC-32
 * matches the stored bytes, when it names the same kind of entry (a trailing "/" or none, as
 * the stored name) and is a relative path (no leading "/", no ".." component); else the
 * stored bytes when the entry comes from a Unix host and they are valid UTF-8; else the stored
 * bytes read as code page 437. A name ends at a NUL byte; "\" stays as it is.
 * Folder entries are those whose name ends in "/".
 *
 * A damaged archive (XTRC_ERR_DAMAGED) is one whose end records or central directory are
 * inconsistent with each other or with the file. Nothing of it is listed, and GETZIPREASON
 * says what was found, entries counted from 1 in the archive's order:
 *   "the end of central directory record is missing" (the file starts as an archive);
 *   "the zip64 locator names another disk", "... points past itself", "... points at no zip64
 *     end record"; "the zip64 end record names another disk", "... two entry counts differ",
 *     "...'s extensible data is too large" (over 65,535 bytes), "...'s extensible data holds a
 *     central directory record";
 *   "the end record and the zip64 end record count different numbers of entries" (or give
 *     different directory sizes, or offsets);
 *   "the central directory's size runs past the start of the file", "the central directory's
 *     offset lies past where the directory ends";
 *   "the end record counts N entries, more than a central directory of S bytes can hold",
 *     "the end record counts N entries, the central directory holds M";
 *   "the central directory runs past the end of the file";
 *   "entry N of the central directory has no record signature", "N bytes after the last entry
 *     of the central directory are no record";
 *   "entry N's record runs past the central directory" (or its name, its extra field, or its
 *     comment);
 *   "entry N's zip64 extra field is too short for its sizes and offset";
 *   "entry N's local header lies past the start of the central directory", "entry N's data
 *     runs into the central directory";
 *   "the central directory stands N bytes past its declared offset, and no data before the
 *     archive explains it".
 *
 * Threads: every entry may be called from several threads at once, each with its own list
 * window (one list is not to be filled or sorted by two threads at once). The receiving
 * window is one per calling thread; the language and background mode are one for the process.
 *
 * Every text is UTF-8 and NUL-terminated. Every integer argument and result is 32 bits.
 */
#ifndef XTRCLIB_H
#define XTRCLIB_H

#include <stdint.h>

#include "arcwell/platform.h"

#if defined(XTRCLIB_BUILD)
#define XTRCLIB_API __attribute__((visibility("default")))
#else
#define XTRCLIB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. 0 is success; every failure has its own code. */
#define XTRC_OK 0
#define XTRC_ERR_ARGUMENT 1   /* a null path, an unknown handle or an ordinal out of range */
#define XTRC_ERR_NOT_FOUND 2  /* the archive does not exist */
#define XTRC_ERR_IS_FOLDER 3  /* the path names a folder */
#define XTRC_ERR_ACCESS 4     /* the archive may not be read */
#define XTRC_ERR_READ 5       /* reading the archive failed */
#define XTRC_ERR_EMPTY_FILE 6 /* the file holds no bytes at all */
#define XTRC_ERR_NOT_ZIP 7    /* the file is no ZIP archive */
#define XTRC_ERR_DAMAGED 8    /* the archive is truncated or its directory is inconsistent */
#define XTRC_ERR_MEMORY 9     /* out of memory */
#define XTRC_ERR_LIST 10      /* the list window refused a line, or failed */
#define XTRC_ERR_TOO_MANY 11  /* more entries than a list can hold (2,147,483,647) */

/*
 * Progress messages, sent to the window registered with UNZIPSETRECEIVINGWINDOW while the
 * library works. A file name in lParam is a pointer to a NUL-terminated UTF-8 text that
 * lives until the message returns. Message numbers are those of the window-message layer.
 */
#define WM_UNZIP_OPENFILE 1062     /* an entry's file was opened: wParam non-zero when it opened (low byte), lParam file name */
#define WM_UNZIP_EXPANDING 1063    /* an entry is being expanded: wParam percent done (signed 16-bit), lParam file name */
#define WM_UNZIP_CLOSEFILE 1064    /* an entry's file was closed: wParam non-zero when it was written whole (low byte), lParam file name */
#define WM_UNZIP_JOINING 1065      /* a part of a split archive is being read: wParam its size in bytes (signed 32-bit), lParam file name */
#define WM_UNZIP_JOINED 1066       /* a part was read: wParam part number (signed 16-bit), lParam its size in bytes (signed 32-bit) */
#define WM_UNZIP_JOINDONESIZE 1067 /* every part was read: lParam total bytes (signed 32-bit) */
#define WM_UNZIP_JOINDONENAME 1068 /* the joined archive was written: lParam its file name */
#define WM_UNZIP_TEST 1093         /* an entry was tested: wParam non-zero when its data are sound (low byte), lParam file name */

/* Language of prompts and messages. */
#define XTRC_LANG_FRENCH 0
#define XTRC_LANG_ENGLISH 1
#define XTRC_LANG_GERMAN 2
#define XTRC_LANG_NONE 3 /* no prompts: every question takes its safe answer */

/* Orders of the directory. Texts compare byte by byte, the
 * directory part being everything up to and including the last "/". Entries equal in an
 * order keep the archive's order, whatever order the list was in before. */
#define XTRC_SORT_FULLNAME 0  /* directory, then name, byte order */
#define XTRC_SORT_NAME 1      /* name without directory */
#define XTRC_SORT_DIRECTORY 2 /* directory part */
#define XTRC_SORT_DATE 3      /* modification time (DOS date and time), oldest first */
#define XTRC_SORT_SIZE 4      /* uncompressed size, smallest first */
#define XTRC_SORT_RATE 5      /* compression rate, lowest first */
#define XTRC_SORT_NONE 6      /* the archive's own order */

/*
 * One directory entry as GETZIPITEM gives it. Sized for this platform: a file name of
 * up to 255 bytes and a directory of up to 4095, each NUL-terminated (longer ones are cut
 * at a character boundary).
 *
 * stamp: the entry's modification time as the archive records it (local time), each part
 *   taken from its DOS date or time field as it stands:
 *   stamp[0] seconds (0-59), stamp[1] year (e.g. 2024), stamp[2] month (1-12),
 *   stamp[3] day (1-31), stamp[4] hour (0-23), stamp[5] minute (0-59). A damaged field gives
 *   what it holds: seconds 0-62, year 1980-2107, month 0-15, day 0-31, hour 0-31, minute 0-63.
 * size: uncompressed size in bytes.
 * rate: percentage saved by compression, 0-100, rounded; 0 for an empty or stored entry.
 * is_directory: non-zero for a directory entry (its name ends in "/", so name is "" and
 *   directory holds the whole path).
 * extra: non-zero when the entry is encrypted.
 */
typedef struct TRawZipItem {
    char name[256];
    char directory[4096];
    int16_t is_directory;
    int16_t extra;
    int16_t stamp[6];
    int64_t size;
    int16_t rate;
} TRawZipItem;

/* Registers the window that receives the progress messages of the calling thread's calls;
 * the last one this thread registered receives them (0 for none). Each thread has its own:
 * messages are sent on the thread that made the call, while it runs. Answers XTRC_OK. */
XTRCLIB_API int32_t UNZIPSETRECEIVINGWINDOW(HWND window);

/* Answers the number of entries in the archive at path, or 0 when it cannot be read or path
 * is null (GETZLIST then tells why). */
XTRCLIB_API int32_t COUNTFILEINZIP(const char *path);

/*
 * Fills the list window list with the directory of the archive at path, one line per entry,
 * in sort_mode order, after removing what the list held. reserved must be 0.
 * background: non-zero allows the library to do the work with lower priority (ignored).
 * The lines are the library's own: read them with GETZIPITEM, reorder them with
 * UNZIPSORTZLIST. A line holds the entry's whole path, whatever its length.
 * Answers XTRC_OK, or:
 *   XTRC_ERR_ARGUMENT  path null, list no live window, reserved not 0, sort_mode unknown
 *                      (the list is left as it was);
 *   XTRC_ERR_NOT_FOUND, _IS_FOLDER, _ACCESS, _READ, _EMPTY_FILE, _NOT_ZIP (also a device,
 *                      pipe or socket, which is never opened), _DAMAGED (GETZIPREASON says
 *                      why), _TOO_MANY, _MEMORY (an allocation failed);
 *   XTRC_ERR_LIST      the window refused a line, is no list, or its view failed.
 * On every failure but XTRC_ERR_ARGUMENT the list is left empty.
 */
XTRCLIB_API int32_t GETZLIST(const char *path, HWND list, int32_t reserved, int32_t sort_mode,
                             int32_t background);

/* Fills item with the entry at index of a list that GETZLIST filled (and UNZIPSORTZLIST
 * may have reordered), without reading the archive again.
 * Answers 1, or 0 for a bad handle, an index out of range, a line of another form or a null
 * item; item is then left as it was. */
XTRCLIB_API int32_t GETZIPITEM(HWND list, int32_t index, TRawZipItem *item);

/* Writes into buffer (size bytes, NUL-terminated, cut at a character boundary) the whole
 * path of the entry at index of a list that GETZLIST filled: its directory and name, with
 * no limit of length. Answers the path's length in bytes (without the NUL; the buffer held it
 * whole when that is below size), or -1 for a bad handle, an index out of range, a line of
 * another form, a null buffer or a size below 1 (buffer is then untouched). */
XTRCLIB_API int32_t GETZIPPATH(HWND list, int32_t index, char *buffer, int32_t size);

/* Reorders the lines of a list that GETZLIST filled into sort_mode order (the lines are
 * written anew). background is ignored. Answers XTRC_OK; XTRC_ERR_ARGUMENT for a handle that
 * is no live window, an unknown sort_mode or a list holding a line of another form (the list
 * is then left as it was); XTRC_ERR_LIST (the window refused a line or its view failed) or
 * XTRC_ERR_MEMORY, the list then left empty. */
XTRCLIB_API int32_t UNZIPSORTZLIST(HWND list, int32_t sort_mode, int32_t background);

/* Writes into buffer (size bytes, NUL-terminated, cut at a character boundary) why the
 * archive at path cannot be read: for XTRC_ERR_DAMAGED the damage found (see above), for
 * another failure the text of its code, "" when it reads. The outcome of reading is cached
 * with the archive, so after a failed GETZLIST this reads nothing again. Answers the code that
 * reading the archive gives, or XTRC_ERR_ARGUMENT for a null path or buffer or a size below 1
 * (buffer is then untouched). */
XTRCLIB_API int32_t GETZIPREASON(const char *path, char *buffer, int32_t size);

/* Sets the language of prompts and messages (XTRC_LANG_, English at first).
 * Answers XTRC_OK, or XTRC_ERR_ARGUMENT for another value, which leaves it as it was. */
XTRCLIB_API int32_t UNZIPSETLANGUAGE(int32_t language);

/* Sets the background mode: non-zero on (as at first), 0 off. Kept; this library does every
 * job at once. Answers XTRC_OK. */
XTRCLIB_API int32_t UNZIPSETBACKGROUNDMODE(int32_t mode);

/* A short English text for a result code. */
static inline const char *xtrc_error_text(int32_t code) {
    switch (code) {
    case XTRC_OK: return "no error";
    case XTRC_ERR_ARGUMENT: return "invalid argument";
    case XTRC_ERR_NOT_FOUND: return "no such file";
    case XTRC_ERR_IS_FOLDER: return "is a folder, not an archive";
    case XTRC_ERR_ACCESS: return "permission denied";
    case XTRC_ERR_READ: return "read error";
    case XTRC_ERR_EMPTY_FILE: return "the file is empty";
    case XTRC_ERR_NOT_ZIP: return "not a ZIP archive";
    case XTRC_ERR_DAMAGED: return "the archive is truncated or damaged";
    case XTRC_ERR_MEMORY: return "out of memory";
    case XTRC_ERR_LIST: return "the list cannot take another line";
    case XTRC_ERR_TOO_MANY: return "more entries than a list can hold";
    default: return "unknown error";
    }
}

#ifdef __cplusplus
}
#endif

#endif
