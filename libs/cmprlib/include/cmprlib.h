/*
 * cmprlib.h - CMPRLIB, the compression library: adds entries to ZIP archives, deletes them
 * and repairs archives. The library answers through the window-message layer
 * (arcwell/platform.h): it sends progress messages to the window that each operation names,
 * synchronously and on the calling thread, while the operation runs.
 *
 * Settings that hold for every later operation of the process: the message language
 * (ZIPSETLANGUAGE), the compression mode (ZIPSETMODE) and the encryption method of entries
 * added with a password (ZIPSETENCRYPTION). Every integer argument and result
 * is 32 bits. Every text is UTF-8 and NUL-terminated. Every entry may be called from several
 * threads at once; the settings are one for the process, and an operation takes them as they
 * stand when it starts. Operations on one archive, in one process or several, are kept apart
 * by a lock on the archive: a change holds it exclusively from before it reads the directory
 * until the change is in place, a reader of XTRCLIB holds it shared. A change that finds it
 * taken waits for it (30 s, or ARCWELL_LOCK_WAIT_MS milliseconds) and then answers
 * CMPR_ERR_IN_USE with nothing changed.
 *
 * What the archives hold. Entry names are stored as the bytes of the files' names, with
 * general-purpose bit 11 set when a name holds a byte past ASCII and is valid UTF-8 (a name
 * that is not UTF-8 goes without it). Each entry records its Unix permissions (the
 * version-made-by host is Unix), its modification time (DOS fields in local time, and the
 * extended timestamp 0x5455, unsigned seconds since 1970, with modification and access times
 * in the local header and the modification time in the central directory; left out for a
 * time it cannot hold) and its owner (the Unix extra 0x7875), as
 * Info-ZIP zip records them. Folders are entries whose name ends in "/"; a symbolic link is
 * stored as a link (its target as stored data), never followed. Sizes and offsets past 4 GiB
 * and more than 65,535 entries are written with zip64 records.
 *
 * Odd archives. The end record is the one XTRCLIB takes, and what XTRCLIB reads with a
 * warning is changed where that loses nothing: an archive in the comment, bytes that only
 * look like zip64 records, zip64 records that disagree with the end record, a wrong directory
 * size or bytes before the end record, one disk of a set holding every entry (written as an
 * archive of one disk), data before an archive whose offsets count from its own start (the
 * new directory gives file offsets). Bytes after the end record are refused (see below).
 *
 * Never losing data. An archive that does not read consistently (end records, central
 * directory and file disagree; bytes after the end record) is refused with CMPR_ERR_DAMAGED
 * and never written: ZIPREPARE mends it. Adding appends in place: the new entries are written
 * over the old central directory, then a new directory and end record. Before the first byte
 * goes over the old directory, a journal of it (its bytes, where they stand, the old size) is
 * written beside the archive as ".NAME.arcwell-journal" and synced; the entries are synced
 * before the new directory and end record are written, and those before the journal is
 * removed. A failed or stopped add puts the old directory back at once. A process killed
 * during an add, or a power failure, leaves the journal: the next call of either library on
 * the archive puts the old directory back from it before anything else, so the archive is as
 * it was. A new archive is written under a temporary name in its folder and renamed into
 * place when complete. Deleting and replacing write the changed archive as a new file beside
 * the old one (".NAME.arcwell-XXXXXX"), sync it, and exchange the two in one step (or rename
 * it over the old one where the file system cannot exchange), then sync the folder: the path
 * names the old archive or the new one, never a mix, and the removed entry's bytes are gone
 * from the file. Such a file left by a killed process is removed by the next change of the
 * archive (never one that a running change still holds).
 * ZIPREPARE syncs what it writes the same way: the rebuilt archive before it takes the old
 * one's place, then its folder.
 */
#ifndef CMPRLIB_H
#define CMPRLIB_H

#include <stdint.h>

#include "arcwell/platform.h"

#if defined(CMPRLIB_BUILD)
#define CMPRLIB_API __attribute__((visibility("default")))
#else
#define CMPRLIB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Result codes. 0 is success and 1 a name that was skipped. Codes greater than 1 are
 * failures after which nothing more should be tried on the archive; negative codes are
 * failures of the one name given, and the next name may be tried. CMPR_ERR_DROPPED and
 * CMPR_ERR_KEPT_DAMAGED tell of a repair that was made, but could not save everything.
 */
