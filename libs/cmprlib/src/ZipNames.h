// The format core's names that CMPRLIB's files use throughout: its constants and byte fields.
// CMPRLIB has its own CentralRecord and Directory (records kept as stored, for writing back),
// so the core's namespace is not brought in whole.
#ifndef CMPRLIB_ZIP_NAMES_H
#define CMPRLIB_ZIP_NAMES_H

#include "arcwell/zipformat/Cursor.h"
#include "arcwell/zipformat/Format.h"

namespace cmpr {

namespace zf = arcwell::zipformat;

using zf::Bytes;
using zf::Le16;
using zf::Le32;
using zf::Le64;
using zf::SetLe16;
using zf::SetLe32;
using zf::SetLe64;
using zf::Writer;

using zf::kAesCodeSize;
using zf::kAesMethod;
using zf::kAesTag;
using zf::kAesVerifierSize;
using zf::kCentralSignature;
using zf::kCentralSize;
using zf::kDeflated;
using zf::kDescriptorSignature;
using zf::kEndSignature;
using zf::kEndSize;
using zf::kFlagDescriptor;
using zf::kFlagEncrypted;
using zf::kFlagUtf8;
using zf::kLocalSignature;
using zf::kLocalSize;
using zf::kMadeByUnix;
using zf::kMax16;
using zf::kMax32;
using zf::kStored;
using zf::kTimestampTag;
using zf::kUnixTag;
using zf::kZip64EndSignature;
using zf::kZip64EndSize;
using zf::kZip64LocatorSignature;
using zf::kZip64LocatorSize;
using zf::kZip64Tag;
using zf::kZipCryptoHeaderSize;

}  // namespace cmpr

#endif
