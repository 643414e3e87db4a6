/*
 * Collects, in one pass per pane, the names later offered as completions: ids and classes from
 * HTML attributes, classes from CSS, and declared names from JavaScript. Each gatherer scans
 * characters directly, stepping over comments and strings where its language has them. It feeds
 * what it finds to a Collector, which appends to the matching PageNames vector. A Collector first
 * records what its vector already holds, so gathering into the same PageNames again adds only new
 * names.
 */
#include "language/names/PageNames.h"

#include <unordered_set>

#include "language/names/Characters.h"

namespace tavelin::language {
namespace {

using namespace chars;

// Adds names once each, in the order they are first met.
class Collector {
 public:
  explicit Collector(std::vector<std::u16string>& out) : out_(out) {
    for (const auto& name : out_) seen_.insert(name);
  }
  void add(std::u16string_view name) {
    // Empty names, such as the pieces that trailing spaces in a class list yield, are dropped.
    if (name.empty()) return;
    if (seen_.insert(std::u16string(name)).second) out_.emplace_back(name);
  }

 private:
  std::vector<std::u16string>& out_;
  std::unordered_set<std::u16string> seen_;
};

// Only text's characters go through lower, so word must be written in lowercase. Returns false
// when word would run past the end.
bool equalsAt(std::u16string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(text[at + i]) != char16_t(word[i])) return false;
  return true;
}

}  // namespace

void gatherHtmlNames(std::u16string_view text, PageNames& names) {
  Collector ids(names.htmlIds), classes(names.htmlClasses);
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // An attribute name starts after a space; what follows it is "=" and its value.
    if (!isSpace(text[i])) {
      ++i;
      continue;
    }
    ++i;
    // Only the characters right after a space are checked, so " idx=" matches "id" here and is
    // then dropped when no = follows.
    const bool isId = equalsAt(text, i, "id");
    const bool isClass = !isId && equalsAt(text, i, "class");
    if (!isId && !isClass) continue;
    std::size_t j = i + (isId ? 2 : 5);
    while (j < n && isSpace(text[j])) ++j;
    if (j >= n || text[j] != u'=') continue;
    ++j;
    while (j < n && isSpace(text[j])) ++j;
    if (j >= n) break;
    // quote is 0 for an unquoted value, which then ends at a space or >. A quoted value ends only
    // at its matching quote.
    const char16_t quote = text[j] == u'"' || text[j] == u'\'' ? text[j] : 0;
    if (quote) ++j;
    const std::size_t valueStart = j;
    while (j < n && (quote ? text[j] != quote : !isSpace(text[j]) && text[j] != u'>')) {
      if (text[j] == u'<' || text[j] == u'\n') break;  // an unclosed value: stop at the line
      ++j;
    }
    if (quote && (j >= n || text[j] != quote)) {
      i = j;  // a value still being typed names nothing yet
      continue;
    }
    std::u16string_view value = text.substr(valueStart, j - valueStart);
    if (isId) {
      ids.add(value);
    } else {
      // Splits on spaces: class=" a  b" gives a and b, and add drops the empty pieces.
      std::size_t k = 0;
      while (k < value.size()) {
        while (k < value.size() && isSpace(value[k])) ++k;
        const std::size_t start = k;
        while (k < value.size() && !isSpace(value[k])) ++k;
        classes.add(value.substr(start, k - start));
      }
    }
    i = j;
  }
}

void gatherCssNames(std::u16string_view text, PageNames& names) {
  Collector classes(names.cssClasses);
  const std::size_t n = text.size();
  int depthInDeclarations = 0;  // only selectors name classes: skip what lies inside { }
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
      const std::size_t end = text.find(u"*/", i + 2);
      if (end == std::u16string_view::npos) break;
      i = end + 1;
    } else if (c == u'"' || c == u'\'') {
      std::size_t j = i + 1;
      while (j < n && text[j] != c && text[j] != u'\n') j += text[j] == u'\\' ? 2 : 1;
      i = j;
    } else if (c == u'{') {
      ++depthInDeclarations;
    } else if (c == u'}') {
      if (depthInDeclarations > 0) --depthInDeclarations;
    } else if (c == u'.' && i + 1 < n && !(text[i + 1] >= u'0' && text[i + 1] <= u'9') &&
               isCssNameChar(text[i + 1]) && (i == 0 || !isCssNameChar(text[i - 1]))) {
      // A class in a selector; in a value "." only ever sits in numbers and file names, both
      // of which have a name character or digit before it, or a digit after.
      std::size_t j = i + 1;
      while (j < n && isCssNameChar(text[j])) ++j;
      // For " .note {" the name runs from after the dot to the space; i = j - 1 lets the loop's
      // ++i land on that space.
      classes.add(text.substr(i + 1, j - i - 1));
      i = j - 1;
    }
  }
}

void gatherJsNames(std::u16string_view text, PageNames& names) {
  Collector functions(names.jsFunctions), declared(names.jsNames);
  const std::size_t n = text.size();
  const auto skipSpace = [&](std::size_t j) {
    while (j < n && isSpace(text[j])) ++j;
    return j;
  };
  const auto nameAt = [&](std::size_t j) {
    std::size_t k = j;
    while (k < n && isJsNameChar(text[k])) ++k;
    return text.substr(j, k - j);
  };
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
      const std::size_t end = text.find(u'\n', i);
      if (end == std::u16string_view::npos) break;
      i = end + 1;
      continue;
    }
    if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
      const std::size_t end = text.find(u"*/", i + 2);
      if (end == std::u16string_view::npos) break;
      i = end + 2;
      continue;
    }
    if (c == u'"' || c == u'\'' || c == u'`') {
      std::size_t j = i + 1;
      // Template literals may span lines and are skipped whole, ${} included; other strings stop
      // at a line end. i then steps past the closing quote.
      while (j < n && text[j] != c && (c == u'`' || text[j] != u'\n'))
        j += text[j] == u'\\' ? 2 : 1;
      i = j + 1;
      continue;
    }
    // A digit starts no name, so numbers are passed one character at a time.
    if (!isJsNameChar(c) || (c >= u'0' && c <= u'9')) {
      ++i;
      continue;
    }
    const std::u16string_view word = nameAt(i);
    i += word.size();
    const bool isFunction = word == u"function";
    if (!isFunction && word != u"class" && word != u"var" && word != u"let" && word != u"const")
      continue;
    std::size_t j = skipSpace(i);
    // In function* gen, the generator's star is skipped to reach its name.
    if (isFunction && j < n && text[j] == u'*') j = skipSpace(j + 1);
    const std::u16string_view name = nameAt(j);
    // A keyword used without a name, as in x = function () {}, declares nothing.
    if (name.empty() || (name[0] >= u'0' && name[0] <= u'9')) continue;
    declared.add(name);
    j = skipSpace(j + name.size());
    bool boundToFunction = isFunction;
    // A single = starts an initializer, while == is a comparison. The name counts as a function
    // when the initializer begins with function, async or (, or with a name followed by =>; const
    // f = x => x is one.
    if (!isFunction && j < n && text[j] == u'=' && (j + 1 >= n || text[j + 1] != u'=')) {
      const std::size_t v = skipSpace(j + 1);
      const std::u16string_view first = nameAt(v);
      boundToFunction = first == u"function" || first == u"async" || (v < n && text[v] == u'(') ||
                        text.substr(skipSpace(v + first.size()), 2) == u"=>";
    }
    if (boundToFunction) functions.add(name);
    // Scanning resumes after the name and its trailing spaces, so the initializer is searched too.
    i = j;
  }
}

}  // namespace tavelin::language
