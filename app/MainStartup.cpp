// MainStartup.cpp - the application's title, its long-lived forms and its command line.
#include "MainStartup.h"

#include "FramePlace.h"
#include "Main.h"
#include "MainGuard.h"
#include "Unzipfrm.h"
#include "Zipfrm.h"
#include "Zipping.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>

// The title is the application's name, which the desktop shows for the running program (on
// X11 the class of its windows). It is not set as the display name, which Qt would append
// to every window's title.
void SetApplicationTitle() {
    QApplication::setApplicationName("Arcwell Example");
    QApplication::setApplicationVersion(ARCWELL_VERSION);
    QApplication::setDesktopFileName("arcwell");
    // The installed icon where the desktop's theme has it, else the one built in.
    Q_INIT_RESOURCE(arcwell);
    QApplication::setWindowIcon(QIcon::fromTheme("arcwell", QIcon(":/icons/arcwell.svg")));
}

QStringList ArchivesNamed(const QStringList& arguments, bool* newInstance) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("TMainForm", "A ZIP archive manager."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption ownFrame(
        "new-instance", QCoreApplication::translate("Startup", "Open a frame of its own, not the windows of the running one."));
    parser.addOption(ownFrame);
    parser.addPositionalArgument("archives", QCoreApplication::translate("Startup", "ZIP archives to open, one window each."),
                                 "[archive.zip...]");
    parser.process(arguments);
    if (newInstance) *newInstance = parser.isSet(ownFrame);
    return parser.positionalArguments();
}

void CreateForms() {
    MainForm = new TMainForm;
    RestoreFramePlace(MainForm);
    // The progress windows stay above the frame: they are its transient windows.
    UnZipForm = new TUnZipForm(MainForm);
    ZipForm = new TZipForm;
    ZippingForm = new TZippingForm(MainForm);
}

void FreeForms() {
    delete ZippingForm;
    ZippingForm = nullptr;
    delete ZipForm;
    ZipForm = nullptr;
    delete UnZipForm;
    UnZipForm = nullptr;
    SaveFramePlace(MainForm);
    delete MainForm;
    MainForm = nullptr;
}

void OpenArchives(const QStringList& paths) {
    for (const QString& path : paths) MainForm->CreateMDIChild(QFileInfo(path).absoluteFilePath(), false);
}

void ShowHandedArchives(const QStringList& paths) {
    if (MainForm->isMinimized()) MainForm->showNormal();
    MainForm->raise();
    MainForm->activateWindow();
    Guarded([&] { OpenArchives(paths); });
}
