// FrameSocket.cpp - the running frame's local socket. A later start writes its archives as a
// list of texts (QDataStream) and waits for one byte, the frame's sign that it took them.
#include "FrameSocket.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a later start waits for the running frame at each step.
constexpr int kWaitMs = 5000;
constexpr char kTaken = '1';

// A folder of the user's own, that no one else may enter: made with mode 0700, refused when
// someone else owns it, when it is a link, or when others may enter it.
bool PrivateFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    if (lstat(name.constData(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// Whether the peer of a connected local socket runs as this user.
bool SameUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == geteuid();
}

}  // namespace

QString FrameSocketPath() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = runtime.isEmpty() ? QDir::tempPath() + QString("/arcwell-%1").arg(geteuid())
                                             : runtime + "/arcwell";
    return PrivateFolder(folder) ? folder + "/frame" : QString();
}

bool HandToRunningFrame(const QStringList& archives) {
    const QString path = FrameSocketPath();
    if (path.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kWaitMs)) return false;
    QStringList absolute;
    for (const QString& archive : archives) absolute << QFileInfo(archive).absoluteFilePath();
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << absolute;
    socket.write(message);
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kWaitMs)) return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

TFrameServer::TFrameServer(std::function<void(const QStringList&)> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

bool TFrameServer::Listen() {
    const QString path = FrameSocketPath();
    if (path.isEmpty()) return false;
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) return false;
    }
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TFrameServer::Accept);
    return server_->listen(path);
}

// A peer of another user is dropped unread: only the user's own starts open windows here.
void TFrameServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!SameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

// The list may come in pieces; once whole, the start that sent it is told and may end before
// the windows open (an error box may keep one waiting).
void TFrameServer::Read(QLocalSocket* socket) {
    QDataStream in(socket);
    in.startTransaction();
    QStringList archives;
    in >> archives;
    if (!in.commitTransaction()) return;
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->putChar(kTaken);
    socket->flush();
    socket->disconnectFromServer();
    QTimer::singleShot(0, this, [this, archives] { open_(archives); });
}
