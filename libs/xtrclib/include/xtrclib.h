/*
 * xtrclib.h - XTRCLIB, the extraction library: reads ZIP archives' directories and entries.
 *
 * The library answers through the window-message layer (arcwell/platform.h): it fills the
 * caller's list window with the archive's directory and sends progress messages to the
 * window registered with UNZIPSETRECEIVINGWINDOW.
 *
 * Archives: anything a common ZIP tool writes - zip64, data descriptors, directory entries,
 * UTF-8 names, names in DOS, Windows and ISO code pages (given as UTF-8), archive comments, data before the archive (with
 * or without its offsets adjusted), bytes after it, 65,536 entries or more under a 16-bit
 * count that wrapped or stuck at 65,535 (the records that fill the central directory are read).
 * The central directory is read in pieces as its records are checked, so memory grows with
 * the entries found, never with the sizes the end records declare.
 *
 * End records: the end-of-central-directory records found in the last 65,557 bytes are tried
 * in turn, sixteen at most: first those whose comment reaches exactly to the end of the file,
 * the one farthest from the end first (it is the archive's own: any later one stands inside
 * its comment), then the others from the end backwards. The first whose directory holds and
 * lists entries is taken. One whose directory is empty is taken only when none lists entries
 * and no record that declares entries failed (outside its comment, for one that ends the file),
 * so stray end-record bytes never make an archive read as empty. An end record whose comment
 * runs past the end of the file is damage, and when it is the last signature in the file no
 * record further back is taken in its place. When a zip64 locator stands
 * before the end record, the zip64 end record right before the locator is taken, else the one
 * at the locator's offset, which must end at the locator; its values stand for the archive's.
 * When they do not hold, the bytes may only have looked like a locator (inside a name), and
 * the end record's own fields are read.
 * The directory is looked for right before the (zip64) end record (data before the archive
 * shifting every offset by the distance to the declared offset), then at its declared offset
 * (a wrong declared size, or bytes between the directory and the end record). End records
 * that call the archive one disk of a set are read when every entry starts on the disk this
 * file is.
 *
 * Split sets are read in place, from any of their volumes, as one archive:
 *   - the disks of a set as zip -s writes them, NAME.z01, NAME.z02, ..., NAME.zip (the last,
 *     which holds the central directory): the disk numbers of the end records and of each
 *     central record place every entry on its disk, and the disks are found beside NAME.zip
 *     when its end records call for them (NAME.zNN given opens NAME.zip). One that is not
 *     there answers XTRC_ERR_MISSING_VOLUME, "volume NAME.z03 is missing". When none of them
 *     stands beside it, the set is one spanned over removable disks whose volumes all bear the
 *     name NAME.zip: each earlier disk is asked for in turn through the host (HostAsk, with
 *     the title and message of UNZIPSETJOINTEXTS, buttons OK and Cancel) and read from the
 *     same path once it is there, and the last disk is then asked back in its place, so that
 *     the path names the set for the calls to come; with none given the file is read alone.
 *     Taking in the disks
 *     sends WM_UNZIP_JOINING and WM_UNZIP_JOINED per disk, then WM_UNZIP_JOINDONESIZE and
 *     WM_UNZIP_JOINDONENAME. The disks are found, or asked for, at every read of the
 *     directory and at every extraction and test; the cache knows the set by NAME.zip.
 *   - one archive cut into pieces of bytes, NAME.001, NAME.002, ... (7z -v): the pieces from
 *     NAME.001 up to the first that is not there, read as their concatenation; a piece missing
 *     between two that are there answers XTRC_ERR_MISSING_VOLUME, and so does the piece after
 *     the last when no end record is found and the last is as long as the first (cut where
 *     the others were).
 *
 * Warnings (GETZIPWARNINGS): what was odd in an archive that reads, a sentence each, e.g.
 *   "an end record signature at offset N inside the archive comment was passed over";
 *   "N bytes of other data stand before the archive; its offsets count from where it starts";
 *   "the end records give the central directory's size as S bytes; its records take T";
 *   "N bytes stand between the central directory and the end record";
 *   "the bytes before the end record look like a zip64 locator, but the archive reads without
 *     zip64 records";
 *   "the end record and the zip64 end record count different numbers of entries; ..." (or
 *     give different directory sizes, or offsets: the zip64 end record's values are read);
 *   "the end record calls the archive disk N of a set, its directory on disk M; ...", "the
 *     end record counts N entries on this disk and M in all; ..." (or the zip64 records).
 *
 * The cache: what reading an archive gave (its directory, or the failure and its reason) is
 * kept across calls, keyed by its path, device, inode, size, modification and change times,
 * so COUNTFILEINZIP followed by GETZLIST reads the central directory once. A file that changed
 * in any of these is read again. The cache is bounded by bytes (64 MiB): a directory larger
 * than half of that is remembered by its count only, and listing it reads it again.
 *
 * Locks: every call that opens an archive holds a shared lock on it while it reads the
 * directory, and an extraction or test while it reads the entries, so that it never reads
 * an archive that CMPRLIB is changing: it waits for the change to end (30 s, or
 * ARCWELL_LOCK_WAIT_MS milliseconds) and then answers XTRC_ERR_IN_USE. Before that, an add
 * that a killed process left half-done (its journal ".NAME.arcwell-journal" beside the
 * archive) is undone from the journal under an exclusive lock, when the archive may be
 * written: the archive reads as it was before that add. An extraction removes the temporary
 * files (".arcwell-PID-N.tmp") that a killed extraction left in the folders it writes to.
 *
 * Entry names, as UTF-8: the stored bytes when general-purpose bit 11 is set and they are
 * valid UTF-8; else the text of an Info-ZIP Unicode Path extra field (0x7075) whose CRC-32
 * matches the stored bytes, when it names the same kind of entry (a trailing "/" or none, as
 * the stored name) and is a relative path (no leading "/", no ".." component); else the
 * stored bytes when they are ASCII; else the stored bytes read in the archive's code page
 * (UNZIPSETCODEPAGE). With the automatic choice (as at first), the stored bytes of an entry
 * from a Unix host are its name, UTF-8 or not (a file extracted gets the same name bytes),
 * and the other names are read in one page for the whole archive: UTF-8 when each is
 * well-formed UTF-8, else the page that reads them best as words (see UNZIPSETCODEPAGE).
 * A name the page cannot read keeps its stored bytes (which are then no UTF-8), so that two
 * names never become one. A name ends at a NUL byte.
 * "\" is a character of a Unix host's name; from any other host (DOS, Windows) it separates
 * folders and is given as "/".
 * Folder entries are those whose name ends in "/".
 *
 * A damaged archive (XTRC_ERR_DAMAGED) is one whose end records or central directory are
 * inconsistent with each other or with the file. Nothing of it is listed, and GETZIPREASON
 * says what was found, entries counted from 1 in the archive's order:
 *   "the end of central directory record is missing" (the file starts as an archive);
 *   "the end record's comment runs past the end of the file";
 *   "entry N starts on disk D of a set, and this file is disk T" (a file not named as a
 *     set's NAME.zip; for one that is, the disk's volume is missing, above);
 *   "entry N starts on disk D of a set of T disks", "the central directory starts on disk D
 *     of a set of T disks" (a set read whole);
 *   "the zip64 locator points past itself", "... points at no zip64 end record"; "the zip64
 *     end record's extensible data is too large" (over 65,535 bytes), "...'s extensible data
 *     holds a central directory record";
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
#define XTRC_ERR_NO_ENTRY 12     /* no entry matches the name */
#define XTRC_ERR_UNSAFE_NAME 13  /* the entry's name leads outside the destination: absolute,
                                    a drive letter, or a ".." part */
