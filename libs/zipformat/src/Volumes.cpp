// Naming the volumes of split archives.
#include "arcwell/zipformat/Volumes.h"

#include <cctype>
#include <cstdio>

namespace arcwell::zipformat {

namespace {

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Numbered(std::uint32_t number, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*u", width, number);
    return text;
}

}  // namespace

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

VolumeName NameVolume(std::string_view path) {
    VolumeName volume;
    const std::string_view base = BaseName(path);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return volume;
    const std::string_view suffix = base.substr(dot + 1);
    const std::string_view stem = path.substr(0, path.size() - suffix.size() - 1);
    if (suffix == "zip" || suffix == "ZIP") {
        volume = VolumeName{VolumeNaming::kNumbered, std::string(stem), suffix == "ZIP", true, 0, 3};
    } else if (suffix.size() >= 3 && (suffix[0] == 'z' || suffix[0] == 'Z') && AllDigits(suffix.substr(1))) {
        const unsigned long number = std::stoul(std::string(suffix.substr(1)));
        if (number >= 1 && number <= 0xFFFF)
            volume = VolumeName{VolumeNaming::kNumbered, std::string(stem), suffix[0] == 'Z', false,
                                static_cast<std::uint32_t>(number - 1), 3};
    } else if (suffix.size() >= 3 && suffix.size() <= 6 && AllDigits(suffix)) {
        const unsigned long number = std::stoul(std::string(suffix));
        if (number >= 1)
            volume = VolumeName{VolumeNaming::kPieces, std::string(stem), false, false,
                                static_cast<std::uint32_t>(number - 1), static_cast<std::uint32_t>(suffix.size())};
    }
    return volume;
}

std::string NumberedVolume(const VolumeName& volume, std::uint32_t disk, std::uint32_t last) {
    if (disk == last) return volume.stem + (volume.upper ? ".ZIP" : ".zip");
    return volume.stem + (volume.upper ? ".Z" : ".z") + Numbered(disk + 1, 2);
}

std::string PieceVolume(const VolumeName& volume, std::uint32_t index) {
    return volume.stem + "." + Numbered(index + 1, static_cast<int>(volume.digits));
}

}  // namespace arcwell::zipformat
