// Unzipfrm.h - the "UnZip" progress window: the entry being extracted and a percentage gauge.
#ifndef ARCWELL_UNZIPFRM_H
#define ARCWELL_UNZIPFRM_H

#include <QDialog>

class QLabel;
class QProgressBar;

// Passive: the archive window shows it, writes its label and gauge and hides it. The user
// cannot dismiss it (no close box, Esc does nothing); only hide() takes it away.
class TUnZipForm : public QDialog {
    Q_OBJECT
public:
    explicit TUnZipForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* FileNameLabel = nullptr;
    QProgressBar* Gauge1 = nullptr;  // 0..100; a value outside that range is not taken

    void reject() override {}
};

extern TUnZipForm* UnZipForm;

#endif