#define XTRC_ERR_UNSAFE_LINK 14  /* a symbolic link entry whose target leaves the destination */
#define XTRC_ERR_LINK_IN_PATH 15 /* the entry's path passes through a symbolic link */
#define XTRC_ERR_METHOD 16       /* the entry is compressed by a method this library lacks */
#define XTRC_ERR_NO_PASSWORD 17  /* the entry is encrypted and no password was given */
#define XTRC_ERR_BAD_PASSWORD 18 /* the password given does not open the entry */
#define XTRC_ERR_CRC 19          /* the data do not match their CRC-32 or authentication code */
#define XTRC_ERR_SIZE 20         /* the data decode to more or fewer bytes than declared */
#define XTRC_ERR_OVERLAP 21      /* the entry's data overlap another entry's */
#define XTRC_ERR_DISK_FULL 22    /* the declared size exceeds the free space, or space ran out */
#define XTRC_ERR_WRITE 23        /* a file or folder of the destination cannot be made */
#define XTRC_ERR_DEST 24         /* the destination cannot be opened or made */
#define XTRC_ERR_CORRUPT 25      /* the entry's compressed data are damaged or cut short */
#define XTRC_ERR_STOPPED 26      /* the receiving window asked to stop (non-zero answer) */
#define XTRC_ERR_ENCRYPTION 27   /* the entry is encrypted by a method this library does not read
                                    (strong encryption, general-purpose bit 6) */
