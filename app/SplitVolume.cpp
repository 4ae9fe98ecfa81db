// SplitVolume.cpp - the names of split archives' volumes.
#include "SplitVolume.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QRegularExpression kDisk(R"(^(.*)\.([zZ])\d{2,}$)");
const QRegularExpression kArchive(R"(\.(zip|z\d{2,}|\d{3,})$)", QRegularExpression::CaseInsensitiveOption);

}  // namespace

QString ArchiveOfVolume(const QString& path) {
    const QRegularExpressionMatch disk = kDisk.match(path);
    if (!disk.hasMatch()) return path;
    const QString last = disk.captured(1) + (disk.captured(2) == "Z" ? ".ZIP" : ".zip");
    return QFileInfo::exists(last) ? last : path;  // else the library names it missing
}

bool IsArchiveName(const QString& path) { return kArchive.match(path).hasMatch(); }
