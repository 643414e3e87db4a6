/*
 * Offers completions for the word that ends at the request's line end, the caret. `complete`
 * dispatches by language. An HTML page's text goes through `offerHtml`, which handles tag names,
 * attributes and attribute values itself and hands script and style places to `offerJs` and
 * `offerCss`. Each offer function asks the lexer where the caret stands, sets `out.from` to where
 * the word being completed starts, and appends candidates from the MDN tables, JavaScript keywords
 * or the page's own names. `keepStartingWith` then keeps only the names that begin with the typed
 * word.
 */
#include "language/names/Completion.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "language/names/Characters.h"
#include "language/names/MdnTables.h"

namespace tavelin::language {
namespace {

using lexers::Language;
using lexers::Place;

// JavaScript's own words: the grammar, not anything MDN's data lists.
constexpr std::string_view kJsKeywords =
    "async await break case catch class const continue debugger default delete do else export "
    "extends false finally for function if import in instanceof let new null of return static "
    "super switch this throw true try typeof undefined var void while yield";

// Elements that never have an end tag.
constexpr std::string_view kVoidElements[] = {"area",  "base",   "br",    "col",  "embed",
                                              "hr",    "img",    "input", "link", "meta",
                                              "param", "source", "track", "wbr"};

using namespace chars;

// Tag names are ASCII only, unlike CSS and JavaScript names, which take any character above 127.
bool isTagNameChar(char16_t c) { return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u':'; }

// Each byte becomes one char16_t of the same value.
std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// Only `a` is lowered, so `b` has to be lower case already: "DIV" equals "div", but "div" does not
// equal "DIV".
bool equalsIgnoringCase(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != char16_t(b[i])) return false;
  return true;
}

std::u16string lowered(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = lower(c);
  return out;
}

// The index where the run of `isPart` characters that ends the line begins, or line.size() when
// the last character is not one of them: "a.bc" with JavaScript name characters gives 2.
std::size_t wordStart(std::u16string_view line, bool (*isPart)(char16_t)) {
  std::size_t from = line.size();
  while (from > 0 && isPart(line[from - 1])) --from;
  return from;
}

// Lexes the first `length` characters on from the line's start state, without collecting tokens,
// and asks the lexer which place that state is in.
Place placeAfter(const CompletionRequest& request, std::size_t length) {
  lexers::LexState state = request.lineStart;
  lexers::lexLine(request.language, request.line.substr(0, length), state, nullptr);
  return lexers::placeOf(request.language, state);
}

// The token the caret ends, if any: a comment or a string ended by the line's end leaves the
// lexer's state in code, so the state alone cannot tell the caret is inside one.
std::optional<lexers::Token> tokenAtCaret(const CompletionRequest& request) {
  lexers::LexState state = request.lineStart;
  std::vector<lexers::Token> tokens;
  lexers::lexLine(request.language, request.line, state, &tokens);
  if (tokens.empty() || tokens.back().start + tokens.back().length != request.line.size())
    return std::nullopt;
  return tokens.back();
}

// A string token is still open when it is only its quote, when its last character is not its
// first, or when its closing quote follows a backslash: `"ab` and `"a\"` are open, `"ab"` is
// closed.
bool isOpenString(const CompletionRequest& request, const lexers::Token& token) {
  if (token.kind != lexers::TokenKind::String) return false;
  const std::u16string_view text = request.line.substr(token.start, token.length);
  return text.size() == 1 || text.back() != text.front() || text[text.size() - 2] == u'\\';
}

// The "*" item is never offered; with `skipPrefixed`, names that begin with '-' are left out too.
void addItems(std::vector<std::u16string>& out, std::string_view items, bool skipPrefixed) {
  mdn::forEachItem(items, [&](std::string_view item) {
    if (item == "*" || (skipPrefixed && item.starts_with('-'))) return;
    out.push_back(widen(item));
  });
}

void addAll(std::vector<std::u16string>& out, const std::vector<std::u16string>& names) {
  out.insert(out.end(), names.begin(), names.end());
}

// Matches with equalsIgnoringCase, so a list's name must be lower case to be found.
const mdn::NameList* find(std::span<const mdn::NameList> lists, std::u16string_view name) {
  for (const mdn::NameList& list : lists)
    if (equalsIgnoringCase(name, list.name)) return &list;
  return nullptr;
}

// The text before the caret: the caller's `before` and the line up to `end`, read back to front.
class Behind {
 public:
  // Joins the two views by index without copying them; index 0 is the first character of
  // `before_`.
  Behind(const CompletionRequest& request, std::size_t end)
      : before_(request.before), line_(request.line.substr(0, end)) {}
  std::size_t size() const { return before_.size() + line_.size(); }
  char16_t operator[](std::size_t i) const {
    return i < before_.size() ? before_[i] : line_[i - before_.size()];
  }
  std::u16string nameAt(std::size_t i, bool (*isPart)(char16_t)) const {
    std::u16string name;
    while (i < size() && isPart((*this)[i])) name += (*this)[i++];
    return name;
  }

