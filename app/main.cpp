// main.cpp - starts Arcwell: its title, its forms, the archives named on the command line,
// then the message loop until the frame closes. A frame that runs already takes the archives.
#include "DesktopActions.h"
#include "FrameSocket.h"
#include "HostServices.h"
#include "Language.h"
#include "Main.h"
#include "MainGuard.h"
#include "MainStartup.h"
#include "Signals.h"
#include "Translations.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FollowLocaleLanguage();
    LoadTranslations(TranslationFolders());
    InstallStopSignals();
    SetApplicationTitle();
    // The file managers' actions run without the frame.
    if (const auto status = RunDesktopAction(QApplication::arguments())) return *status;
    bool newInstance = false;
    const QStringList archives = ArchivesNamed(QApplication::arguments(), &newInstance);
    // One frame per session: the one that runs opens the archives, and this start ends.
    if (!newInstance && HandToRunningFrame(archives)) return 0;
    CreateForms();
    TFrameServer server(ShowHandedArchives);
    server.Listen();
    InstallQtHostServices();
    MainForm->show();
    Guarded([&] { OpenArchives(archives); });
    const int result = QApplication::exec();
    RemoveQtHostServices();
    FreeForms();
    return result;
}
