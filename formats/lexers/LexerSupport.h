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

// A line's text as the lexers read it. In a build made to hold each line's cost to its length
// (TAVELIN_LEXERS_COUNT_READS: the lexer tests' and the fuzzer's) every character looked at is
// counted, so a scan that goes over the same stretch again and again shows; in every other build
// it is the bare view.
#ifdef TAVELIN_LEXERS_COUNT_READS
inline thread_local std::size_t charactersRead = 0;
inline void countReads(std::size_t count) { charactersRead += count; }
#else
inline void countReads(std::size_t) {}
#endif

class Text {
 public:
  static constexpr std::size_t npos = std::u16string_view::npos;

  Text(std::u16string_view view) : view_(view) {}
  std::size_t size() const { return view_.size(); }
  char16_t operator[](std::size_t i) const {
    countReads(1);
    return view_[i];
  }
  // Words handed to the tables below were read already: taking them out costs nothing more.
  std::u16string_view substr(std::size_t from, std::size_t count) const {
    return view_.substr(from, count);
  }
  std::size_t find(std::u16string_view what, std::size_t from) const {
    return counted(view_.find(what, from), from, what.size());
  }
  std::size_t find(char16_t what, std::size_t from) const {
    return counted(view_.find(what, from), from, 1);
  }
  std::size_t findFirstOf(std::u16string_view any, std::size_t from) const {
    return counted(view_.find_first_of(any, from), from, 1);
  }

 private:
  // A search looks at every character from `from` to just past what it finds.
  std::size_t counted(std::size_t found, std::size_t from, std::size_t length) const {
    const std::size_t end = found == npos ? view_.size() : found + length;
    if (end > from) countReads(end - from);
    return found;
  }

  std::u16string_view view_;
};

inline char16_t lower(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; }

// Whether text at `at` starts with the ASCII word, ignoring ASCII case.
inline bool startsWithNoCase(const Text& text, std::size_t at, std::string_view word) {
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
inline std::size_t endOfQuoted(const Text& text, std::size_t from, char16_t quote,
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

void lexJs(Text text, JsState& state, const Out& out);
Place jsPlace(const JsState& state);
Place cssPlace(const CssState& state);
Place htmlPlace(const LexState& state);
void lexCss(Text text, CssState& state, const Out& out);
// Where the declarations of a style="" attribute start.
CssState inlineDeclarationsStart();
void lexHtml(Text text, LexState& state, const Out& out);
Language htmlLanguageAfter(const HtmlState& state);

}  // namespace tavelin::lexers::detail
