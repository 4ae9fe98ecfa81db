// UTF-8 checks on entry names: validity, and where a long name may be cut.
#ifndef XTRC_UTF8_HPP
#define XTRC_UTF8_HPP

#include <cstddef>
#include <string_view>

namespace xtrc {

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The longest prefix of text of at most limit bytes that ends on a character boundary.
std::size_t Utf8CutLength(std::string_view text, std::size_t limit);

}  // namespace xtrc

#endif