#define CMPR_OK 0
#define CMPR_SKIPPED 1            /* nothing matched the name, or an overwrite rule kept the entry */
#define CMPR_ERR_ARGUMENT 2       /* a null path or name, an ordinal out of range */
#define CMPR_ERR_OPEN 3           /* the archive cannot be opened or created (access, a folder) */
#define CMPR_ERR_NOT_ZIP 4        /* the file is no ZIP archive */
#define CMPR_ERR_DAMAGED 5        /* the archive does not read consistently: repair it first */
#define CMPR_ERR_READ 6           /* reading the archive failed */
#define CMPR_ERR_WRITE 7          /* writing the archive failed; it is as it was */
#define CMPR_ERR_NO_SPACE 8       /* no space left on the device; the archive is as it was */
#define CMPR_ERR_TOO_LARGE 9      /* the file size limit was reached; the archive is as it was */
#define CMPR_ERR_MEMORY 10        /* out of memory; the archive is as it was */
#define CMPR_ERR_CRYPTO 11        /* the cryptography library failed; the archive is as it was */
#define CMPR_ERR_RESTORE 12       /* a write failed and the old directory could not be put
                                   * back either: the next call puts it back from the journal */
#define CMPR_ERR_NOTHING_FOUND 13 /* ZIPREPARE: no entry at all could be recovered */
#define CMPR_ERR_CANCELLED 14     /* the window answered a notification with CMPR_ANSWER_CANCEL,
                                   * or ZIPSTOP asked to stop; the archive is as it was */
#define CMPR_ERR_IN_USE 15        /* another operation held the archive for the whole wait;
                                   * nothing was changed */
#define CMPR_ERR_DROPPED 17       /* ZIPREPARE: the archive was rebuilt and reads soundly, but
                                   * entries were dropped (WM_ZIP_REASON names each) */
#define CMPR_ERR_KEPT_DAMAGED 18  /* ZIPREPARE: the archive was rebuilt with every entry found,
                                   * some with damaged data kept as they stand (WM_ZIP_REASON
                                   * names each; a test names them by their CRC) */
#define CMPR_ERR_COMMENT_LENGTH 20 /* ZIPSETCOMMENT: the comment is longer than 65,535 bytes */
#define CMPR_ERR_SPLIT 21         /* ZIPSPLITARCHIVE: the archive needs zip64 records to be split
                                   * (65,535 entries or more, an offset past 4 GiB on a disk, more
                                   * than 65,535 disks); it is as it was */
#define CMPR_ERR_FILE_READ (-2)   /* a file to add cannot be opened or read (the others of the
                                   * name were added) */
#define CMPR_ERR_FILE_NAME (-3)   /* a file's stored name would be empty or too long */
#define CMPR_ERR_FILE_TYPE (-4)   /* a device, pipe or socket: only files, folders and links
                                   * are added */

/* Language of prompts and messages. */
#define CMPR_LANG_FRENCH 0
#define CMPR_LANG_ENGLISH 1
#define CMPR_LANG_GERMAN 2
#define CMPR_LANG_NONE 3 /* no prompts: every question takes its safe answer */

/* Compression modes and what later adds use for each. Whatever
 * the mode, a file that deflate would make larger is stored. */
#define CMPR_MODE_NORMAL 0 /* deflate, level 6 */
#define CMPR_MODE_FAST 1   /* deflate, level 1 */
#define CMPR_MODE_SLOW 2   /* deflate, level 9 */
#define CMPR_MODE_STORE 3  /* stored, no compression */

/* Overwrite rules for a name the archive already holds. */
#define CMPR_OVERWRITE_ALWAYS 0 /* replace the entry */
#define CMPR_OVERWRITE_NEVER 1  /* keep the entry */
#define CMPR_OVERWRITE_PROMPT 2 /* send WM_ZIP_REPLACE, then ask through the host services;
                                 * no host services or CMPR_LANG_NONE: keep the entry */
#define CMPR_OVERWRITE_UPDATE 3 /* replace the entry only with a file newer than it */

/*
 * Notification messages sent to an operation's window. A text in lParam is a const char*
 * that stays valid until the send returns. A window answers 0; one that answers
 * CMPR_ANSWER_CANCEL ends the operation as soon as it can, leaving the archive as it was (an
 * add keeps the names of earlier calls), and the operation answers CMPR_ERR_CANCELLED.
 */