#define XTRC_ERR_NAME 28         /* the entry's name can name no file: empty, or holding a NUL byte */
#define XTRC_ERR_IN_USE 29       /* a change of the archive held it for the whole wait */
#define XTRC_ERR_MISSING_VOLUME 30 /* a volume of a split set is not there; the reason names it:
                                      "volume NAME.z03 is missing" */
#define XTRC_ERR_CODE_PAGE 31    /* no code page of that name (UNZIPSETCODEPAGE) */

/*
 * Progress messages, sent to the window registered with UNZIPSETRECEIVINGWINDOW while a call
 * runs, on the calling thread. A file name in lParam is a pointer to a NUL-terminated UTF-8
 * text (the entry's path) that lives until the message returns. Message numbers are those of
 * the window-message layer. A window that answers one of these messages with a non-zero
 * result stops the call: the current file is discarded, nothing more is done, and the call
 * answers XTRC_ERR_STOPPED.
 */
#define WM_UNZIP_OPENFILE 1062     /* an entry's file is being written: wParam 1, lParam file name */
#define WM_UNZIP_EXPANDING 1063    /* an entry is being expanded: wParam percent written, 0 to 100 (at most 26 per entry), lParam file name */
#define WM_UNZIP_CLOSEFILE 1064    /* an entry's file was closed: wParam 1 when it is in place and its CRC matched, else 0; lParam file name */
#define WM_UNZIP_JOINING 1065      /* a disk of a split set is taken in: wParam its size in bytes (signed 32-bit, at most 2^31 - 1), lParam its file name */
#define WM_UNZIP_JOINED 1066       /* that disk was taken in: wParam its number from 1 (signed 16-bit), lParam its size in bytes (as above) */
#define WM_UNZIP_JOINDONESIZE 1067 /* every disk of the set was taken in: lParam the set's bytes (as above) */
#define WM_UNZIP_JOINDONENAME 1068 /* and the set is read in place: lParam the path of its last disk, NAME.zip */
#define WM_UNZIP_REASON 1089       /* an entry failed: wParam its XTRC_ERR_ code, lParam "path<TAB>reason"; for XTRC_ERR_DEST the path is the destination's */
#define WM_UNZIP_TEST 1093         /* an entry was tested: wParam 1 when its data decode to its size and CRC, else 0; lParam file name */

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

/* Overwrite modes of EXTRACTZIPFILES. */
#define XTRC_OVERWRITE_NEVER 0  /* keep an existing file */
#define XTRC_OVERWRITE_ALWAYS 1 /* replace an existing file */
#define XTRC_OVERWRITE_ASK 2    /* ask the person through the host service */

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

/* Writes into buffer (size bytes, NUL-terminated, cut at a character boundary) what was odd
 * in the archive at path but did not stop it from being read, in UTF-8, each warning a line
 * ending in "\n" ("" when there is none; see "Warnings" above). The warnings are cached with
 * the archive, as its reason is. Answers as GETZIPREASON does. */
XTRCLIB_API int32_t GETZIPWARNINGS(const char *path, char *buffer, int32_t size);

/* Sets the language of prompts and messages (XTRC_LANG_, English at first).
 * Answers XTRC_OK, or XTRC_ERR_ARGUMENT for another value, which leaves it as it was. */
XTRCLIB_API int32_t UNZIPSETLANGUAGE(int32_t language);

/* Sets the background mode: non-zero on (as at first), 0 off. Kept; this library does every
 * job at once. Answers XTRC_OK. */
XTRCLIB_API int32_t UNZIPSETBACKGROUNDMODE(int32_t mode);

/* Sets the title and message of the question that asks for the next disk of a set spanned
 * over removable disks whose volumes all bear one name (see "Split sets" above): %1 stands
 * for the disk asked for and %2 for the number of disks, both counted from 1. null or ""
 * gives back the first texts, "Disk %1/%2" and "Insert Diskette %1". One for the process.
 * Answers XTRC_OK. */
XTRCLIB_API int32_t UNZIPSETJOINTEXTS(const char *title, const char *message);

