// Change.cpp - the add, delete and fix commands.
#include "Change.h"

#include "Options.h"
#include "Output.h"
#include "Password.h"
#include "Zip20.h"

#include <algorithm>
#include <string>

namespace {

// The bytes of a volume size as zip -s takes it: a whole number followed by k, m or g (KiB,
// MiB, GiB), m when none; 0 when it is no such size or below 64 KiB.
std::int64_t VolumeSize(const std::string& text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0 || digits > 12 || text.size() > digits + 1) return 0;
    const char unit = digits < text.size() ? static_cast<char>(text[digits] | 0x20) : 'm';
    const int shift = unit == 'k' ? 10 : unit == 'm' ? 20 : unit == 'g' ? 30 : -1;
    if (shift < 0) return 0;
    const std::int64_t size = std::stoll(text.substr(0, digits)) << shift;
    return size >= 64 * 1024 ? size : 0;
}

// Makes FilesToZip hold the one name, so that each name's result is seen.
void OneName(TZip20& zip, const std::string& name) {
    TStringList names;
    names.Add(name);
    zip.SetFilesToZip(names);
}

}  // namespace

int RunAdd(const CommandLine& line, Output&, Output& err) {
    const std::vector<std::string>& operands = line.operands;
    TZip20 zip;
    zip.SetFileName(operands[0]);
    bool askPassword = false;
    for (char c : line.letters) {
        if (c == 'r') zip.SetRecurse(true);
        else if (c == 'p') zip.SetStorePaths(true);
        else if (c == 'u') zip.SetOverWriteMode(owUpDate);
        else if (c == 'P') askPassword = true;
        else if (c == 'Z') zip.SetEncryption(zeZipCrypto);
        else if (c == '0') zip.SetZipMode(zmStore);
        else if (c == '1') zip.SetZipMode(zmFast);
        else if (c == '9') zip.SetZipMode(zmSlow);
        else if (c >= '2' && c <= '8') zip.SetZipMode(zmNormal);
    }
    for (const std::string& value : line.ValuesOf('s')) {
        const std::int64_t size = VolumeSize(value);
        if (size == 0) {
            Fail(err, "add", "-s takes a volume size of at least 64k, such as 100m or 4g");
            return 2;
        }
        zip.SetSplit(true);
        zip.SetSplitFirstSize(size);
        zip.SetSplitNextSize(size);
    }
    if (zip.Encryption() == zeZipCrypto && !askPassword) {  // -Z names how -P encrypts
        Fail(err, "add", "-Z needs -P");
        return 2;
    }
    if (askPassword) {
        std::string password;
        if (!PasswordService(true).Read(operands[0], password)) return Fail(err, operands[0], "no password given");
        zip.SetPassword(password);
        std::fill(password.begin(), password.end(), '\0');
    }
    // One call for every operand, so the archive's directory is written once however many
    // there are; each file or operand that could not be added is named by the library.
    bool failed = false;
    zip.OnReason = [&](TZip20&, std::string name, std::int32_t code, std::string reason) {
        Fail(err, name, reason);
        if (code < 0) failed = true;  // CMPR_SKIPPED: the archive itself, passed over
    };
    TStringList names;
    for (std::size_t i = 1; i < operands.size(); ++i) names.Add(operands[i]);
    zip.SetFilesToZip(names);
    const std::int32_t r = zip.Add();
    if (r > 1) return Fail(err, operands[0], cmpr_error_text(r));
    if (r < 0 && !failed) return Fail(err, operands[0], cmpr_error_text(r));
    return failed || r < 0 ? 1 : 0;
}

int RunDelete(const CommandLine& line, Output&, Output& err) {
    const std::vector<std::string>& operands = line.operands;
    TZip20 zip;
    zip.SetFileName(operands[0]);
    int status = 0;
    for (std::size_t i = 1; i < operands.size(); ++i) {
        OneName(zip, operands[i]);
        const std::int32_t r = zip.Delete();
        if (r == CMPR_SKIPPED) status = Fail(err, operands[i], "no such entry");
        else if (r != CMPR_OK) return Fail(err, operands[0], cmpr_error_text(r));
    }
    return status;
}

int RunFix(const CommandLine& line, Output& out, Output& err) {
    const std::vector<std::string>& operands = line.operands;
    TZip20 zip;
    zip.SetFileName(operands[0]);
    bool rebuilt = false, named = false;
    std::int32_t recovered = 0, dropped = 0, damaged = 0;
    zip.OnReparing = [&](TZip20&) { rebuilt = true; };
    zip.OnCompute = [&](TZip20&, std::int32_t count) { recovered = count; };
    zip.OnReason = [&](TZip20&, std::string name, std::int32_t code, std::string reason) {
        dropped += code == CMPR_ERR_DROPPED;
        damaged += code == CMPR_ERR_KEPT_DAMAGED;
        named = true;
        Fail(err, name, reason);
    };
    const std::int32_t r = zip.Repair();
    if (r != CMPR_OK && r != CMPR_ERR_DROPPED && r != CMPR_ERR_KEPT_DAMAGED)
        return named ? 1 : Fail(err, operands[0], cmpr_error_text(r));
    if (!rebuilt) {
        out.Write("the archive is sound\n");
    } else {
        out.Write("recovered " + std::to_string(recovered) + " entries, dropped " + std::to_string(dropped) +
                  (damaged ? ", " + std::to_string(damaged) + " of them damaged" : std::string()) + "\n");
    }
    // Something dropped or kept damaged is a failure, whatever else the repair saved.
    return out.Flush() && r == CMPR_OK ? 0 : 1;
}
