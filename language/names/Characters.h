// The character classes the page's three languages share, as the names code reads them: ASCII
// letters and digits, white space as HTML and CSS define it, and what a CSS or JavaScript name
// may hold (anything beyond ASCII included).
#pragma once

namespace tavelin::language::chars {

inline char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
inline bool isAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}
inline bool isCssNameChar(char16_t c) {
  return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u'_' || c >= 128;
}
inline bool isJsNameChar(char16_t c) {
  return isAsciiLetter(c) || isDigit(c) || c == u'_' || c == u'$' || c >= 128;
}

}  // namespace tavelin::language::chars