/*
 * Names, as EXTRACTZIPFILES, TESTZIPFILES and VIEWFILEFROMZIP take them (UTF-8):
 *   - an entry path as the listing gives it (directory followed by name), matched exactly;
 *     several entries of one path are all taken, in the archive's order;
 *   - a folder's path, with or without its closing "/", whether or not the archive has an
 *     entry for the folder itself: the folder and everything under it;
 *   - failing these, a wildcard pattern ("*", "?", "[...]", as the shell's, "*" also
 *     matching "/"), matched against every entry path: "*" names every entry.
 * A name is looked up in an index kept with the archive's directory, not by a scan.
 *
 * Extraction is safe on any archive: nothing is written outside the destination.
 *   - Entry names are split at "/" and "\"; "." parts are dropped. A name that is absolute,
 *     starts with a drive letter ("C:") or holds a ".." part is refused (XTRC_ERR_UNSAFE_NAME);
 *     a file's name that is empty, or left empty, or whose stored bytes hold a NUL byte is
 *     refused too (XTRC_ERR_NAME), rather than written under a name cut short (testing such
 *     an entry reads its data only). No symbolic link is followed on the way: a path passing through
 *     one, in the archive or already in the destination, is refused (XTRC_ERR_LINK_IN_PATH).
 *   - A symbolic link entry (made on Unix) becomes a link only when its target, relative,
 *     stays inside the destination without passing through an existing link; else
 *     XTRC_ERR_UNSAFE_LINK.
 *   - A file is written to a temporary file in its target folder and renamed into place once
 *     its whole data decoded to exactly the declared size and matched its CRC-32; a failed
 *     entry leaves nothing behind, and an existing file is replaced only by a good one.
 *   - Data that decode past the declared size stop at once (XTRC_ERR_SIZE); an entry whose
 *     data overlap another's is refused (XTRC_ERR_OVERLAP); so is a declared size beyond the
 *     free space (XTRC_ERR_DISK_FULL). Entries stream through fixed buffers: memory stays
 *     bounded whatever their size.
 *   - Permissions are the archive's (Unix entries), without setuid, setgid or sticky bits;
 *     other entries get 0666 less the umask (folders 0777). Modification times come from the
 *     extended timestamp field where present (unsigned seconds since 1970, so times after
 *     2038 stand), else from the DOS time (local time).
 * Methods: stored, deflate, Deflate64, bzip2, LZMA, xz, zstd and PPMd (variant I, revision
 * 1, orders 2 to 16, memory up to 256 MiB), and the older Shrink, Reduce (factors 1 to 4) and
 * Implode (4 or 8 KiB, two or three trees); any other gives
 * XTRC_ERR_METHOD with a reason naming the method, and so do bzip2, LZMA, xz and zstd when
 * libbz2, liblzma or libzstd, opened by the first entry that needs it, cannot be opened.
 * Encryption: traditional and AES-128, 192 and 256 (AE-1, AE-2); an entry flagged for strong
 * encryption (general-purpose bit 6) is refused unread (XTRC_ERR_ENCRYPTION), and so is an AES
 * entry when libcrypto cannot be opened. The password is asked through the host service
 * (HostAskPassword) at the first encrypted entry of an archive, and again only when it proves
 * wrong (three tries per entry); it is kept in memory, for this archive only, until another
 * archive is opened. Traditional encryption checks a password by one byte, so a wrong one
 * may pass: its data then do not decode or match their CRC-32, which answers
 * XTRC_ERR_BAD_PASSWORD ("wrong password or damaged data") and asks again.
 *
 * Each entry's data are checked, in testing as in extraction:
 *   - AES data against their authentication code (HMAC-SHA1 over every byte of them, also
 *     when the decoder ends before the last one), and against the CRC-32 unless AE-2; a
 *     mismatch answers XTRC_ERR_CRC with a reason naming the authentication code;
 *   - the local header must give the central record's name (the same stored bytes) and no
 *     encryption that the central record lacks; local extra fields may differ from the
 *     central ones (writers put other timestamps and zip64 fields there), but when a local
 *     extra field's blocks do not fill its declared length and the data then fail, the
 *     reason says that the length misplaces the data;
 *   - a data descriptor, when the local header announces one, must repeat the central
 *     CRC-32 and sizes (with or without its signature, sizes of 4 or 8 bytes); one left out
 *     (a header follows the data) is no fault.
 *   Those faults answer XTRC_ERR_DAMAGED with the reason "damaged: " and what was found.
 * Every entry that fails sends WM_UNZIP_REASON with its code and reason; a file or folder
 * that cannot be made says why (a folder or file in the way, a name too long, the system's
 * error text), and a destination that cannot be opened sends it with the destination's path.
 */

