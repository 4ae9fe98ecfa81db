// PropertiesForm.cpp - the archive's facts in words, and the form that shows them.
#include "PropertiesForm.h"

#include "CommandReport.h"
#include "FormFont.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// 1234567 as "1,234,567", whatever the locale, as the listing prints sizes.
QString Grouped(std::int64_t value) {
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return value < 0 ? "-" + digits : digits;
}

// "17,850 bytes (17.4 KB)"; below 1 KB the bytes alone.
QString SizeText(std::int64_t bytes) {
    const QString exact = (bytes == 1 ? TPropertiesForm::tr("%1 byte") : TPropertiesForm::tr("%1 bytes")).arg(Grouped(bytes));
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double scaled = static_cast<double>(bytes);
    int unit = -1;
    while (scaled >= 1024 && unit < 3) {
        scaled /= 1024;
        ++unit;
    }
    if (unit < 0) return exact;
    return QString("%1 (%2 %3)").arg(exact, QString::number(scaled, 'f', 1), kUnits[unit]);
}

QString EntriesText(const TZipInfo& info) {
    const std::int64_t files = info.entries - info.folders;
    return QString("%1 (%2, %3)")
        .arg(Grouped(info.entries), CountOf(static_cast<int>(files), "file"),
             CountOf(static_cast<int>(info.folders), "folder"));
}

// The share of the uncompressed size that compression saved; none for an empty archive.
QString RatioText(const TZipInfo& info) {
    if (info.size <= 0) return "-";
    const double saved = 100.0 * static_cast<double>(info.size - info.compressed_size) / static_cast<double>(info.size);
    return TPropertiesForm::tr("%1% saved").arg(QString::number(saved, 'f', 1));
}

QString MethodsText(const TZipInfo& info) {
    if (info.method_count == 0) return "-";
    QStringList names;
    for (int i = 0; i < std::min(info.method_count, XTRC_INFO_METHODS); ++i) names.append(MethodName(info.methods[i]));
    if (info.method_count > XTRC_INFO_METHODS)
        names.append(TPropertiesForm::tr("%1 more").arg(info.method_count - XTRC_INFO_METHODS));
    return names.join(", ");
}

QString EncryptedText(const TZipInfo& info) {
    if (info.encrypted == 0) return TPropertiesForm::tr("none");
    QStringList kinds;
    if (info.aes > 0) kinds.append(QString("%1 AES").arg(Grouped(info.aes)));
    if (info.encrypted > info.aes) kinds.append(QString("%1 ZipCrypto").arg(Grouped(info.encrypted - info.aes)));
    return TPropertiesForm::tr("%1 of %2 (%3)").arg(Grouped(info.encrypted), Grouped(info.entries), kinds.join(", "));
}

}  // namespace

QString MethodName(std::int32_t method) {
    switch (method) {
    case 0: return TPropertiesForm::tr("Stored");
    case 1: return TPropertiesForm::tr("Shrunk");
    case 6: return TPropertiesForm::tr("Imploded");
    case 8: return "Deflate";
    case 9: return "Deflate64";
    case 12: return "BZip2";
    case 14: return "LZMA";
    case 93: return "Zstandard";
    case 95: return "XZ";
    case 98: return "PPMd";
    case 99: return TPropertiesForm::tr("AES-encrypted");
    default: return TPropertiesForm::tr("method %1").arg(method);
    }
}

QString MadeByText(std::int32_t host, std::int32_t version) {
    static const char* const kHosts[] = {"MS-DOS", "Amiga", "OpenVMS", "Unix", "VM/CMS", "Atari ST", "OS/2",
                                         "Macintosh", "Z-System", "CP/M", "Windows NTFS", "MVS", "VSE",
                                         "Acorn RISC OS", "VFAT", "MVS", "BeOS", "Tandem", "OS/400", "macOS"};
    if (host < 0) return "-";
    const QString system = host < static_cast<std::int32_t>(std::size(kHosts)) ? kHosts[host]
                                                                                : TPropertiesForm::tr("host %1").arg(host);
    return QString("%1, ZIP %2.%3").arg(system).arg(version / 10).arg(version % 10);
}

QList<QPair<QString, QString>> PropertyRows(const TZipInfo& info) {
    return {
        {TPropertiesForm::tr("Entries:"), EntriesText(info)},
        {TPropertiesForm::tr("Total size:"), SizeText(info.size)},
        {TPropertiesForm::tr("Compressed size:"), SizeText(info.compressed_size)},
        {TPropertiesForm::tr("Ratio:"), RatioText(info)},
        {TPropertiesForm::tr("Methods:"), MethodsText(info)},
        {TPropertiesForm::tr("Encrypted:"), EncryptedText(info)},
        {TPropertiesForm::tr("Zip64:"), info.zip64 ? TPropertiesForm::tr("yes") : TPropertiesForm::tr("no")},
        {TPropertiesForm::tr("Made by:"), MadeByText(info.made_by_host, info.made_by_version)},
    };
}

TPropertiesForm::TPropertiesForm(const QString& archive, const TZipInfo& info, const QString& comment, QWidget* parent)
    : QDialog(parent), original_(comment) {
    setWindowTitle(tr("Properties of %1").arg(QFileInfo(archive).fileName()));
    setObjectName("PropertiesForm");
    DesignedFont(this);
    auto* layout = new QVBoxLayout(this);
    auto* path = new QLabel(archive, this);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path->setWordWrap(true);
    layout->addWidget(path);
    Facts = new QFormLayout;
    for (const auto& [caption, value] : PropertyRows(info)) {
        auto* text = new QLabel(value, this);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Facts->addRow(caption, text);
    }
    layout->addLayout(Facts);
    layout->addWidget(new QLabel(tr("Comment:"), this));
    CommentBox = new QPlainTextEdit(comment, this);
    CommentBox->setObjectName("CommentBox");
    CommentBox->setTabChangesFocus(true);
    layout->addWidget(CommentBox, 1);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);
    resize(420, 420);
}

QString TPropertiesForm::Comment() const { return CommentBox->toPlainText(); }

bool TPropertiesForm::CommentChanged() const { return Comment() != original_; }
