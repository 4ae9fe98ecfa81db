// OpenWith.cpp - the desktop's default application for a file, its desktop entries, and the
// "Open With" dialog.
#include "OpenWith.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How long an opener may take to say that it found no application.
constexpr int kOpenerWait = 5000;

// Runs program with arguments; answers whether it ended well within the wait, or is still
// running then (an opener that runs the application itself), left to run on its own.
bool OpenerSucceeds(const QString& program, const QStringList& arguments) {
    // On the heap because it may have to outlive this call: destroying a QProcess kills a program
    // still running in it.
    auto* opener = new QProcess;
    opener->setProgram(program);
    opener->setArguments(arguments);
    // With null devices the opener has no pipe to this program that could fill up unread.
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    if (!opener->waitForFinished(kOpenerWait)) {
        // From here the object frees itself once the program ends, which relies on the event loop
        // running.
        QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
        return true;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    delete opener;
    return opened;
}

// The [Desktop Entry] group of a desktop entry file, key by key (localised keys left out).
QHash<QString, QString> EntryKeys(const QString& path) {
    QHash<QString, QString> keys;
    QFile file(path);
    // An unreadable file gives no keys, and DesktopApps then skips it for lacking a Type.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    QTextStream in(&file);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            // Any other group header turns collecting off, so the Exec of a later action group
            // cannot replace the main one.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        // Only the first equals sign separates, so a value such as "env A=1 app" keeps its own. A
        // position of 0 or -1 means there is no key.
        const auto equals = line.indexOf('=');
        if (!inEntry || line.startsWith('#') || equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        if (!key.contains('[')) keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The file's type and every type it is a kind of.
QStringList TypesOf(const QString& file) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    return QStringList{type.name()} + type.allAncestors();
}

bool Declares(const TDesktopApp& app, const QStringList& types) {
    // Since types includes the ancestors, an application that declares only text/plain also
    // matches a file whose own type derives from it.
    return std::any_of(types.begin(), types.end(), [&](const QString& type) { return app.mimeTypes.contains(type); });
}

}  // namespace

bool DesktopOpens(const QString& file) {
    // The first opener installed gives the final answer: when gio is found but fails, xdg-open is
    // not tried. The call can block for as long as OpenerSucceeds waits.
    if (const QString gio = QStandardPaths::findExecutable("gio"); !gio.isEmpty())
        return OpenerSucceeds(gio, {"open", file});
    if (const QString xdgOpen = QStandardPaths::findExecutable("xdg-open"); !xdgOpen.isEmpty())
        return OpenerSucceeds(xdgOpen, {file});
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

QList<TDesktopApp> DesktopApps() {
    QList<TDesktopApp> apps;
    QSet<QString> seen;
    // Debian's name for the desktop's terminal emulator, which runs the command after -e.
    const QString terminal = QStandardPaths::findExecutable("x-terminal-emulator");
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        for (const QFileInfo& entry : QDir(folder).entryInfoList({"*.desktop"}, QDir::Files, QDir::Name)) {
            // Folders come in order of precedence, the user's own first, so the first entry with a
            // given file name wins. It is recorded before its keys are checked, so a user's copy
            // with Hidden=true also suppresses the system entry of that name.
            if (seen.contains(entry.fileName())) continue;
            seen.insert(entry.fileName());
            const QHash<QString, QString> keys = EntryKeys(entry.filePath());
            if (keys.value("Type") != "Application" || keys.value("NoDisplay") == "true" ||
                keys.value("Hidden") == "true" || keys.value("Exec").isEmpty())
                continue;
            QString exec = keys.value("Exec");
            if (keys.value("Terminal") == "true") {
                // A terminal program is left out of the list when there is no emulator to run it
                // in.
                if (terminal.isEmpty()) continue;
                // The path is quoted because CommandFor later splits this text at blanks.
                exec = "\"" + terminal + "\" -e " + exec;
            }
            // An entry without a Name goes by its file's base name. MIME lists usually end in a
            // semicolon, so empty parts are dropped.
            apps.append({keys.value("Name", entry.baseName()), exec, keys.value("Icon"),
                         keys.value("MimeType").split(';', Qt::SkipEmptyParts)});
        }
    }
    std::sort(apps.begin(), apps.end(), [](const TDesktopApp& a, const TDesktopApp& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return apps;
}

// Words split at blanks outside double quotes, where a backslash takes the next character.
QStringList CommandFor(const QString& exec, const QString& file) {
    QStringList words;
    QString word;
    bool quoted = false;
    // Kept apart from word being empty, so that "" in a command still yields an empty argument.
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Applies inside and outside quotes. A backslash at the very end has nothing to take and
        // stays as an ordinary character.
        if (c == '\\' && i + 1 < exec.size()) {
            word += exec[++i];
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c.isSpace() && !quoted) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // Ends the last word, which has no blank after it; an unclosed quote simply runs to the end of
    // the text.
    if (inWord) words << word;
    // Field codes are replaced after splitting, so a file name with blanks stays one argument:
    // "viewer --new %U" with /tmp/a b.txt becomes viewer, --new and /tmp/a b.txt.
    QStringList command;
    bool named = false;
    for (const QString& w : words) {
        if (w == "%f" || w == "%F" || w == "%u" || w == "%U") {
            command << file;
            named = true;
        } else if (w.size() == 2 && w[0] == '%' && w[1] != '%') {
            continue;  // %i, %c, %k and the deprecated codes
        } else {
            command << QString(w).replace("%%", "%");
        }
    }
    // A command without a file code, such as a bare program name typed by hand, gets the file as
    // its last argument. An empty command stays empty, which Command and Launch test for.
    if (!command.isEmpty() && !named) command << file;
    return command;
}

TOpenWithDialog::TOpenWithDialog(const QString& file, QWidget* parent) : QDialog(parent), file_(file) {
    setWindowTitle(tr("Open With"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Open %1 with:").arg(QFileInfo(file).fileName()), this));
    AppList = new QListWidget(this);
    layout->addWidget(AppList);
    const QStringList types = TypesOf(file);
    QList<TDesktopApp> apps = DesktopApps();
    // Brings the applications that declare the file's type to the front; being stable, it keeps
    // the name order of DesktopApps within both parts.
    std::stable_partition(apps.begin(), apps.end(), [&](const TDesktopApp& app) { return Declares(app, types); });
    for (const TDesktopApp& app : apps) {
        auto* row = new QListWidgetItem(QIcon::fromTheme(app.icon), app.name, AppList);
        // The row carries its raw Exec text, field codes included, for the selection handler below
        // to copy into the edit.
        row->setData(Qt::UserRole, app.exec);
        row->setToolTip(app.exec);
    }
    layout->addWidget(new QLabel(tr("Command:"), this));
    auto* commandRow = new QHBoxLayout;
    CommandEdit = new QLineEdit(this);
    BrowseBtn = new QPushButton(tr("Browse..."), this);
    commandRow->addWidget(CommandEdit, 1);
    commandRow->addWidget(BrowseBtn);
    layout->addLayout(commandRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkBtn = buttons->button(QDialogButtonBox::Ok);
    // The edit starts empty and textChanged fires only on a change, so the button has to be
    // disabled by hand at first.
    OkBtn->setEnabled(false);
    layout->addWidget(buttons);

    connect(AppList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* row) {
        // A row only fills in the edit, whose text is what Launch runs, so the person can still
        // alter the command. The row is null when the list loses its current item.
        if (row) CommandEdit->setText(row->data(Qt::UserRole).toString());
    });
    connect(AppList, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(CommandEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { OkBtn->setEnabled(!text.trimmed().isEmpty()); });
    connect(BrowseBtn, &QPushButton::clicked, this, &TOpenWithDialog::Browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(400, 420);
}

// A program file chosen in a file dialog, quoted so that blanks in its path stay in it.
void TOpenWithDialog::Browse() {
    const QString program = QFileDialog::getOpenFileName(this, tr("Choose a Program"), "/usr/bin", QString(), nullptr,
                                                         QFileDialog::DontUseNativeDialog);
    // Quotes inside the path are escaped, since CommandFor would otherwise end the quoted part
    // there.
    if (!program.isEmpty()) CommandEdit->setText("\"" + QString(program).replace('"', "\\\"") + "\"");
}

QString TOpenWithDialog::Command() const {
    const QStringList command = CommandFor(CommandEdit->text(), file_);
    // Gives the program's bare file name: "/usr/bin/gimp %U" answers gimp, and a blank edit
    // answers an empty string.
    return command.isEmpty() ? QString() : QFileInfo(command.first()).fileName();
}

bool TOpenWithDialog::Launch() const {
    // Accepting the dialog starts nothing by itself; the program runs only when this is called.
    // The text is parsed afresh, so the edit's current content counts.
    QStringList command = CommandFor(CommandEdit->text(), file_);
    if (command.isEmpty()) return false;
    const QString program = command.takeFirst();
    // The words go to the program directly, without a shell, so shell syntax such as pipes or
    // variables is not interpreted. The program keeps running after this one exits, and true says
    // only that it started.
    return QProcess::startDetached(program, command);
}
