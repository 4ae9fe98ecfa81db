// Childwin.cpp - the archive window (placeholder until the listing lands).
#include "Childwin.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

TFilePath::TFilePath(std::string path) : path_(std::move(path)) {}

const std::string& TFilePath::Path() const { return path_; }

TMDIChild::TMDIChild(QWidget* parent) : QWidget(parent) {
    setWindowTitle("MDI Child");
    resize(440, 259);
    panel2_ = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(panel2_);
    menus_ << new QMenu("&Action", this) << new QMenu("Special", this);
}

void TMDIChild::RefreshDirectory() { panel2_->setText("0 Files"); }

QList<QMenu*> TMDIChild::MergedMenus() const { return menus_; }

TTabList* TMDIChild::TabList1() const { return nullptr; }

QLabel* TMDIChild::Panel2() const { return panel2_; }
