#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/lexers/Lexer.h"

// What the three lexers share: the character classes, a token sink, and each language's entry
// point, so that HTML can hand the inside of <style>, <script> and style="" to the others.
namespace tavelin::lexers::detail {

enum CharClass : std::uint8_t {
  kSpace = 1 << 0,
  kDigit = 1 << 1,
  kHexDigit = 1 << 2,
  kIdentStart = 1 << 3,  // letters, '_' and '$'; every character beyond ASCII counts too
  kIdentPart = 1 << 4,
  kCssName = 1 << 5,  // what a CSS identifier is made of: letters, digits, '-', '_'
  kTagName = 1 << 6,  // what an HTML tag name is made of after its first letter
};

constexpr std::array<std::uint8_t, 128> makeClasses() {
  std::array<std::uint8_t, 128> table{};
  for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[std::size_t(c)] |= kSpace;
  for (char c = '0'; c <= '9'; ++c)
    table[std::size_t(c)] |= kDigit | kHexDigit | kIdentPart | kCssName | kTagName;
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::uint8_t letter = kIdentStart | kIdentPart | kCssName | kTagName;
    table[std::size_t(c)] |= letter;
    table[std::size_t(c - 'a' + 'A')] |= letter;
  }
  for (char c = 'a'; c <= 'f'; ++c) {
    table[std::size_t(c)] |= kHexDigit;
    table[std::size_t(c - 'a' + 'A')] |= kHexDigit;
  }
  table[std::size_t('_')] |= kIdentStart | kIdentPart | kCssName;
  table[std::size_t('$')] |= kIdentStart | kIdentPart;
  table[std::size_t('-')] |= kCssName | kTagName;
  table[std::size_t(':')] |= kTagName;  // svg:rect, o:p
  return table;
}

inline constexpr std::array<std::uint8_t, 128> kClasses = makeClasses();

inline bool is(char16_t c, CharClass cls) {
  if (c < 128) return (kClasses[c] & cls) != 0;
  // Beyond ASCII: letters of any script in names, nothing else.
  return cls == kIdentStart || cls == kIdentPart || cls == kCssName;
}

inline char16_t lower(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; }

// Whether text at `at` starts with the ASCII word, ignoring ASCII case.
inline bool startsWithNoCase(std::u16string_view text, std::size_t at, std::string_view word) {
  if (at > text.size() || text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(text[at + i]) != char16_t(word[i])) return false;
  return true;
}

inline bool equalsAscii(std::u16string_view text, std::string_view word, bool ignoreCase) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if ((ignoreCase ? lower(text[i]) : text[i]) != char16_t(word[i])) return false;
  return true;
}

// Whether the word is one of a table's, compared as ASCII.
inline bool inTable(std::u16string_view word, std::span<const std::string_view> table,
                    bool ignoreCase = false) {
  for (std::string_view entry : table)
    if (equalsAscii(word, entry, ignoreCase)) return true;
  return false;
}

// Where a quoted string whose text starts at `from` (just after the opening quote, or at the
// line's start for a string carried over) ends: just past its closing quote, or at the line's end.
// `continued`: a backslash ends the line, and the string goes on on the next one.
inline std::size_t endOfQuoted(std::u16string_view text, std::size_t from, char16_t quote,
                               bool& continued) {
  continued = false;
  std::size_t pos = from;
  while (pos < text.size()) {
    const char16_t c = text[pos++];
    if (c == u'\\') {
      if (pos >= text.size()) continued = true;
      ++pos;
    } else if (c == quote) {
      break;
    }
  }
  return std::min(pos, text.size());
}

// Collects tokens of a stretch of the line; positions are moved by the stretch's offset.
class Out {
 public:
  Out(std::vector<Token>* tokens, std::size_t offset)
      : tokens_(tokens), offset_(std::uint32_t(offset)) {}
  // A token that continues the one before it in the same kind extends it: fewer, longer runs.
  void add(std::size_t start, std::size_t end, TokenKind kind) const {
    if (!tokens_ || end <= start) return;
    const std::uint32_t from = offset_ + std::uint32_t(start);
    if (!tokens_->empty()) {
      Token& last = tokens_->back();
      if (last.kind == kind && last.start + last.length == from) {
        last.length += std::uint32_t(end - start);
        return;
      }
    }
    tokens_->push_back({from, std::uint32_t(end - start), kind});
  }
  Out shifted(std::size_t by) const { return Out(tokens_, offset_ + by); }

 private:
  std::vector<Token>* tokens_;
  std::uint32_t offset_;
};

void lexJs(std::u16string_view text, JsState& state, const Out& out);
void lexCss(std::u16string_view text, CssState& state, const Out& out);
// Where the declarations of a style="" attribute start.
CssState inlineDeclarationsStart();
void lexHtml(std::u16string_view text, LexState& state, const Out& out);

}  // namespace tavelin::lexers::detail
