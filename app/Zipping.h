// Zipping.h - the "Adding Files To Zip" progress window: the file being compressed, its size
// figure, the file last finished and its compression percentage.
#ifndef ARCWELL_ZIPPING_H
#define ARCWELL_ZIPPING_H

#include <QDialog>

class QLabel;
class QPushButton;

// The archive window shows it, writes its value fields and hides it. The user cannot dismiss
// it (no close box); Cancel (or Esc) asks the add to end after the file in progress, and stays
// disabled from then until the window is shown again.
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
    QPushButton* CancelBtn = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* AddLabel(const QString& text, QRect place);
};

extern TZippingForm* ZippingForm;

#endif
