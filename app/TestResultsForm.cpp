// TestResultsForm.cpp - the outcome of a test, shown as a list of the bad entries.
#include "TestResultsForm.h"

#include "CommandReport.h"
#include "FormFont.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

QString TestSummary(int tested, int bad) {
    if (tested == 0) return TTestResultsForm::tr("No entry was tested: the archive holds none.");
    if (bad == 0)
        return tested == 1 ? TTestResultsForm::tr("The entry is sound.")
                           : TTestResultsForm::tr("All %1 are sound.").arg(CountOf(tested, "entry"));
    return (bad == 1 ? TTestResultsForm::tr("%1 of %2 is bad.") : TTestResultsForm::tr("%1 of %2 are bad."))
        .arg(bad)
        .arg(CountOf(tested, "entry"));
}

TTestResultsForm::TTestResultsForm(const QString& archive, int tested, const QStringList& badPaths,
                                   const QStringList& reasons, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Test of %1").arg(QFileInfo(archive).fileName()));
    setObjectName("TestResultsForm");
    DesignedFont(this);
    auto* layout = new QVBoxLayout(this);
    Summary = new QLabel(TestSummary(tested, static_cast<int>(badPaths.size())), this);
    layout->addWidget(Summary);
    BadEntries = new QTreeWidget(this);
    BadEntries->setObjectName("BadEntries");
    BadEntries->setColumnCount(2);
    BadEntries->setHeaderLabels({tr("Entry"), tr("Reason")});
    BadEntries->setRootIsDecorated(false);
    BadEntries->setUniformRowHeights(true);
    for (qsizetype i = 0; i < badPaths.size(); ++i)
        BadEntries->addTopLevelItem(new QTreeWidgetItem(QStringList{badPaths[i], reasons.value(i)}));
    BadEntries->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    BadEntries->setVisible(!badPaths.isEmpty());
    layout->addWidget(BadEntries, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(badPaths.isEmpty() ? 320 : 560, badPaths.isEmpty() ? 100 : 320);
}
