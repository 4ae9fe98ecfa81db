// Writing one new entry: its local header and its data, compressed (libdeflate in memory for
// small files, zlib streaming for large ones, so memory stays bounded), stored when deflate
// would not make it smaller, and encrypted when a password is given.
#ifndef CMPRLIB_ENTRY_WRITER_H
#define CMPRLIB_ENTRY_WRITER_H

#include "cmprlib.h"
#include "Directory.h"
#include "Output.h"
#include "Sources.h"

#include <memory>
#include <string>

namespace cmpr {

class EntryWriter {
public:
    // level 0 stores every file; password empty writes entries unencrypted.
    EntryWriter(int level, std::string password, HWND window);
    ~EntryWriter();
    EntryWriter(const EntryWriter&) = delete;
    EntryWriter& operator=(const EntryWriter&) = delete;

    // Writes source at out's position and fills record. Answers CMPR_OK; CMPR_ERR_FILE_READ
    // when the file could not be read (out is back where it was); CMPR_ERR_CANCELLED when the
    // window asked to end; or a code greater than 1 when writing failed.
    int Write(Output& out, const Source& source, CentralRecord& record);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The result code for a failed write's errno.
int WriteFailure(int error);

}  // namespace cmpr

#endif