#define CMPR_ANSWER_CANCEL (-1)

#define WM_ZIP_FILEZIPPED (WM_USER + 45) /* 1069: a file was added. wParam the percentage saved
                                          * (0-100, rounded down), lParam its stored name */
#define WM_ZIP_ZIPPING (WM_USER + 46)    /* 1070: a file is being added. wParam its size in KB
                                          * (rounded up), lParam its stored name; sent as it
                                          * starts and, for a file of 16 MiB or more, again as
                                          * it goes on (two dozen times at most), then with the
                                          * KB read so far */
#define WM_ZIP_DELETING (WM_USER + 47)   /* 1071: an entry is being deleted. lParam its name */
#define WM_ZIP_WRITING (WM_USER + 48)    /* 1072: the archive is being written. lParam its path;
                                          * ZIPREPARE: lParam the name of a recovered entry */
#define WM_ZIP_REPAIRING (WM_USER + 49)  /* 1073: a repair rebuilds the directory (not sent for
                                          * a sound archive) */
#define WM_ZIP_COMPUTE (WM_USER + 52)    /* 1076: wParam the number of files found for the
                                          * name; ZIPREPARE: the number of entries recovered */
#define WM_ZIP_REPLACE (WM_USER + 53)    /* 1077: the archive holds the name. wParam 1 when the
                                          * file is newer than the entry, else 0; lParam the
                                          * name */
#define WM_ZIP_TOTAL (WM_USER + 66)      /* 1090: ADDFILESTOZIP, before it writes: wParam the
                                          * number of files and links found for all names
                                          * (folders not counted), lParam the bytes of their
                                          * data as a decimal text */
#define WM_ZIP_SPLITTING (WM_USER + 61)  /* 1085: ZIPSPLITARCHIVE begins a disk: wParam 0, lParam
                                          * the archive's path */
#define WM_ZIP_SPLITTED (WM_USER + 62)   /* 1086: a disk is written: wParam its KiB (at most
                                          * 65,535), lParam its number from 1 */
#define WM_ZIP_REASON (WM_USER + 65)     /* 1089: a file or entry failed, or a repair could not
                                          * keep it sound. wParam its code (a CMPR_ERR_FILE_ code
                                          * for a file not added, CMPR_SKIPPED for the archive
                                          * itself; ZIPREPARE: CMPR_ERR_DROPPED or
                                          * CMPR_ERR_KEPT_DAMAGED for an entry, CMPR_ERR_OPEN for
                                          * the archive), lParam "name<TAB>reason", the reason a
                                          * short English sentence */

/*
 * Adds what name names to the archive at path, creating the archive when there is none (an
 * empty file is taken as an empty archive).
 *
 * name: a file, a symbolic link (stored as a link), or a folder: with recurse non-zero the
 *   folder's entry and everything under it, links not followed; with recurse 0 the folder's
 *   entry alone. The last path component may be a wildcard pattern ("*", "?", "[...]", as
 *   the shell's fnmatch reads them; a leading "." must be matched explicitly): every
 *   match in that folder is added, each as if named alone.
 * overwrite: a CMPR_OVERWRITE_ rule for names the archive already holds.
 * store_paths: non-zero stores the file's path as given, made lexically normal, without its
 *   root or a leading ".." ("/home/a/x.txt" as "home/a/x.txt", "a/../../x" as "x"); 0 stores
 *   the file name alone (under a recursed folder: the path from the folder named on; a folder
 *   named "." or "/" gives no entry of its own, only what is in it). No stored name begins
 *   with "/" or holds a "." or ".." component. The archive itself is never added to itself.
 * window: receives the notifications (0 for none).
 * password: null or "" stores the new entries unencrypted; otherwise the files' data are
 *   encrypted by the method ZIPSETENCRYPTION set: AES-256 at first (WinZip AE-2: method 99,
 *   extra field 0x9901, PBKDF2-HMAC-SHA1 keys, HMAC-SHA1 authentication), or the traditional
 *   PKWARE encryption (general-purpose bit 0, the data's own method, a 12-byte header checked
 *   by the CRC's high byte; version needed 2.0). Folders (no data) and links (a target, in the clear like every
 *   name) are not encrypted. The password is never logged, shown or written.
 *
 * WM_ZIP_REASON is sent for each file or folder that cannot be added, with its
 * CMPR_ERR_FILE_ code and why (the system's text for a file that cannot be read), and with
 * CMPR_SKIPPED for the archive itself when the name stands for it.
 * Answers CMPR_OK; CMPR_SKIPPED when nothing matched name or every match was kept by the
 * overwrite rule; a negative code when some file of the name could not be added (the others
 * were; each sends WM_ZIP_REASON); or a code greater than 1 (nothing of this call was added,
 * the archive is as it was).
 */