 private:
  std::u16string_view before_, line_;
};

// The element whose start tag the caret is in: the name after the last '<'.
std::u16string tagOfCaret(const CompletionRequest& request, std::size_t end) {
  // Walks back from the caret: a '>' first means the caret is after a tag, not inside one, and the
  // result is empty.
  const Behind behind(request, end);
  for (std::size_t i = behind.size(); i-- > 0;) {
    if (behind[i] == u'<') return lowered(behind.nameAt(i + 1, isTagNameChar));
    if (behind[i] == u'>') break;
  }
  return {};
}

bool isVoid(std::u16string_view name) {
  return std::any_of(std::begin(kVoidElements), std::end(kVoidElements),
                     [&](std::string_view v) { return equalsIgnoringCase(name, v); });
}

// The innermost element open before `end`: start tags pushed, end tags closing up to their own.
std::u16string innermostOpen(const CompletionRequest& request, std::size_t end) {
  // Reads front to back over `before` and the line, keeping a stack of the elements opened and not
  // yet closed.
  const Behind text(request, end);
  std::vector<std::u16string> open;
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Moves `i` just past the next case-insensitive occurrence of `what`, which must be lower case,
  // or to the end when there is none.
  const auto skipTo = [&](std::u16string_view what) {
    for (; i < n; ++i) {
      std::size_t k = 0;
      while (k < what.size() && i + k < n && lower(text[i + k]) == what[k]) ++k;
      if (k == what.size()) {
        i += what.size();
        return;
      }
    }
  };
  while (i < n) {
    if (text[i] != u'<') {
      ++i;
      continue;
    }
    ++i;
    if (i + 2 < n && text[i] == u'!' && text[i + 1] == u'-' && text[i + 2] == u'-') {
      skipTo(u"-->");
      continue;
    }
    const bool closing = i < n && text[i] == u'/';
    if (closing) ++i;
    // A '<' not followed by a letter, as in "a < b" or "<!DOCTYPE", opens nothing.
    if (i >= n || !isAsciiLetter(text[i])) continue;
    std::u16string name = lowered(text.nameAt(i, isTagNameChar));
    i += name.size();
    // The rest of the tag, quotes respected: a '>' inside a value does not end it.
    char16_t quote = 0;
    bool selfClosed = false;
    for (; i < n; ++i) {
      const char16_t c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'>') {
        // `i` is at least 1 here, since it has moved past the '<'.
        selfClosed = text[i - 1] == u'/';
        ++i;
        break;
      }
    }
    if (closing) {
      // An end tag pops everything down to the nearest open element of its name: with [div, p,
      // span] open, "</p>" leaves [div]. An end tag with no open partner is ignored.
      const auto it = std::find(open.rbegin(), open.rend(), name);
      if (it != open.rend()) open.erase(std::next(it).base(), open.end());
    } else if (!selfClosed && !isVoid(name)) {
      if (name == u"script" || name == u"style") {
        // `i` lands after "</script", and the following pass reads the rest of that end tag as
        // text; the element is never pushed.
        skipTo(u"</" + name);  // their text holds no tags
        continue;
      }
      open.push_back(std::move(name));
    }
  }
  return open.empty() ? std::u16string() : open.back();
}