/*
 * Extracts the entries that name matches (every entry when name is null) from the archive at
 * path into the folder dest
 * (made when missing). overwrite: XTRC_OVERWRITE_ (an existing file is kept, replaced, or
 * the person is asked, in the library's language, with Yes, No, Yes to all and No to all; a
 * "to all" holds for the rest of the call; with no host service or language none the file is
 * kept). with_paths: non-zero recreates the entry paths under dest; 0 puts every file
 * directly in dest and makes no folders.
 * Sends WM_UNZIP_OPENFILE, WM_UNZIP_EXPANDING (at most 26 per entry) and WM_UNZIP_CLOSEFILE per
 * entry written; a file kept sends nothing.
 * Answers XTRC_OK when every matched entry was written or kept; else the code of the first
 * entry that failed (the others are still tried), or XTRC_ERR_ARGUMENT (null path or dest,
 * unknown mode), the archive's own code (as GETZLIST), XTRC_ERR_NO_ENTRY, XTRC_ERR_DEST.
 */
XTRCLIB_API int32_t EXTRACTZIPFILES(const char *path, const char *name, const char *dest,
                                    int32_t overwrite, int32_t with_paths);

/*
 * Extracts, in one call, the entries that any of names[0..count) matches (each name as
 * EXTRACTZIPFILES takes it; an entry that several names match is written once), in the
 * archive's order, with the overwrite mode, messages and results of EXTRACTZIPFILES. A name
 * that matches nothing sends WM_UNZIP_REASON with XTRC_ERR_NO_ENTRY and its name; the others
 * are still extracted, and the call answers XTRC_ERR_NO_ENTRY unless an earlier failure
 * came first. Answers XTRC_ERR_ARGUMENT for a null path, names or dest, a negative count or
 * an unknown mode, and XTRC_ERR_NO_ENTRY for count 0.
 */
XTRCLIB_API int32_t EXTRACTZIPFILELIST(const char *path, const char *const *names, int32_t count,
                                       const char *dest, int32_t overwrite, int32_t with_paths);

/* The overwrite mode for the names after the calling thread's last EXTRACTZIPFILES (or
 * EXTRACTZIPFILELIST):
 * XTRC_OVERWRITE_ALWAYS after "Yes to all", XTRC_OVERWRITE_NEVER after "No to all", else the
 * mode that call was given (XTRC_OVERWRITE_ASK at first). */
XTRCLIB_API int32_t GETQUERYFLAG(void);

/* Tests the entries that name matches (every entry when name is null): decodes each, writing
 * nothing, and checks its size and CRC-32, and what else each entry's data are checked
 * against (above: AES code, local header, data descriptor). Sends WM_UNZIP_TEST per entry (folders and links
 * included). Answers XTRC_OK when every one is sound, else the first failure's code (the
 * others are still tested), or the archive's own code, XTRC_ERR_ARGUMENT, XTRC_ERR_NO_ENTRY. */
XTRCLIB_API int32_t TESTZIPFILES(const char *path, const char *name);

/* Extracts the file entry at entry's path into a new private folder (mode 0700) under the
 * temporary directory ($TMPDIR, else /tmp) and has the host open it (HostOpenFile).
 * flag: non-zero makes the copy read-only (0400), so that the viewer cannot change it; 0
 * leaves it writable by its owner. The folders are removed when the library is unloaded.
 * Answers 1 when the host opened the file, 0 otherwise (nothing written, or the host had no
 * application for it). */
XTRCLIB_API int32_t VIEWFILEFROMZIP(const char *path, const char *entry, int32_t flag);

/* What GETZIPINFO tells of a whole archive. */
#define XTRC_INFO_METHODS 16
typedef struct TZipInfo {
    int64_t entries;         /* entries of the central directory, folders included */
    int64_t folders;         /* of which folders (names ending in "/") */
    int64_t size;            /* the entries' uncompressed sizes together */
    int64_t compressed_size; /* their stored sizes together (encryption headers included) */
    int64_t encrypted;       /* entries with the encrypted bit (general-purpose bit 0) */
    int64_t aes;             /* of which AES (method 99; the others are traditional) */
    int32_t zip64;           /* non-zero when the archive has zip64 end records or an entry
                                needs zip64 sizes or offset */
    int32_t method_count;    /* distinct compression methods (as stored, 99 for AES) */
    int32_t methods[XTRC_INFO_METHODS]; /* the first XTRC_INFO_METHODS of them, in the order
                                met: 0 stored, 8 deflate, 9 Deflate64, 12 bzip2, 14 LZMA,
                                93 zstd, 95 xz, 99 AES... */
    int32_t made_by_host;    /* the host most entries name in "version made by" (0 MS-DOS,
                                3 Unix, 10 NTFS, 19 OS X, ...); -1 for no entries */
    int32_t made_by_version; /* the version with it, 10 x major + minor (30 for 3.0) */
    int32_t comment_length;  /* bytes of the archive comment as UTF-8, without the NUL */
} TZipInfo;

