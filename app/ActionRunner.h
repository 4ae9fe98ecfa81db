// ActionRunner.h - the work of the desktop's actions on files: one archive extracted into a
// folder, or files compressed into an archive, through TUnZip20 and TZip20 as the archive
// window does it, with the progress window alone on screen.
#ifndef ARCWELL_ACTIONRUNNER_H
#define ARCWELL_ACTIONRUNNER_H

#include "CommandReport.h"
#include "UnZip20.h"
#include "Unzipfrm.h"
#include "Zip20.h"
#include "Zipping.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <unordered_map>

class TActionRunner {
public:
    TActionRunner();

    // Lists archive: true with its entry paths in entries, in the archive's order; false
    // with the library's reason ("Not a ZIP archive", "Damaged: ...") in reason.
    bool Entries(const QString& archive, QStringList& entries, QString& reason);

    // Extracts every entry of archive into folder with its path; a file that is there is
    // replaced only when the person says so. Cancel ends it after the file in progress.
    // Answers the report the archive window would give.
    TCommandReport Extract(const QString& archive, const QString& folder);

    // Adds files (each a file or a folder with everything under it, stored by its path from
    // the folder it lies in) to archive, made when it is not there; an entry that is there is
    // replaced only when the person says so. Cancel ends it with the archive as it was.
    TCommandReport Compress(const QString& archive, const QStringList& files);

    // Whether Cancel ended the last Extract or Compress.
    bool Stopped() const { return stopped_; }

private:
    TUnZip20 unZip_;
    TZip20 zip_;
    TUnZipForm unZipForm_;
    TZippingForm zippingForm_;
    TCommandTally tally_;
    std::unordered_map<std::string, std::int64_t> extractSizes_;
    std::string zipCurrent_;
    bool stopped_ = false;
};

#endif
