// Zipfrm.h - the "Add Files To Zip" dialog: collects the full paths of the files to add.
#ifndef ARCWELL_ZIPFRM_H
#define ARCWELL_ZIPFRM_H

#include <QDialog>

class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;

class TZipForm : public QDialog {
    Q_OBJECT
public:
    explicit TZipForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;  // one full path per line, in the order added
    QPushButton* BitBtn1 = nullptr;   // Select
    QPushButton* BitBtn2 = nullptr;   // Cancel
    QPushButton* BitBtn3 = nullptr;   // OK
    QPushButton* BitBtn4 = nullptr;   // Clear
    QFileDialog* OpenDialog1 = nullptr;

    // Runs the file dialog and appends every file chosen, as a full path, to the list.
    void BitBtn1Click();

protected:
    // Every showing starts with an empty list.
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void CreateOpenDialog();
    void WireSignals();
};

extern TZipForm* ZipForm;

#endif