CMPRLIB_API int32_t ADDFILETOZIP(const char *path, const char *name, int32_t overwrite,
                                 int32_t store_paths, int32_t recurse, HWND window,
                                 const char *password);

/*
 * Adds what each of names[0..count) names, as ADDFILETOZIP would one by one, in one call: the
 * files of every name are gathered first, then written in one append (or one rewrite, when
 * an entry is replaced), so the directory is written once. A file met twice is added once.
 * A name that does not exist (or a pattern that matches nothing) is a file that could not be
 * read. Each file not added sends WM_ZIP_REASON; WM_ZIP_TOTAL, then WM_ZIP_COMPUTE, are sent
 * once, for all names.
 * Answers as ADDFILETOZIP for the whole of the names (CMPR_SKIPPED when nothing was added
 * and nothing failed), or CMPR_ERR_ARGUMENT for a null or empty path or name, a null names
 * or a negative count.
 */
CMPRLIB_API int32_t ADDFILESTOZIP(const char *path, const char *const *names, int32_t count,
                                  int32_t overwrite, int32_t store_paths, int32_t recurse,
                                  HWND window, const char *password);

/*
 * Deletes the entry named name from the archive at path; a folder's path (with or without
 * its final "/") deletes the folder's entry and every entry under it. Deleting the last entry
 * leaves an empty archive (its end record alone). WM_ZIP_DELETING is sent for each entry
 * deleted and WM_ZIP_WRITING as the archive is written.
 * Answers CMPR_OK, CMPR_SKIPPED when no entry matched (the archive is untouched), or a code
 * greater than 1 (the archive is as it was; but a delete that cut the entries out of the file
 * in place and then met a failure of the disk is completed from its journal by the next call
 * of either library).
 */
CMPRLIB_API int32_t ZIPDELETEFILES(const char *path, const char *name, HWND window);

/*
 * Repairs the archive at path. A sound archive (its directory reads consistently) is left
 * byte for byte as it was. Otherwise the central directory is rebuilt from the local headers:
 * every entry whose data checks (by CRC-32; an encrypted entry by its data lying whole in the
 * file) is kept at its place, with its central record from the old directory where that
 * record is intact. Deflated data whose local header gives their sizes and that end just
 * where the next record begins (or the file ends) are bounded by that chain and kept
 * without being inflated: damage inside them is not reported by the repair but by a test or
 * an extraction of the entry (its CRC).
 * An entry whose data do not check but can be bounded (its local header
 * is sound, its sizes there, or in its intact central record, place its data inside the
 * file, and no entry that checks lies among them) is kept too, as it stands, with the CRC
 * recorded for it, so that a test names it; the rest are dropped. WM_ZIP_REPAIRING is sent
 * as the rebuild starts, WM_ZIP_WRITING with each recovered entry's name, WM_ZIP_COMPUTE
 * with the number recovered (damaged ones with them), and WM_ZIP_REASON for each entry kept
 * damaged or dropped. The new archive is on the disk (synced, its folder too) before the call
 * answers.
 * Answers CMPR_OK when the archive was sound or every entry found was recovered sound;
 * CMPR_ERR_DROPPED when entries were dropped (the archive is then sound without them);
 * CMPR_ERR_KEPT_DAMAGED when none was dropped but some were kept damaged;
 * CMPR_ERR_NOTHING_FOUND when no entry could be recovered (the file is untouched);
 * CMPR_ERR_READ when the archive cannot be read, also when another process cuts it short
 * during the repair (nothing is written); CMPR_ERR_OPEN when it cannot be opened for writing
 * (a read-only archive: WM_ZIP_REASON says so); or another code greater than 1.
 * ZIPREPARE never answers a negative code, so its result is never a CMPR_ERR_FILE_ code nor a
 * count: the entries recovered are counted by WM_ZIP_COMPUTE's wParam, those dropped or kept
 * damaged by the WM_ZIP_REASON messages whose wParam is CMPR_ERR_DROPPED or
 * CMPR_ERR_KEPT_DAMAGED (one for each entry).
 */