void offerCss(const CompletionRequest& request, Place place, Completion& out) {
  const std::u16string_view line = request.line;
  std::size_t from = wordStart(line, isCssNameChar);
  const char16_t previous = from > 0 ? line[from - 1] : 0;
  // An at-rule's word starts at its '@', so the '@' is replaced along with the name.
  if (previous == u'@') {
    out.from = from - 1;
    addItems(out.names, mdn::cssAtRules(), false);
    return;
  }
  if (place == Place::CssSelector) {
    if (previous == u'.' || previous == u'#') {
      out.from = from;
      if (const PageNames* page = request.page ? request.page() : nullptr)
        addAll(out.names, previous == u'.' ? page->htmlClasses : page->htmlIds);
    } else if (previous == u':') {
      // The word covers the ':' or "::" before the name, so a pseudo-element's two colons are
      // replaced whole.
      out.from = from - 1;
      if (out.from > 0 && line[out.from - 1] == u':') --out.from;
      addItems(out.names, mdn::cssPseudoSelectors(), true);
    } else if (from < line.size() || request.asked) {
      out.from = from;
      for (const mdn::NameList& element : mdn::htmlElements())
        out.names.push_back(widen(element.name));
    }
    return;
  }
  if (place == Place::CssProperty) {
    out.from = from;
    // Prefixed properties are offered only once the word starts with '-'.
    const bool prefixed = from < line.size() && line[from] == u'-';
    for (const mdn::NameList& property : mdn::cssProperties())
      if (prefixed || !property.name.starts_with('-')) out.names.push_back(widen(property.name));
    return;
  }
  if (place == Place::CssValue) {
    // The property is the name before the last ':' of the declaration, on this line.
    std::size_t colon = from;
    while (colon > 0 && line[colon - 1] != u':' && line[colon - 1] != u';' &&
           line[colon - 1] != u'{')
      --colon;
    if (colon == 0 || line[colon - 1] != u':') return;
    std::size_t end = colon - 1;
    while (end > 0 && isSpace(line[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && isCssNameChar(line[start - 1])) --start;
    const mdn::NameList* property = find(mdn::cssProperties(), line.substr(start, end - start));
    if (!property) return;
    out.from = from;
    addItems(out.names, property->items, false);
  }
}

const mdn::NameList* membersOf(std::u16string_view object) {
  for (const mdn::NameList& list : mdn::jsMembers())
    if (object.size() == list.name.size() &&
        std::equal(object.begin(), object.end(), list.name.begin()))
      return &list;
  return nullptr;
}

// Inside a string handed to a call that takes ids, classes or selectors.
void offerInString(const CompletionRequest& request, Completion& out) {
  const std::u16string_view line = request.line;
  const PageNames* page = request.page ? request.page() : nullptr;
  if (!page) return;
  const std::size_t from = wordStart(line, isCssNameChar);
  std::size_t quote = from;
  while (quote > 0 && line[quote - 1] != u'"' && line[quote - 1] != u'\'' &&
         line[quote - 1] != u'`')
    --quote;
  if (quote == 0) return;
  std::size_t paren = quote - 1;
  while (paren > 0 && isSpace(line[paren - 1])) --paren;
  if (paren == 0 || line[paren - 1] != u'(') return;
  std::size_t callEnd = paren - 1;
  while (callEnd > 0 && isSpace(line[callEnd - 1])) --callEnd;
  const std::size_t callStart = wordStart(line.substr(0, callEnd), isJsNameChar);
  const std::u16string_view call = line.substr(callStart, callEnd - callStart);
  // Any method called on `classList` offers classes: "el.classList.add('" has the call "add"
  // preceded by the ten characters "classList.".
  const bool onClassList = callStart >= 10 && line.substr(callStart - 10, 10) == u"classList.";
  const char16_t previous = from > 0 ? line[from - 1] : 0;
  out.from = from;
  if (call == u"getElementById") {
    // Ids are offered only when the word begins right after the quote.
    if (from == quote) addAll(out.names, page->htmlIds);
  } else if (onClassList) {
    addAll(out.names, page->htmlClasses);
  } else if (call == u"querySelector" || call == u"querySelectorAll" || call == u"closest" ||
             call == u"matches") {
    // In a selector, ids follow '#' and classes follow '.'; any other word offers nothing.
    if (previous == u'#')
      addAll(out.names, page->htmlIds);
    else if (previous == u'.')
      addAll(out.names, page->htmlClasses);
  }
}

void offerJs(const CompletionRequest& request, Place place, Completion& out) {
  const std::u16string_view line = request.line;
  const std::optional<lexers::Token> last = tokenAtCaret(request);
  // The lexer's state alone does not show a string that the line's end leaves open, so the last
  // token is checked as well.
  if (place != Place::JsCode || (last && isOpenString(request, *last))) {
    offerInString(request, out);
    return;
  }
  if (last && last->kind == lexers::TokenKind::Comment) return;
  const std::size_t from = wordStart(line, isJsNameChar);
  // After a '.', members are offered only for an object named exactly as a list in the member
  // table, and nothing else is offered there.
  if (from > 0 && line[from - 1] == u'.') {
    const std::size_t objectStart = wordStart(line.substr(0, from - 1), isJsNameChar);
    if (const mdn::NameList* members =
            membersOf(line.substr(objectStart, from - 1 - objectStart))) {
      out.from = from;
      addItems(out.names, members->items, false);
    }
    return;
  }
  // With no word begun and completion not asked for, nothing is offered; a word that starts with a
  // digit is a number.
  if (from == line.size() && !request.asked) return;
  if (from < line.size() && isDigit(line[from])) return;
  out.from = from;
  addItems(out.names, kJsKeywords, false);
  if (const PageNames* page = request.page ? request.page() : nullptr)
    addAll(out.names, page->jsNames);
  addItems(out.names, mdn::jsGlobals(), false);
}

void offerHtml(const CompletionRequest& request, Completion& out) {
  const std::u16string_view line = request.line;
  const std::size_t from = wordStart(line, isTagNameChar);
  // A tag's name: after '<' or '</' in the page's text.
  const bool endTag = from >= 2 && line[from - 1] == u'/' && line[from - 2] == u'<';
  const std::size_t tagStart = endTag ? from - 2 : from - 1;
  // A '<' or "</" counts only when the lexer is in the page's text at that point, so one inside a
  // script or an attribute value does not.
  if ((endTag || (from >= 1 && line[from - 1] == u'<')) &&
      placeAfter(request, tagStart) == Place::HtmlText) {
    out.from = from;
    if (endTag) {
      // An end tag offers one name, the innermost element still open.
      const std::u16string open = innermostOpen(request, tagStart);
      if (!open.empty()) out.names.push_back(open);
    } else {
      for (const mdn::NameList& element : mdn::htmlElements())
        out.names.push_back(widen(element.name));
    }
    return;
  }
  const Place place = placeAfter(request, line.size());
  if (place == Place::HtmlTag) {
    const std::size_t nameFrom = wordStart(line, isCssNameChar);
    // An attribute name must follow a space; a word right after '=' is a value without quotes.
    if (nameFrom == 0 || !isSpace(line[nameFrom - 1])) return;  // a value without quotes
    const std::u16string element = tagOfCaret(request, nameFrom);
    if (element.empty()) return;
    out.from = nameFrom;
    if (const mdn::NameList* own = find(mdn::htmlElements(), element))
      addItems(out.names, own->items, false);
    addItems(out.names, mdn::htmlGlobalAttributes(), false);
    return;
  }
  if (place == Place::HtmlAttributeValue) {
    // The attribute: the name before '=' before the value's opening quote.
    std::size_t quote = line.size();
    while (quote > 0 && line[quote - 1] != u'"' && line[quote - 1] != u'\'') --quote;
    if (quote == 0) return;
    std::size_t equals = quote - 1;
    while (equals > 0 && isSpace(line[equals - 1])) --equals;
    if (equals == 0 || line[equals - 1] != u'=') return;
    std::size_t nameEnd = equals - 1;
    while (nameEnd > 0 && isSpace(line[nameEnd - 1])) --nameEnd;
    const std::size_t nameStart = wordStart(line.substr(0, nameEnd), isCssNameChar);
    const std::u16string attribute = lowered(line.substr(nameStart, nameEnd - nameStart));
    // A class value offers the stylesheet's classes, and an on... handler offers the script's
    // functions.
    if (attribute == u"class") {
      out.from = wordStart(line, isCssNameChar);
      if (const PageNames* page = request.page ? request.page() : nullptr)
        addAll(out.names, page->cssClasses);
    } else if (attribute.size() > 2 && attribute.starts_with(u"on")) {
      out.from = wordStart(line, isJsNameChar);
      if (const PageNames* page = request.page ? request.page() : nullptr)
        addAll(out.names, page->jsFunctions);
    } else {
      // Other values are offered only while the word begins right at the quote, since each is one
      // word.
      if (wordStart(line, isCssNameChar) != quote) return;  // values are one word each
      out.from = quote;
      const std::u16string element = tagOfCaret(request, nameStart);
      // Lists are keyed "element attribute", or "* attribute" for any element; when several match,
      // the last one found wins.
      std::u16string key = element + u' ' + attribute;
      const mdn::NameList* values = nullptr;
      for (const mdn::NameList& list : mdn::htmlAttributeValues())
        if (equalsIgnoringCase(key, list.name) || equalsIgnoringCase(u"* " + attribute, list.name))
          values = &list;
      if (values) addItems(out.names, values->items, false);
    }
    return;
  }
  // The Other place reaches `offerJs`, which handles it as a string.
  if (place == Place::JsCode || place == Place::Other) {
    // Inside <script> (or a string in it); elsewhere Other offers nothing.
    offerJs(request, place, out);
    return;
  }
  // CSS places inside a <style> go to `offerCss`; the page's plain text offers nothing here.
  if (place != Place::HtmlText) offerCss(request, place, out);
}

}  // namespace

// Compares case-insensitively and keeps the order. Of names that are exactly equal, only the first
// is kept: with "Di", "div" and "dialog" stay, while "a" and a second "div" go.
void keepStartingWith(std::vector<std::u16string>& names, std::u16string_view word) {
  std::unordered_set<std::u16string> seen;
  const std::u16string key = lowered(word);
  std::erase_if(names, [&](const std::u16string& name) {
    if (name.size() < key.size()) return true;
    for (std::size_t i = 0; i < key.size(); ++i)
      if (lower(name[i]) != key[i]) return true;
    return !seen.insert(name).second;
  });
}

Completion complete(const CompletionRequest& request) {
  Completion out;
  switch (request.language) {
    case Language::Html:
      offerHtml(request, out);
      break;
    case Language::Css:
      offerCss(request, placeAfter(request, request.line.size()), out);
      break;
    case Language::JavaScript:
      offerJs(request, placeAfter(request, request.line.size()), out);
      break;
  }
  // Keeps the substr below in range, so the word used as the filter is never taken past the line's
  // end.
  if (out.from > request.line.size()) out.from = request.line.size();
  keepStartingWith(out.names, request.line.substr(out.from));
  return out;
}

}  // namespace tavelin::language
