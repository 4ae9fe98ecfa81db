/*
 * cmprlib.h - CMPRLIB, the compression library: adds entries to ZIP archives, deletes them
 * and repairs archives. The library answers through the window-message layer
 * (arcwell/platform.h): it sends progress messages to the window that each operation names.
 *
 * Settings that hold for every later operation of the process: the message language
 * (ZIPSETLANGUAGE) and the compression mode (ZIPSETMODE). Every integer argument and result
 * is 32 bits. Every entry may be called from several threads at once; the settings are one
 * for the process, and an operation takes them as they stand when it starts.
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

/* Result codes. 0 is success; every failure has its own code. */
#define CMPR_OK 0
#define CMPR_ERR_ARGUMENT 1 /* an ordinal out of range, a null path */

/*
 * Progress messages, sent to the window that an operation names while it works. A file name
 * in lParam is a pointer to a NUL-terminated UTF-8 text that lives until the message
 * returns. Message numbers are those of the window-message layer.
 */
#define WM_ZIP_FILEZIPPED 1069 /* a file was added: wParam percent saved by compression (signed 16-bit), lParam file name */
#define WM_ZIP_ZIPPING 1070    /* a file is being added: wParam its size in bytes (signed 32-bit), lParam file name */
#define WM_ZIP_DELETING 1071   /* entries are being deleted: no arguments */
#define WM_ZIP_WRITING 1072    /* the archive is being written: lParam its file name */
#define WM_ZIP_REPAIRING 1073  /* the archive is being repaired: no arguments */
#define WM_ZIP_COMPUTE 1076    /* the files to add were counted: wParam their number (signed 32-bit) */
#define WM_ZIP_REPLACE 1077    /* a name the archive holds is about to be replaced: wParam non-zero when the file is newer (low byte), lParam file name */
#define WM_ZIP_SPLITTING 1085  /* a part of a split archive is being written: wParam its size in bytes (signed 32-bit), lParam file name */
#define WM_ZIP_SPLITTED 1086   /* a part was written: wParam its size in bytes (32-bit), lParam part number (signed 16-bit) */

/* Language of prompts and messages. */
#define CMPR_LANG_FRENCH 0
#define CMPR_LANG_ENGLISH 1
#define CMPR_LANG_GERMAN 2
#define CMPR_LANG_NONE 3 /* no prompts: every question takes its safe answer */

/* Compression modes and what later adds use for each. */
#define CMPR_MODE_NORMAL 0 /* deflate, level 6 */
#define CMPR_MODE_FAST 1   /* deflate, level 1 */
#define CMPR_MODE_SLOW 2   /* deflate, level 9 */
#define CMPR_MODE_STORE 3  /* stored, no compression */

/* Sets the language of prompts and messages. Answers CMPR_OK, or CMPR_ERR_ARGUMENT for an
 * ordinal outside 0..3 (the language is then unchanged). */
CMPRLIB_API int32_t ZIPSETLANGUAGE(int32_t language);

/* Sets the compression mode of later adds. Answers 1 when the mode was taken, 0 when the
 * ordinal is none of the four modes (the mode is then unchanged). */
CMPRLIB_API int32_t ZIPSETMODE(int32_t mode);

#ifdef __cplusplus
}
#endif

#endif
