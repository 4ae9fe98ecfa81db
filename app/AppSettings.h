// AppSettings.h - the settings that outlive a run: one file per user in the desktop's config
// folder, $XDG_CONFIG_HOME/arcwell/arcwell.conf (~/.config/arcwell/arcwell.conf by default).
#ifndef ARCWELL_APPSETTINGS_H
#define ARCWELL_APPSETTINGS_H

#include <QSettings>

#include <memory>

// The settings file, opened afresh: each read sees what the last write stored, and each write
// reaches the disk when the answer goes. The folder is looked up at each call, so a changed
// XDG_CONFIG_HOME takes effect at once.
std::unique_ptr<QSettings> OpenSettings();

#endif
