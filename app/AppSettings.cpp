// AppSettings.cpp - the settings file of the user.
#include "AppSettings.h"

#include <QStandardPaths>

// The file that QSettings names for organisation and application "arcwell" on Linux, named
// here from the config folder of the moment rather than the one Qt keeps from its first use.
std::unique_ptr<QSettings> OpenSettings() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + "/arcwell/arcwell.conf", QSettings::IniFormat);
}
