// HostServices.h - how the ZIP libraries reach the user in this application: questions in a
// message box, passwords in a masked input dialog, files opened by the desktop.
#ifndef ARCWELL_HOSTSERVICES_H
#define ARCWELL_HOSTSERVICES_H

// Installs the Qt host services into the window-message layer.
void InstallQtHostServices();

// Removes them again; the libraries then take their safe answers.
void RemoveQtHostServices();

#endif
