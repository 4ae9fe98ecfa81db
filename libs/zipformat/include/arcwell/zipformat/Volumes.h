// How the volumes of a split archive are named beside each other.
//
// Two kinds of sets are written by common tools: the disks of one archive, NAME.z01, NAME.z02,
// ..., NAME.zip (the last, which holds the central directory), whose records give each
// entry's disk; and one archive cut into pieces of bytes, NAME.001, NAME.002, ..., read as
// their concatenation. Any volume names its set.
#ifndef ARCWELL_ZIPFORMAT_VOLUMES_H
#define ARCWELL_ZIPFORMAT_VOLUMES_H

#include <cstdint>
#include <string>
#include <string_view>

namespace arcwell::zipformat {

enum class VolumeNaming {
    kNone,      // a name of neither kind
    kNumbered,  // NAME.z01 ... NAME.zip: the disks of a set
    kPieces,    // NAME.001, NAME.002, ...: pieces of bytes
};

// What a volume's path says of its set.
struct VolumeName {
    VolumeNaming naming = VolumeNaming::kNone;
    std::string stem;        // the path without the volume's suffix (".zip", ".z01", ".001")
    bool upper = false;      // the suffix is in capitals (".ZIP", ".Z01"): its siblings are too
    bool last = false;       // kNumbered: the path is NAME.zip, the set's last disk
    std::uint32_t index = 0; // kNumbered: the disk (from 0) unless last; kPieces: the piece (from 0)
    std::uint32_t digits = 3; // kPieces: the width of the number
};

// Reads a volume's path: NAME.zip and NAME.zNN (two digits or more) are numbered disks,
// NAME.NNN (three digits or more, from 001) pieces; anything else is kNone.
VolumeName NameVolume(std::string_view path);

// The path of disk (from 0) of the numbered set of volume whose last disk is last: NAME.zip
// for the last, else NAME.z01, NAME.z02, ... (NAME.z100 from the hundredth on).
std::string NumberedVolume(const VolumeName& volume, std::uint32_t disk, std::uint32_t last);

// The path of piece index (from 0) of the pieces of volume: NAME.001, NAME.002, ...
std::string PieceVolume(const VolumeName& volume, std::uint32_t index);

// The file name of path: what follows its last "/".
std::string_view BaseName(std::string_view path);

}  // namespace arcwell::zipformat

#endif
