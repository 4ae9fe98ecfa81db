// RecentlyUsed.cpp - the bookmark of a used file in the desktop's recently-used.xbel.
#include "RecentlyUsed.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
const QString kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";
// The name and command line that record Arcwell among the applications of a bookmark, the
// command quoted for the shell as the desktop's own readers expect it.
const QString kAppName = "Arcwell";
const QString kAppExec = "'arcwell %u'";

struct TUse {
    QString uri;
    QString mimeType;
    QString now;
};

void WriteApplication(QXmlStreamWriter& out, const TUse& use, qint64 count) {
    out.writeEmptyElement(kBookmarkNs, "application");
    out.writeAttribute("name", kAppName);
    out.writeAttribute("exec", kAppExec);
    out.writeAttribute("modified", use.now);
    out.writeAttribute("count", QString::number(count));
}

// The metadata of a bookmark that has none of Arcwell's yet: its type and one use.
void WriteInfo(QXmlStreamWriter& out, const TUse& use) {
    out.writeStartElement("info");
    out.writeStartElement("metadata");
    out.writeAttribute("owner", "http://freedesktop.org");
    out.writeEmptyElement(kMimeNs, "mime-type");
    out.writeAttribute("type", use.mimeType);
    out.writeStartElement(kBookmarkNs, "applications");
    WriteApplication(out, use, 1);
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndElement();
}

void WriteBookmark(QXmlStreamWriter& out, const TUse& use) {
    out.writeStartElement("bookmark");
    out.writeAttribute("href", use.uri);
    out.writeAttribute("added", use.now);
    out.writeAttribute("modified", use.now);
    out.writeAttribute("visited", use.now);
    WriteInfo(out, use);
    out.writeEndElement();
}

// The bookmark's own start with its times set to now; its other attributes as they were.
void WriteTouchedStart(QXmlStreamWriter& out, const QXmlStreamReader& in, const TUse& use) {
    out.writeStartElement("bookmark");
    for (const QXmlStreamAttribute& attribute : in.attributes()) {
        if (attribute.name() != u"modified" && attribute.name() != u"visited") out.writeAttribute(attribute);
    }
    if (!in.attributes().hasAttribute("added")) out.writeAttribute("added", use.now);
    out.writeAttribute("modified", use.now);
    out.writeAttribute("visited", use.now);
}

// Copies the file there token by token, touching the bookmark of use.uri on the way, or adding
// it at the end. Answers false when the file there is not well formed.
bool CopyWithUse(const QByteArray& old, QXmlStreamWriter& out, const TUse& use) {
    QXmlStreamReader in(old);
    bool inMatch = false;
    bool found = false;
    bool recorded = false;
    qint64 count = 0;
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement() && in.name() == u"bookmark" && in.namespaceUri().isEmpty() &&
            in.attributes().value("href") == use.uri) {
            inMatch = found = true;
            WriteTouchedStart(out, in, use);
            continue;
        }
        if (inMatch && in.isStartElement() && in.name() == u"application" && in.namespaceUri() == kBookmarkNs &&
            in.attributes().value("name") == kAppName) {
            count = in.attributes().value("count").toLongLong();
            in.skipCurrentElement();
            continue;
        }
        if (inMatch && in.isEndElement() && in.name() == u"applications" && in.namespaceUri() == kBookmarkNs) {
            WriteApplication(out, use, count + 1);
            recorded = true;
        }
        if (inMatch && in.isEndElement() && in.name() == u"bookmark" && in.namespaceUri().isEmpty()) {
            if (!recorded) WriteInfo(out, use);
            inMatch = false;
        }
        if (!found && in.isEndElement() && in.name() == u"xbel") WriteBookmark(out, use);
        // The writer indents the whole file afresh, so the old indentation is left out.
        if (in.isStartDocument() || in.isEndDocument() || in.isWhitespace() || in.hasError()) continue;
        out.writeCurrentToken(in);
    }
    return !in.hasError();
}

}  // namespace

bool AddToRecentlyUsed(const QString& path) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString name = folder + "/recently-used.xbel";
    const TUse use{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded),
                   QMimeDatabase().mimeTypeForFile(path).name(),
                   QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)};
    QByteArray old;
    if (QFile file(name); file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) return false;
        old = file.readAll();
    }
    QByteArray text;
    QXmlStreamWriter out(&text);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    if (old.trimmed().isEmpty()) {
        out.writeStartElement("xbel");
        out.writeAttribute("version", "1.0");
        out.writeNamespace(kBookmarkNs, "bookmark");
        out.writeNamespace(kMimeNs, "mime");
        WriteBookmark(out, use);
        out.writeEndElement();
    } else if (!CopyWithUse(old, out, use)) {
        return false;
    }
    out.writeEndDocument();
    if (!QDir().mkpath(folder)) return false;
    QSaveFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}
