// The running frame's socket takes archives from starts of its own user only. Another user is
// played by a child process that drops to the unprivileged "nobody" (so the test runs as root
// only), with the socket's folder opened to everyone, so that only the frame's own check of
// its peer stands in the way.
#include "FrameSocket.h"
#include "support/qt_wait.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

// Connects to path as uid, sends message, and ends with 0 when the frame answered that it
// took it, 1 when it closed the connection unanswered, 2 when the connection failed.
pid_t SendAs(uid_t uid, const QByteArray& path, const QByteArray& message) {
    const pid_t child = fork();
    if (child != 0) return child;
    if (setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
    const int peer = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(2);
    if (write(peer, message.constData(), message.size()) != message.size()) _exit(2);
    char answer = 0;
    _exit(read(peer, &answer, 1) == 1 && answer == '1' ? 0 : 1);
}

// Runs the event loop until the child ends; answers its exit status.
int Status(pid_t child) {
    int status = 0;
    for (int i = 0; i < 500 && waitpid(child, &status, WNOHANG) == 0; ++i) QTest::qWait(10);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FrameSocket, TakesArchivesFromItsOwnUserOnly) {
    if (geteuid() != 0) GTEST_SKIP() << "playing another user needs root";
    QStringList opened;
    int calls = 0;
    TFrameServer server([&](const QStringList& archives) {
        opened = archives;
        ++calls;
    });
    ASSERT_TRUE(server.Listen());
    const QString path = FrameSocketPath();
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                          QFile::WriteOther | QFile::ExeOther;
    // The socket and every folder above it, up to the temporary folder the test's own lie in.
    for (QString name = path; name != QDir::tempPath() && name.size() > 1; name = QFileInfo(name).path())
        ASSERT_TRUE(QFile::setPermissions(name, everyone)) << name.toStdString();

    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << QStringList{"/tmp/from-another-user.zip"};
    EXPECT_EQ(Status(SendAs(65534, QFile::encodeName(path), message)), 1) << "nobody is refused";
    QTest::qWait(50);
    EXPECT_EQ(calls, 0);

    EXPECT_EQ(Status(SendAs(0, QFile::encodeName(path), message)), 0) << "the frame's own user is taken";
    ASSERT_TRUE(testsupport::WaitUntil([&] { return calls == 1; })) << calls;
    EXPECT_EQ(opened, QStringList{"/tmp/from-another-user.zip"});
}

}  // namespace
