// InputBlock.h - while a library call runs on the GUI thread, the frame and its archive
// windows take no input, so that no second command starts inside the first, yet every window
// stays drawn and the progress windows (their Cancel button, the libraries' questions) answer.
#ifndef ARCWELL_INPUTBLOCK_H
#define ARCWELL_INPUTBLOCK_H

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QWidget;

// Blocks input to frame (and everything inside it) for as long as the object lives; blocks
// nest. Input events, shortcuts, drops and close requests meant for the frame's windows are
// dropped, not deferred, so nothing of them runs once the call has returned.
class TInputBlock : public QObject {
public:
    explicit TInputBlock(QWidget* frame);
    ~TInputBlock() override;
    TInputBlock(const TInputBlock&) = delete;
    TInputBlock& operator=(const TInputBlock&) = delete;

    // Lets the event loop do its pending work (painting, the progress windows' input) while
    // a call runs; does nothing when no block is up.
    static void Breathe();

    // Whether a block is up.
    static bool Active();

    // What Esc typed into the frame does meanwhile (the progress window's Cancel).
    void SetOnEscape(std::function<void()> onEscape) { onEscape_ = std::move(onEscape); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Blocks(QObject* watched) const;

    QPointer<QWidget> frame_;
    std::function<void()> onEscape_;
};

#endif
