// NamePages.cpp - the pages chosen for archives' names, one table for the application.
#include "NamePages.h"

#include <QFileInfo>
#include <QString>

#include <map>

namespace {

std::map<std::string, std::string>& Pages() {
    static std::map<std::string, std::string> pages;
    return pages;
}

// One archive opened by two relative paths, or by its path and a relative one, is one key.
std::string Key(const std::string& archive) {
    return QFileInfo(QString::fromStdString(archive)).absoluteFilePath().toStdString();
}

}  // namespace

std::string NamePageOf(const std::string& archive) {
    const auto found = Pages().find(Key(archive));
    return found == Pages().end() ? std::string("auto") : found->second;
}

void KeepNamePage(const std::string& archive, const std::string& page) {
    if (page == "auto") Pages().erase(Key(archive));
    else Pages()[Key(archive)] = page;
}