/* Fills info with the facts of the archive at path, reading its central directory (as
 * GETZLIST checks it) and end records, and writes the archive comment into
 * comment (size bytes, NUL-terminated, cut at a character boundary; as UTF-8: stored UTF-8
 * kept, other bytes read as code page 437). comment may be null. Answers XTRC_OK; the
 * archive's own code as GETZLIST (info and comment then untouched); XTRC_ERR_ARGUMENT for a
 * null path or info. */
XTRCLIB_API int32_t GETZIPINFO(const char *path, TZipInfo *info, char *comment, int32_t size);

/* What the central directory records of one entry, as GETZIPENTRYFACTS gives it. */
typedef struct TZipEntryFacts {
    int64_t size;            /* uncompressed size in bytes */
    int64_t compressed_size; /* stored size in bytes (encryption header included) */
    uint32_t crc;            /* CRC-32 of the uncompressed data, as recorded */
    int32_t method;          /* compression method as stored (0 stored, 8 deflate, ..., 99 AES) */
    int32_t encrypted;       /* non-zero with the encrypted bit (general-purpose bit 0) */
    int32_t is_directory;    /* non-zero for a folder entry (its name ends in "/") */
} TZipEntryFacts;

/* Fills facts[0..count) with the facts of the entries first to first + count - 1 of the
 * archive at path, in the archive's order (the order of a list GETZLIST filled with
 * XTRC_SORT_NONE). Answers XTRC_OK; the archive's own code as GETZLIST; XTRC_ERR_ARGUMENT for
 * a null path or facts, a negative first or count, or entries past the last (those in range
 * are then filled). */
XTRCLIB_API int32_t GETZIPENTRYFACTS(const char *path, int32_t first, int32_t count, TZipEntryFacts *facts);

/*
 * Chooses the code page in which the names of the archive at path (as the calls name it) are
 * read, where they hold neither the UTF-8 mark nor a Unicode Path field: one of "CP437",
 * "CP850", "CP852", "CP737", "CP775", "CP857", "CP862", "CP866", "CP874", "CP932", "CP936",
 * "CP949", "CP950", "CP1250" to "CP1258", "KOI8-R", "ISO-8859-1" to "ISO-8859-11",
 * "ISO-8859-13" to "ISO-8859-16" or "UTF-8", without regard to case, or "auto" for the
 * automatic choice (as at first). A chosen page reads every such name, a Unix host's too. The
 * choice holds for the process, for every call on that path: listing, extraction, testing and
 * viewing read the same names. The cache keeps a listing per page.
 * The automatic choice weighs each page's reading of the archive's names (the first few
 * hundred that need a page): letters of one script count for a page, box drawings, symbols, control characters,
 * a capital after a small letter and a change of script within a word count against it, so
 * does each name the page cannot read; the page that uchardet finds counts for it, and so does,
 * for an archive made on DOS or Windows (by its "version made by"), a DOS page, the console
 * page their archivers wrote, and CP437, the page most archives hold; the DOS page of the
 * locale's language (LC_ALL, LC_CTYPE, LANG) breaks ties.
 * Answers XTRC_OK; XTRC_ERR_CODE_PAGE for a name not listed here (the choice is then left as
 * it was); XTRC_ERR_ARGUMENT for a null path or page.
 */
XTRCLIB_API int32_t UNZIPSETCODEPAGE(const char *path, const char *page);

/* Writes into buffer (size bytes, NUL-terminated) the name of the code page in which the
 * names of the archive at path are read, as UNZIPSETCODEPAGE lists them: the page chosen,
 * or the one the automatic choice took; "" when no name needs a page (all are ASCII, marked
 * UTF-8, given by a Unicode Path field, or a Unix host's under the automatic choice) or a
 * directory too large to cache was counted without its names. Reads the archive as
 * GETZIPREASON does and answers as it does. */
