// utf8.h - UTF-8 checks that the libraries and the components share: whether a text is
// well-formed, and where a long one may be cut without splitting a character.
#ifndef ARCWELL_UTF8_H
#define ARCWELL_UTF8_H

#include <cstddef>
#include <string_view>

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The length of the longest prefix of text of at most limit bytes that ends on a character
// boundary (judged by the byte after the cut, which text must hold when it is longer).
std::size_t Utf8CutLength(std::string_view text, std::size_t limit);

// The length of the longest prefix of text with at most max_characters characters, never
// splitting one.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t max_characters);

#endif
