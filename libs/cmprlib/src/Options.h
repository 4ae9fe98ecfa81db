// Choices that only tests change: writing zip64 records even where every field fits, so that
// the zip64 paths can be checked on small files.
#ifndef CMPRLIB_OPTIONS_H
#define CMPRLIB_OPTIONS_H

namespace cmpr {

bool ForcedZip64();
void SetForcedZip64(bool forced);

}  // namespace cmpr

#endif
