// The code pages that names without a UTF-8 mark may be written in, and reading names in one.
#ifndef XTRC_CODE_PAGE_H
#define XTRC_CODE_PAGE_H

#include <iconv.h>

#include <span>
#include <string>
#include <string_view>

namespace xtrc {

// The writing systems the pages serve, so that a guess can tell pages of one system apart
// from pages of another.
enum class Script { kLatin, kGreek, kCyrillic, kHebrew, kArabic, kThai, kJapanese, kChinese, kKorean, kUnicode };

struct CodePage {
    const char* name;   // as the person picks it, and as iconv knows it
    Script script;
    bool oem;           // a DOS (and Windows console) page, as DOS and Windows archivers wrote
};

// Every page a name may be read in, DOS pages first, UTF-8 last.
std::span<const CodePage> CodePages();

// The page of that name, without regard to case ("cp866", "KOI8-R"); null for none.
const CodePage* FindCodePage(std::string_view name);

// Reads byte strings in one page into UTF-8. CP437, the page of most archives, is read from
// a table; UTF-8 is only checked; the others go through iconv. Not to be shared by threads.
class PageReader {
public:
    explicit PageReader(const CodePage& page);
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // Sets text to bytes read in the page and answers true; answers false (text then
    // unspecified) when the bytes are no text of the page, or iconv lacks the page.
    bool Read(std::string_view bytes, std::string& text);

    const CodePage& Page() const { return page_; }

private:
    const CodePage& page_;
    iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
};

// The text of bytes read as code page 437, which gives every byte a character.
std::string FromCp437(std::string_view bytes);

}  // namespace xtrc

#endif
