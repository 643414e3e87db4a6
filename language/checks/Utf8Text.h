#pragma once

#include <string>
#include <string_view>

// Text between the panes' UTF-16 and libtidy's UTF-8. Plain C++: the checks run without Qt.
namespace tavelin::language {

inline bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A lone surrogate becomes U+FFFD, one character for one unit, as the pane counts it.
std::string toUtf8(std::u16string_view text);
// A byte that starts no character, or a cut-off sequence, reads as U+FFFD.
std::u16string fromUtf8(std::string_view text);

}  // namespace tavelin::language