CMPRLIB_API int32_t ZIPREPARE(const char *path, HWND window);

/*
 * Sets the comment of the archive at path to comment (UTF-8, as stored; null or "" removes
 * it). The entries stay byte for byte; the central directory and end records are written anew
 * in place, the old ones put back on any failure. WM_ZIP_WRITING is sent before the write.
 * Answers CMPR_OK; CMPR_SKIPPED when the archive already has that comment (the file is
 * untouched); CMPR_ERR_ARGUMENT for a null or empty path; CMPR_ERR_COMMENT_LENGTH for a
 * comment over 65,535 bytes; or, the archive as it was, the codes an add gives when it cannot
 * open, read or write the archive (CMPR_ERR_OPEN for a missing one: no archive is created).
 */
CMPRLIB_API int32_t ZIPSETCOMMENT(const char* path, const char* comment, HWND window);

/* Sets the language of prompts and messages. Answers CMPR_OK, or CMPR_ERR_ARGUMENT for an
 * ordinal outside 0..3 (the language is then unchanged). */
CMPRLIB_API int32_t ZIPSETLANGUAGE(int32_t language);

/* Sets the compression mode of later adds. Answers 1 when the mode was taken, 0 when the
 * ordinal is none of the four modes (the mode is then unchanged). */
CMPRLIB_API int32_t ZIPSETMODE(int32_t mode);

/*
 * Asks every running operation of the process, and every later one, to stop (request
 * non-zero), or clears the request (0). A stopped operation ends as soon as it can: between
 * two pieces of a large file's compression, at its next notification, or while it waits for
 * the archive's lock; it leaves the archive as it was and answers CMPR_ERR_CANCELLED. It only
 * stores to a lock-free atomic and may be called from a signal handler. Answers the number of
 * operations running as it was called (0: none to stop).
 */
CMPRLIB_API int32_t ZIPSTOP(int32_t request);

/* Encryption methods of entries added with a password. The traditional one is weak (a known
 * plain text breaks it): it is for tools that read nothing newer. */
#define CMPR_ENCRYPT_AES256 0    /* AES-256, WinZip AE-2 */
#define CMPR_ENCRYPT_ZIPCRYPTO 1 /* traditional PKWARE encryption */

/* Sets the encryption method of later adds with a password (CMPR_ENCRYPT_). Answers CMPR_OK,
 * or CMPR_ERR_ARGUMENT for another value (the method is then unchanged). */
CMPRLIB_API int32_t ZIPSETENCRYPTION(int32_t method);

/* Rewrites the whole archive at path as the disks of a split set, as zip -s writes them:
 * NAME.z01, NAME.z02, ..., and NAME.zip in place of the archive, the first at most first_size
 * bytes, each next at most next_size (both at least 65,536). The entries are copied byte for
 * byte, each local header whole on one disk; the central records get their disks and offsets;
 * the first disk starts with the split signature. zip -s 0 joins the set, unzip, 7z and
 * XTRCLIB read it. The disks are written under temporary names beside the archive, synced,
 * and renamed into place, NAME.zip last; disks of an older set past the new last are
 * removed. Sends WM_ZIP_SPLITTING and WM_ZIP_SPLITTED per disk. Answers CMPR_OK;
 * CMPR_SKIPPED when the archive fits in first_size (left whole); CMPR_ERR_ARGUMENT for a null
 * or empty path or a size below 65,536; CMPR_ERR_SPLIT; CMPR_ERR_CANCELLED; or the codes a
 * change gives when it cannot open, read or write the archive. On a failure the archive is
 * as it was. */
CMPRLIB_API int32_t ZIPSPLITARCHIVE(const char *path, int64_t first_size, int64_t next_size, HWND window);

/* Rewrites the split set whose last disk is path (NAME.zip beside NAME.z01 ...) as one whole
 * archive NAME.zip, under the exclusive lock of NAME.zip: the entries copied byte for byte, the
 * central records given disk 0 and their offsets, written under a temporary name, synced and
 * renamed over NAME.zip; then the other disks are removed. WM_ZIP_WRITING is sent before the
 * write. volume_size (may be null) is set to the size of the set's first disk, NAME.z01. Answers CMPR_OK; CMPR_SKIPPED for an archive that is no split set (untouched);
 * CMPR_ERR_ARGUMENT for a null or empty path; CMPR_ERR_OPEN, _READ, _WRITE, _IN_USE,
 * _CANCELLED; CMPR_ERR_DAMAGED when the set does not read (a disk missing too). On a failure
 * the set is as it was. */