XTRCLIB_API int32_t GETZIPCODEPAGE(const char *path, char *buffer, int32_t size);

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
    case XTRC_ERR_NO_ENTRY: return "no entry of that name";
    case XTRC_ERR_UNSAFE_NAME: return "the name leads outside the destination";
    case XTRC_ERR_UNSAFE_LINK: return "the link points outside the destination";
    case XTRC_ERR_LINK_IN_PATH: return "the path passes through a symbolic link";
    case XTRC_ERR_METHOD: return "unsupported compression method";
    case XTRC_ERR_NO_PASSWORD: return "encrypted, and no password given";
    case XTRC_ERR_BAD_PASSWORD: return "wrong password";
    case XTRC_ERR_CRC: return "CRC error: the data are damaged";
    case XTRC_ERR_SIZE: return "the data do not have their declared size";
    case XTRC_ERR_OVERLAP: return "the data overlap another entry's";
    case XTRC_ERR_DISK_FULL: return "not enough free space";
    case XTRC_ERR_WRITE: return "cannot write the file";
    case XTRC_ERR_DEST: return "cannot open the destination folder";
    case XTRC_ERR_CORRUPT: return "the compressed data are damaged";
    case XTRC_ERR_STOPPED: return "stopped";
    case XTRC_ERR_ENCRYPTION: return "encrypted by a method this library does not read";
    case XTRC_ERR_NAME: return "the name can name no file";
    case XTRC_ERR_IN_USE: return "the archive is in use";
    case XTRC_ERR_MISSING_VOLUME: return "the split archive is incomplete";
    case XTRC_ERR_CODE_PAGE: return "no such code page";
    default: return "unknown error";
    }
}

/* The text of xtrc_error_text for a result code in language: XTRC_LANG_FRENCH,
 * _ENGLISH or _GERMAN; English for any other language. */
