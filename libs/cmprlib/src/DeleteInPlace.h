// A delete made in the archive's own file: the deleted entries' blocks cut out by the file
// system, so that the entries after them move down without a byte of theirs being copied.
#ifndef CMPRLIB_DELETE_IN_PLACE_H
#define CMPRLIB_DELETE_IN_PLACE_H

#include "Archive.h"

#include <optional>
#include <vector>

namespace cmpr {

// Deletes the entries keep does not mark from the archive in its own file, when they stand
// side by side and the archive is large enough for the cut to pay: the whole blocks they fill
// are cut out of the file, the few bytes left of them become padding in the local header of
// the entry after them (an extra field block of zeros), and the directory is written anew
// after the entries. The change is in a synced journal first; from its cut on it can only be
// completed, which the next call of either library does should this one be killed.
// Answers nothing when it cannot be done so (entries apart, a small archive, a file system
// that cannot cut a range: the archive then untouched, for a rewrite beside), CMPR_OK, or a
// code greater than 1: the archive as it was, or, after a failure of the disk past the cut,
// completed by the next call.
std::optional<int> DeleteInPlace(OpenArchive& archive, const std::vector<bool>& keep);

}  // namespace cmpr

#endif