CMPRLIB_API int32_t ZIPJOINARCHIVE(const char *path, int64_t *volume_size, HWND window);

/* A short English text for a result code, for messages. */
static inline const char *cmpr_error_text(int32_t code) {
    switch (code) {
    case CMPR_OK: return "no error";
    case CMPR_SKIPPED: return "nothing matched, or the entry was kept";
    case CMPR_ERR_ARGUMENT: return "invalid argument";
    case CMPR_ERR_OPEN: return "the archive cannot be opened or created";
    case CMPR_ERR_NOT_ZIP: return "not a ZIP archive";
    case CMPR_ERR_DAMAGED: return "the archive is damaged: repair it first";
    case CMPR_ERR_READ: return "reading the archive failed";
    case CMPR_ERR_WRITE: return "writing the archive failed";
    case CMPR_ERR_NO_SPACE: return "no space left on the device";
    case CMPR_ERR_TOO_LARGE: return "the file size limit was reached";
    case CMPR_ERR_MEMORY: return "out of memory";
    case CMPR_ERR_CRYPTO: return "encryption failed";
    case CMPR_ERR_RESTORE: return "writing failed and the archive could not be restored: repair it";
    case CMPR_ERR_NOTHING_FOUND: return "no entry could be recovered";
    case CMPR_ERR_CANCELLED: return "cancelled";
    case CMPR_ERR_IN_USE: return "the archive is in use";
    case CMPR_ERR_DROPPED: return "repaired, but damaged entries were dropped";
    case CMPR_ERR_KEPT_DAMAGED: return "repaired, but entries with damaged data were kept";
    case CMPR_ERR_COMMENT_LENGTH: return "the comment is longer than 65,535 bytes";
    case CMPR_ERR_SPLIT: return "the archive is too large to be split without zip64 records";
    case CMPR_ERR_FILE_READ: return "cannot read the file";
    case CMPR_ERR_FILE_NAME: return "the file's name cannot be stored";
    case CMPR_ERR_FILE_TYPE: return "not a file, folder or link";
    default: return "unknown error";
    }
}

/* The text of cmpr_error_text for a result code in language: CMPR_LANG_FRENCH,
 * _ENGLISH or _GERMAN; English for any other language. */
