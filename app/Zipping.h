// Zipping.h - the "Adding Files To Zip" progress window: the file being compressed, its size
// figure, the file last finished and its compression percentage.
#ifndef ARCWELL_ZIPPING_H
#define ARCWELL_ZIPPING_H

#include <QDialog>

class QLabel;

// Passive: the archive window shows it, writes its value fields and hides it. The user
// cannot dismiss it (no close box, Esc does nothing); only hide() takes it away.
class TZippingForm : public QDialog {
    Q_OBJECT
public:
    explicit TZippingForm(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QLabel* CurrentFile = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Processed = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* CompressedFile = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* CompressionRate = nullptr;

    void reject() override {}

private:
    QLabel* AddLabel(const QString& text, QRect place);
};

extern TZippingForm* ZippingForm;

#endif
