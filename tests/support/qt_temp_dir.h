// qt_temp_dir.h - the private temporary folder of scratch.h, its paths given as Qt texts for
// the widget tests.
#ifndef ARCWELL_TEST_SUPPORT_QT_TEMP_DIR_H
#define ARCWELL_TEST_SUPPORT_QT_TEMP_DIR_H

#include "support/scratch.h"

#include <QString>

namespace testsupport {

class QtTempDir {
public:
    bool isValid() const { return !dir_.path().empty(); }
    QString path() const { return QString::fromStdString(dir_.str()); }
    QString filePath(const QString& name) const { return path() + "/" + name; }

private:
    TempDir dir_;
};

}  // namespace testsupport

#endif
