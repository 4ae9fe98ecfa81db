// Unzipfrm.h - the "UnZip" progress window: the entry being extracted, the files and bytes
// done out of all, the time left, a gauge of the whole extraction, and Cancel.
#ifndef ARCWELL_UNZIPFRM_H
#define ARCWELL_UNZIPFRM_H

#include "ProgressForm.h"

#include <string>

class QLabel;
class QProgressBar;

// The archive window shows it, hands it the entry in progress and the figures, and hides it.
// Cancel, Esc and the close box ask the extraction to end after the entry in progress.
class TUnZipForm : public TProgressForm {
    Q_OBJECT
public:
    explicit TUnZipForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* FileNameLabel = nullptr;
    QProgressBar* Gauge1 = nullptr;  // 0..100, the whole extraction

    // The entry in progress, shown at the next repaint.
    void SetFile(const std::string& file) { file_ = file; }
    // Names no entry and shows the gauge empty: a command begins so, whatever the last one left.
    void Clear();

protected:
    void Apply() override;
    void SetPercent(int percent) override;

private:
    std::string file_;
};

extern TUnZipForm* UnZipForm;

#endif
