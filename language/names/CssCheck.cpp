/*
 * Warns about CSS declarations whose property MDN's tables lack, or whose plain keyword values the
 * property does not list. Checker::run walks the text once, stepping over comments, strings,
 * escapes and anything in parentheses, and hands declaration each stretch that ends in a top-level
 * ; or } inside braces. declaration parses name: value and reports through report. Every report
 * sends its offset to one Locator, which only scans forward, so reports must come in increasing
 * order: declaration reports the name before any value word, and stretches arrive in text order.
 */
#include "language/names/CssCheck.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "language/names/Characters.h"
#include "language/names/MdnTables.h"

namespace tavelin::language {
namespace {

struct PropertyValues {
  bool anyIdentifier = false;
  std::unordered_set<std::string_view> keywords;
};

// Built once, on the first call, from MDN's property lists. A repeated name adds its items to the
// same entry, and a "*" item sets anyIdentifier instead of becoming a keyword.
const std::unordered_map<std::string_view, PropertyValues>& properties() {
  static const auto table = [] {
    std::unordered_map<std::string_view, PropertyValues> out;
    for (const mdn::NameList& property : mdn::cssProperties()) {
      PropertyValues& values = out[property.name];
      mdn::forEachItem(property.items, [&](std::string_view item) {
        if (item == "*")
          values.anyIdentifier = true;
        else
          values.keywords.insert(item);
      });
    }
    return out;
  }();
  return table;
}

using namespace chars;

// The names of properties and their keywords, which are all ASCII.
bool isAsciiNameChar(char16_t c) {
  return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u'_';
}

// Turns positions, met in increasing order, into lines and columns: one pass in all.
class Locator {
 public:
  explicit Locator(std::u16string_view text) : text_(text) {}
  void place(std::size_t position, Problem& problem) {
    for (; scanned_ < position; ++scanned_) {
      if (text_[scanned_] == u'\n') {
        ++line_;
        lineStart_ = scanned_ + 1;
      }
    }
    problem.line = line_;
    problem.column = int(position - lineStart_) + 1;
  }

 private:
  std::u16string_view text_;
  std::size_t scanned_ = 0, lineStart_ = 0;
  int line_ = 1;
};

std::string asciiLower(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  // Lowers only A to Z, by adding 32 ('C', 67, becomes 'c', 99), so lookups ignore the case the
  // name or word was typed in.
  for (char16_t c : s) out += char(c >= u'A' && c <= u'Z' ? c + 32 : c);
  return out;
}

std::u16string quoted(std::u16string_view s) { return u"“" + std::u16string(s) + u"”"; }

class Checker {
 public:
  explicit Checker(std::u16string_view text) : text_(text), locator_(text) {}

  Problems run() {
    const std::size_t n = text_.size();
    std::size_t segment = 0;
    int depth = 0, parens = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const char16_t c = text_[i];
      if (c == u'/' && i + 1 < n && text_[i + 1] == u'*') {
        const std::size_t end = text_.find(u"*/", i + 2);
        // An unclosed comment sends i to n and ends the scan; otherwise i lands on the closing
        // '/', which the loop's ++i steps past.
        i = end == std::u16string_view::npos ? n : end + 1;
        comment_ = true;
      } else if (c == u'"' || c == u'\'') {
        std::size_t j = i + 1;
        while (j < n && text_[j] != c && text_[j] != u'\n') j += text_[j] == u'\\' ? 2 : 1;
        i = j;
      } else if (c == u'\\') {
        ++i;  // an escaped character: whatever it is, it ends nothing
      } else if (c == u'(') {
        ++parens;
      } else if (c == u')') {
        if (parens > 0) --parens;
      } else if (parens == 0 && (c == u'{' || c == u'}' || c == u';')) {
        // For "a{color:red}", the { raises depth to 1 and sets segment to 2, and the } then judges
        // "color:red" from 2 to 11. A { never judges its segment, so selectors and nested rule
        // heads are skipped, and a ; outside all braces judges nothing.
        if (c != u'{' && depth > 0) declaration(segment, i);
        if (c == u'{') ++depth;
        if (c == u'}' && depth > 0) --depth;
        segment = i + 1;
        // Cleared at each boundary, so a comment silences only the stretch it sits in.
        comment_ = false;
      }
    }
    return std::move(problems_);
  }

 private:
  void report(std::size_t at, std::size_t length, std::u16string message) {
    Problem problem;
    locator_.place(at, problem);
    problem.length = int(length);
    problem.severity = Problem::Warning;
    problem.message = std::move(message);
    problems_.push_back(std::move(problem));
  }

  void declaration(std::size_t start, std::size_t end) {
    // A comment inside a declaration leaves it unjudged: its place within is not worth tracking.
    if (comment_) return;
    while (start < end && isSpace(text_[start])) ++start;
    if (start == end || !isAsciiLetter(text_[start])) return;  // custom, prefixed, @rules, hacks
    std::size_t nameEnd = start;
    while (nameEnd < end && isAsciiNameChar(text_[nameEnd])) ++nameEnd;
    std::size_t colon = nameEnd;
    while (colon < end && isSpace(text_[colon])) ++colon;
    if (colon == end || text_[colon] != u':') return;  // not a declaration: a selector, a typo
    const std::u16string_view name = text_.substr(start, nameEnd - start);
    const auto found = properties().find(asciiLower(name));
    if (found == properties().end()) {
      report(start, name.size(), u"未知的 CSS 属性" + quoted(name));
      return;
    }
    const PropertyValues& values = found->second;
    if (values.anyIdentifier) return;
    std::u16string_view value = text_.substr(colon + 1, end - colon - 1);
    const std::size_t valueStart = colon + 1;
    // !important is no keyword of the property.
    if (const std::size_t bang = value.find(u'!'); bang != std::u16string_view::npos) {
      // An ! with no "important" after it leaves the whole value unjudged. "red !important" is cut
      // to "red " and judged.
      if (asciiLower(value.substr(bang)).find("important") == std::string::npos) return;
      value = value.substr(0, bang);
    }
    for (char16_t c : value)
      if (!(isAsciiLetter(c) || c == u'-' || c == u'_' || c == u',' || c == u'/' || isSpace(c)))
        return;  // numbers, functions, strings, colours, escapes: left alone
    // Words are split at any character that is not a name character, so "bold , italic" yields
    // bold and italic, each reported at its own offset in the text.
    std::size_t i = 0;
    while (i < value.size()) {
      if (!isAsciiNameChar(value[i])) {
        ++i;
        continue;
      }
      const std::size_t wordStart = i;
      while (i < value.size() && isAsciiNameChar(value[i])) ++i;
      const std::u16string_view word = value.substr(wordStart, i - wordStart);
      if (word[0] == u'-') continue;  // a vendor's own value
      if (!values.keywords.contains(asciiLower(word)))
        report(valueStart + wordStart, word.size(),
               u"属性" + quoted(name) + u"不接受值" + quoted(word));
    }
  }

  std::u16string_view text_;
  Locator locator_;
  Problems problems_;
  bool comment_ = false;
};

}  // namespace

Problems checkCss(std::u16string_view text) { return Checker(text).run(); }

}  // namespace tavelin::language