static inline const char *xtrc_error_text_in(int32_t code, int32_t language) {
    if (language == XTRC_LANG_FRENCH) {
        switch (code) {
        case XTRC_OK: return "aucune erreur";
        case XTRC_ERR_ARGUMENT: return "argument non valable";
        case XTRC_ERR_NOT_FOUND: return "fichier introuvable";
        case XTRC_ERR_IS_FOLDER: return "c'est un dossier, pas une archive";
        case XTRC_ERR_ACCESS: return "acc\xC3\xA8s refus\xC3\xA9";
        case XTRC_ERR_READ: return "erreur de lecture";
        case XTRC_ERR_EMPTY_FILE: return "le fichier est vide";
        case XTRC_ERR_NOT_ZIP: return "ce n'est pas une archive ZIP";
        case XTRC_ERR_DAMAGED: return "l'archive est tronqu\xC3\xA9" "e ou endommag\xC3\xA9" "e";
        case XTRC_ERR_MEMORY: return "m\xC3\xA9moire insuffisante";
        case XTRC_ERR_LIST: return "la liste ne peut plus recevoir de ligne";
        case XTRC_ERR_TOO_MANY: return "plus d'entr\xC3\xA9" "es qu'une liste ne peut en contenir";
        case XTRC_ERR_NO_ENTRY: return "aucune entr\xC3\xA9" "e de ce nom";
        case XTRC_ERR_UNSAFE_NAME: return "le nom m\xC3\xA8ne hors de la destination";
        case XTRC_ERR_UNSAFE_LINK: return "le lien pointe hors de la destination";
        case XTRC_ERR_LINK_IN_PATH: return "le chemin passe par un lien symbolique";
        case XTRC_ERR_METHOD: return "m\xC3\xA9thode de compression non prise en charge";
        case XTRC_ERR_NO_PASSWORD: return "chiffr\xC3\xA9, et aucun mot de passe donn\xC3\xA9";
        case XTRC_ERR_BAD_PASSWORD: return "mot de passe incorrect";
        case XTRC_ERR_CRC: return "erreur de CRC : les donn\xC3\xA9" "es sont endommag\xC3\xA9" "es";
        case XTRC_ERR_SIZE: return "les donn\xC3\xA9" "es n'ont pas la taille d\xC3\xA9" "clar\xC3\xA9" "e";
        case XTRC_ERR_OVERLAP: return "les donn\xC3\xA9" "es chevauchent celles d'une autre entr\xC3\xA9" "e";
        case XTRC_ERR_DISK_FULL: return "espace libre insuffisant";
        case XTRC_ERR_WRITE: return "impossible d'\xC3\xA9" "crire le fichier";
        case XTRC_ERR_DEST: return "impossible d'ouvrir le dossier de destination";
        case XTRC_ERR_CORRUPT: return "les donn\xC3\xA9" "es compress\xC3\xA9" "es sont endommag\xC3\xA9" "es";
        case XTRC_ERR_STOPPED: return "arr\xC3\xAAt\xC3\xA9";
        case XTRC_ERR_ENCRYPTION: return "chiffr\xC3\xA9 par une m\xC3\xA9thode que cette biblioth\xC3\xA8que ne lit pas";
        case XTRC_ERR_NAME: return "le nom ne peut d\xC3\xA9signer aucun fichier";
        case XTRC_ERR_IN_USE: return "l'archive est en cours d'utilisation";
        case XTRC_ERR_MISSING_VOLUME: return "l'archive fractionn\xC3\xA9" "e est incompl\xC3\xA8te";
        case XTRC_ERR_CODE_PAGE: return "page de codes inconnue";
        default: return "erreur inconnue";
        }
    }
    if (language == XTRC_LANG_GERMAN) {
        switch (code) {
        case XTRC_OK: return "kein Fehler";
        case XTRC_ERR_ARGUMENT: return "ung\xC3\xBCltiges Argument";
        case XTRC_ERR_NOT_FOUND: return "Datei nicht gefunden";
        case XTRC_ERR_IS_FOLDER: return "ist ein Ordner, kein Archiv";
        case XTRC_ERR_ACCESS: return "Zugriff verweigert";
        case XTRC_ERR_READ: return "Lesefehler";
        case XTRC_ERR_EMPTY_FILE: return "die Datei ist leer";
        case XTRC_ERR_NOT_ZIP: return "kein ZIP-Archiv";
        case XTRC_ERR_DAMAGED: return "das Archiv ist abgeschnitten oder besch\xC3\xA4" "digt";
        case XTRC_ERR_MEMORY: return "nicht genug Speicher";
        case XTRC_ERR_LIST: return "die Liste nimmt keine weitere Zeile auf";
        case XTRC_ERR_TOO_MANY: return "mehr Eintr\xC3\xA4ge, als eine Liste fassen kann";
        case XTRC_ERR_NO_ENTRY: return "kein Eintrag dieses Namens";
        case XTRC_ERR_UNSAFE_NAME: return "der Name f\xC3\xBChrt aus dem Ziel hinaus";
        case XTRC_ERR_UNSAFE_LINK: return "der Link zeigt aus dem Ziel hinaus";
        case XTRC_ERR_LINK_IN_PATH: return "der Pfad f\xC3\xBChrt \xC3\xBC" "ber einen symbolischen Link";
        case XTRC_ERR_METHOD: return "nicht unterst\xC3\xBCtzte Komprimierungsmethode";
        case XTRC_ERR_NO_PASSWORD: return "verschl\xC3\xBCsselt, und kein Passwort angegeben";
        case XTRC_ERR_BAD_PASSWORD: return "falsches Passwort";
        case XTRC_ERR_CRC: return "CRC-Fehler: die Daten sind besch\xC3\xA4" "digt";
        case XTRC_ERR_SIZE: return "die Daten haben nicht ihre angegebene Gr\xC3\xB6\xC3\x9F" "e";
        case XTRC_ERR_OVERLAP: return "die Daten \xC3\xBC" "berlappen die eines anderen Eintrags";
        case XTRC_ERR_DISK_FULL: return "nicht genug freier Speicherplatz";
        case XTRC_ERR_WRITE: return "die Datei kann nicht geschrieben werden";
        case XTRC_ERR_DEST: return "der Zielordner kann nicht ge\xC3\xB6" "ffnet werden";
        case XTRC_ERR_CORRUPT: return "die komprimierten Daten sind besch\xC3\xA4" "digt";
        case XTRC_ERR_STOPPED: return "angehalten";
        case XTRC_ERR_ENCRYPTION: return "mit einem Verfahren verschl\xC3\xBCsselt, das diese Bibliothek nicht liest";
        case XTRC_ERR_NAME: return "der Name kann keine Datei bezeichnen";
        case XTRC_ERR_IN_USE: return "das Archiv wird gerade benutzt";
        case XTRC_ERR_MISSING_VOLUME: return "das geteilte Archiv ist unvollst\xC3\xA4ndig";
        case XTRC_ERR_CODE_PAGE: return "keine solche Codepage";
        default: return "unbekannter Fehler";
        }
    }
    return xtrc_error_text(code);
}

#ifdef __cplusplus
}
#endif

#endif