static inline const char *cmpr_error_text_in(int32_t code, int32_t language) {
    if (language == CMPR_LANG_FRENCH) {
        switch (code) {
        case CMPR_OK: return "aucune erreur";
        case CMPR_SKIPPED: return "rien ne correspondait, ou l'entr\xC3\xA9" "e a \xC3\xA9t\xC3\xA9 gard\xC3\xA9" "e";
        case CMPR_ERR_ARGUMENT: return "argument non valable";
        case CMPR_ERR_OPEN: return "impossible d'ouvrir ou de cr\xC3\xA9" "er l'archive";
        case CMPR_ERR_NOT_ZIP: return "ce n'est pas une archive ZIP";
        case CMPR_ERR_DAMAGED: return "l'archive est endommag\xC3\xA9" "e : r\xC3\xA9parez-la d'abord";
        case CMPR_ERR_READ: return "la lecture de l'archive a \xC3\xA9" "chou\xC3\xA9";
        case CMPR_ERR_WRITE: return "l'\xC3\xA9" "criture de l'archive a \xC3\xA9" "chou\xC3\xA9";
        case CMPR_ERR_NO_SPACE: return "plus de place sur le p\xC3\xA9riph\xC3\xA9rique";
        case CMPR_ERR_TOO_LARGE: return "la taille maximale de fichier est atteinte";
        case CMPR_ERR_MEMORY: return "m\xC3\xA9moire insuffisante";
        case CMPR_ERR_CRYPTO: return "le chiffrement a \xC3\xA9" "chou\xC3\xA9";
        case CMPR_ERR_RESTORE: return "l'\xC3\xA9" "criture a \xC3\xA9" "chou\xC3\xA9 et l'archive n'a pu \xC3\xAAtre r\xC3\xA9tablie : r\xC3\xA9parez-la";
        case CMPR_ERR_NOTHING_FOUND: return "aucune entr\xC3\xA9" "e n'a pu \xC3\xAAtre r\xC3\xA9" "cup\xC3\xA9r\xC3\xA9" "e";
        case CMPR_ERR_CANCELLED: return "annul\xC3\xA9";
        case CMPR_ERR_IN_USE: return "l'archive est en cours d'utilisation";
        case CMPR_ERR_DROPPED: return "r\xC3\xA9par\xC3\xA9" "e, mais des entr\xC3\xA9" "es endommag\xC3\xA9" "es ont \xC3\xA9t\xC3\xA9 retir\xC3\xA9" "es";
        case CMPR_ERR_KEPT_DAMAGED: return "r\xC3\xA9par\xC3\xA9" "e, mais des entr\xC3\xA9" "es aux donn\xC3\xA9" "es endommag\xC3\xA9" "es ont \xC3\xA9t\xC3\xA9 gard\xC3\xA9" "es";
        case CMPR_ERR_COMMENT_LENGTH: return "le commentaire d\xC3\xA9passe 65 535 octets";
        case CMPR_ERR_SPLIT: return "l'archive est trop grande pour \xC3\xAAtre fractionn\xC3\xA9" "e sans enregistrements zip64";
        case CMPR_ERR_FILE_READ: return "impossible de lire le fichier";
        case CMPR_ERR_FILE_NAME: return "le nom du fichier ne peut \xC3\xAAtre enregistr\xC3\xA9";
        case CMPR_ERR_FILE_TYPE: return "ni un fichier, ni un dossier, ni un lien";
        default: return "erreur inconnue";
        }
    }
    if (language == CMPR_LANG_GERMAN) {
        switch (code) {
        case CMPR_OK: return "kein Fehler";
        case CMPR_SKIPPED: return "nichts passte, oder der Eintrag wurde behalten";
        case CMPR_ERR_ARGUMENT: return "ung\xC3\xBCltiges Argument";
        case CMPR_ERR_OPEN: return "das Archiv kann nicht ge\xC3\xB6" "ffnet oder angelegt werden";
        case CMPR_ERR_NOT_ZIP: return "kein ZIP-Archiv";
        case CMPR_ERR_DAMAGED: return "das Archiv ist besch\xC3\xA4" "digt: zuerst reparieren";
        case CMPR_ERR_READ: return "das Lesen des Archivs ist fehlgeschlagen";
        case CMPR_ERR_WRITE: return "das Schreiben des Archivs ist fehlgeschlagen";
        case CMPR_ERR_NO_SPACE: return "kein Platz mehr auf dem Ger\xC3\xA4t";
        case CMPR_ERR_TOO_LARGE: return "die Gr\xC3\xB6\xC3\x9F" "engrenze f\xC3\xBCr Dateien ist erreicht";
        case CMPR_ERR_MEMORY: return "nicht genug Speicher";
        case CMPR_ERR_CRYPTO: return "die Verschl\xC3\xBCsselung ist fehlgeschlagen";
        case CMPR_ERR_RESTORE: return "das Schreiben ist fehlgeschlagen und das Archiv konnte nicht wiederhergestellt werden: reparieren";
        case CMPR_ERR_NOTHING_FOUND: return "kein Eintrag konnte gerettet werden";
        case CMPR_ERR_CANCELLED: return "abgebrochen";
        case CMPR_ERR_IN_USE: return "das Archiv wird gerade benutzt";
        case CMPR_ERR_DROPPED: return "repariert, aber besch\xC3\xA4" "digte Eintr\xC3\xA4ge wurden entfernt";
        case CMPR_ERR_KEPT_DAMAGED: return "repariert, aber Eintr\xC3\xA4ge mit besch\xC3\xA4" "digten Daten wurden behalten";
        case CMPR_ERR_COMMENT_LENGTH: return "der Kommentar ist l\xC3\xA4nger als 65.535 Bytes";
        case CMPR_ERR_SPLIT: return "das Archiv ist zu gro\xC3\x9F, um ohne zip64-Eintr\xC3\xA4ge geteilt zu werden";
        case CMPR_ERR_FILE_READ: return "die Datei kann nicht gelesen werden";
        case CMPR_ERR_FILE_NAME: return "der Name der Datei kann nicht gespeichert werden";
        case CMPR_ERR_FILE_TYPE: return "weder Datei noch Ordner noch Link";
        default: return "unbekannter Fehler";
        }
    }
    return cmpr_error_text(code);
}

#ifdef __cplusplus
}
#endif

#endif
