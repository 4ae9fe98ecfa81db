// FrameSocket.h - one frame per user session: a later start of Arcwell hands the archives it
// was given to the frame that runs, over a local socket only the same user reaches, and ends.
#ifndef ARCWELL_FRAMESOCKET_H
#define ARCWELL_FRAMESOCKET_H

#include <QObject>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// The socket of the running frame: $XDG_RUNTIME_DIR/arcwell/frame, its folder made with mode
// 0700 (under the temporary folder, as arcwell-UID, when the desktop names no runtime folder).
// Empty when that folder is not the user's own or cannot be made.
QString FrameSocketPath();

// Hands archives (made absolute from the current folder) to the frame that runs and answers
// true once it took them; false when no frame answers.
bool HandToRunningFrame(const QStringList& archives);

// The running frame's end: takes what later starts hand over.
class TFrameServer : public QObject {
    Q_OBJECT
public:
    // open is called from the event loop with each later start's archives (full paths, maybe
    // none).
    explicit TFrameServer(std::function<void(const QStringList&)> open, QObject* parent = nullptr);

    // Starts listening unless another frame already answers at FrameSocketPath(); a socket
    // left by a frame that ended is replaced. Answers whether this frame now listens.
    bool Listen();

private:
    void Accept();
    void Read(QLocalSocket* socket);

    std::function<void(const QStringList&)> open_;
    QLocalServer* server_ = nullptr;
};

#endif
