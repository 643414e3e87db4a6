// HTML: tags, attribute names and values, comments, character references and declarations; the
// inside of <style> as CSS, of <script> as JavaScript (unless its type says otherwise) and of
// style="" as CSS declarations; <title> and <textarea> as text up to their end tags.
#include <string_view>

#include "formats/lexers/LexerSupport.h"

namespace tavelin::lexers::detail {
namespace {

enum HtmlMode : std::uint8_t {
  kText,
  kComment,        // <!-- ... -->
  kDeclaration,    // <!DOCTYPE ...>, <![CDATA[ ...>
  kBogusComment,   // <? ...>, </ followed by no name
  kInTag,          // between a tag's attributes
  kAfterAttrName,  // an attribute's name read; '=' may follow
  kBeforeValue,    // after '='
  kQuotedValue,    // inside a quoted attribute value
  kElementText,    // the text of an element that holds no tags (the element says which)
};

enum Element : std::uint8_t {
  kOrdinary,
  kScriptElement,
  kDataBlockElement,  // a <script> whose type is not JavaScript: a template, data
  kStyleElement,
  kTitleElement,
  kTextareaElement,
  kEndTag,
};

enum Attribute : std::uint8_t { kOtherAttribute, kStyleAttribute, kTypeAttribute };

// What an element's text is, up to its end tag.
enum class Inside : std::uint8_t { kJavaScript, kCss, kText, kUncoloured };

// Elements whose text runs to their own end tag whatever it holds: "<b>" there is no tag.
struct TextElement {
  std::string_view name;  // none for a data block: a <script> becomes one by its type
  Element element;
  std::string_view endTag;
  Inside inside;
};
constexpr TextElement kTextElements[] = {
    {"script", kScriptElement, "</script", Inside::kJavaScript},
    {"style", kStyleElement, "</style", Inside::kCss},
    {"title", kTitleElement, "</title", Inside::kText},
    {"textarea", kTextareaElement, "</textarea", Inside::kText},
    {"", kDataBlockElement, "</script", Inside::kUncoloured},
};

const TextElement* textElementOf(std::uint8_t element) {
  for (const TextElement& text : kTextElements)
    if (text.element == element) return &text;
  return nullptr;
}

// The script types whose text is coloured as JavaScript: JavaScript's own, and JSON's, which
// is JavaScript's notation for data. Compared ignoring case.
constexpr std::string_view kJavaScriptTypes[] = {
    "module",
    "text/javascript",
    "application/javascript",
    "text/ecmascript",
    "application/ecmascript",
    "application/x-javascript",
    "application/x-ecmascript",
    "text/x-javascript",
    "text/x-ecmascript",
    "text/jscript",
    "text/livescript",
    "text/javascript1.0",
    "text/javascript1.1",
    "text/javascript1.2",
    "text/javascript1.3",
    "text/javascript1.4",
    "text/javascript1.5",
    "importmap",
    "speculationrules",
};

bool colouredAsJavaScript(std::u16string_view type) {
  while (!type.empty() && is(type.front(), kSpace)) type.remove_prefix(1);
  while (!type.empty() && is(type.back(), kSpace)) type.remove_suffix(1);
  if (type.empty() || inTable(type, kJavaScriptTypes, true)) return true;
  constexpr std::string_view json = "json";  // application/json, application/ld+json
  return type.size() >= json.size() &&
         equalsAscii(type.substr(type.size() - json.size()), json, true);
}

class HtmlLexer {
 public:
  HtmlLexer(Text text, LexState& state, const Out& out)
      : text_(text), s_(state), h_(state.html), out_(out) {}

  void run() {
    while (pos_ < text_.size()) {
      switch (h_.mode) {
        case kComment:
          until(u"-->", TokenKind::Comment);
          break;
        case kDeclaration:
          until(u">", TokenKind::Doctype);
          break;
        case kBogusComment:
          until(u">", TokenKind::Comment);
          break;
        case kInTag:
        case kAfterAttrName:
        case kBeforeValue:
          inTag();
          break;
        case kQuotedValue:
          quotedValue();
          break;
        case kElementText:
          elementText();
          break;
        default:
          text();
          break;
      }
    }
    // The line's end is part of the script: a "#!" on the next line is no longer its start.
    if (h_.mode == kElementText && h_.element == kScriptElement) s_.js.started = 1;
  }

 private:
  char16_t at(std::size_t i) const { return i < text_.size() ? text_[i] : char16_t(0); }

  // Up to and including the terminator, or the whole line while it is not there. The terminator
  // is looked for `skip` characters on, past an opening it may overlap (the "--" of "<!--").
  void until(std::u16string_view terminator, TokenKind kind, std::size_t skip = 0) {
    const std::size_t start = pos_;
    const std::size_t end = text_.find(terminator, pos_ + skip);
    if (end == std::u16string_view::npos) {
      pos_ = text_.size();
    } else {
      pos_ = end + terminator.size();
      h_.mode = kText;
    }
    out_.add(start, pos_, kind);
  }

  void text() {
    const std::size_t next = text_.findFirstOf(u"<&", pos_);
    if (next == std::u16string_view::npos) {
      pos_ = text_.size();
      return;
    }
    pos_ = next;
    if (text_[pos_] == u'&') {
      entity();
    } else {
      markup();
    }
  }

  // &amp; &#160; &#x4E2D; — with the semicolon; a bare '&' is text.
  void entity() {
    const std::size_t start = pos_;
    std::size_t i = pos_ + 1;
    if (at(i) == u'#') {
      ++i;
      const bool hex = lower(at(i)) == u'x';
      if (hex) ++i;
      const std::size_t digits = i;
      while (i < text_.size() && is(text_[i], hex ? kHexDigit : kDigit)) ++i;
      if (i == digits) i = 0;
    } else {
      const std::size_t name = i;
      while (i < text_.size() && text_[i] < 128 && is(text_[i], kIdentPart) && text_[i] != u'$')
        ++i;
      if (i == name) i = 0;
    }
    if (i != 0 && at(i) == u';') {
      pos_ = i + 1;
      out_.add(start, pos_, TokenKind::Entity);
    } else {
      pos_ = start + 1;
    }
  }

  void markup() {
    const std::size_t start = pos_;
    if (startsWithNoCase(text_, pos_, "<!--")) {
      // "<!-->" and "<!--->" are whole comments, empty ones.
      const std::size_t empty = at(pos_ + 4) == u'>'                           ? 5
                                : at(pos_ + 4) == u'-' && at(pos_ + 5) == u'>' ? 6
                                                                               : 0;
      if (empty != 0) {
        pos_ += empty;
        out_.add(start, pos_, TokenKind::Comment);
        return;
      }
      h_.mode = kComment;
      until(u"-->", TokenKind::Comment, 4);
      return;
    }
    if (at(pos_ + 1) == u'!') {
      h_.mode = kDeclaration;
      until(u">", TokenKind::Doctype);
      return;
    }
    if (at(pos_ + 1) == u'?') {
      h_.mode = kBogusComment;
      until(u">", TokenKind::Comment);
      return;
    }
    const bool end = at(pos_ + 1) == u'/';
    const std::size_t nameStart = pos_ + (end ? 2 : 1);
    if (!(at(nameStart) < 128 && is(at(nameStart), kIdentStart) && at(nameStart) != u'_' &&
          at(nameStart) != u'$')) {
      if (end) {
        h_.mode = kBogusComment;
        until(u">", TokenKind::Comment);
      } else {
        ++pos_;  // a '<' that starts no tag is text: a < b
      }
      return;
    }
    pos_ = nameStart;
    while (pos_ < text_.size() && is(text_[pos_], kTagName)) ++pos_;
    out_.add(start, pos_, TokenKind::Tag);
    const std::u16string_view name = text_.substr(nameStart, pos_ - nameStart);
    h_.element = end ? kEndTag : kOrdinary;
    if (!end)
      for (const TextElement& text : kTextElements)
        if (!text.name.empty() && equalsAscii(name, text.name, true)) h_.element = text.element;
    h_.mode = kInTag;
  }

  void inTag() {
    const char16_t c = text_[pos_];
    const std::size_t start = pos_;
    if (is(c, kSpace)) {
      ++pos_;
      return;
    }
    if (c == u'>' || (c == u'/' && at(pos_ + 1) == u'>')) {
      pos_ += c == u'>' ? 1 : 2;
      out_.add(start, pos_, TokenKind::Tag);
      closeTag();
      return;
    }
    if (h_.mode == kBeforeValue) {
      value();
      return;
    }
    if (c == u'=' && h_.mode == kAfterAttrName) {
      ++pos_;
      h_.mode = kBeforeValue;
      return;
    }
    if (c == u'/') {  // a stray slash between attributes
      ++pos_;
      return;
    }
    // An attribute's name: anything up to a space, '=', '>' or "/>".
    ++pos_;
    while (pos_ < text_.size()) {
      const char16_t d = text_[pos_];
      if (is(d, kSpace) || d == u'=' || d == u'>' || (d == u'/' && at(pos_ + 1) == u'>')) break;
      ++pos_;
    }
    out_.add(start, pos_, TokenKind::Attribute);
    const std::u16string_view name = text_.substr(start, pos_ - start);
    h_.attribute = kOtherAttribute;
    if (h_.element != kEndTag && equalsAscii(name, "style", true)) h_.attribute = kStyleAttribute;
    if (h_.element == kScriptElement && equalsAscii(name, "type", true))
      h_.attribute = kTypeAttribute;
    h_.mode = kAfterAttrName;
  }

  void value() {
    const char16_t c = text_[pos_];
    const std::size_t start = pos_;
    if (c == u'"' || c == u'\'') {
      ++pos_;
      out_.add(start, pos_, TokenKind::Value);
      h_.quote = std::uint8_t(c);
      h_.mode = kQuotedValue;
      if (h_.attribute == kStyleAttribute) s_.css = inlineDeclarationsStart();
      return;
    }
    // Unquoted: up to a space or '>'.
    while (pos_ < text_.size() && !is(text_[pos_], kSpace) && text_[pos_] != u'>') ++pos_;
    out_.add(start, pos_, TokenKind::Value);
    valueRead(text_.substr(start, pos_ - start));
    h_.mode = kInTag;
  }

  // A script's type says whether its text is JavaScript. A value that goes on over lines is
  // judged by each line's part of it.
  void valueRead(std::u16string_view value) {
    if (h_.attribute != kTypeAttribute || colouredAsJavaScript(value)) return;
    h_.element = kDataBlockElement;
  }

  // The quotes are values; what is between them is a value too, or CSS in a style attribute.
  void quotedValue() {
    const std::size_t start = pos_;
    const std::size_t close = text_.find(char16_t(h_.quote), pos_);
    const std::size_t end = close == std::u16string_view::npos ? text_.size() : close;
    const std::u16string_view value = text_.substr(start, end - start);
    if (h_.attribute == kStyleAttribute) {
      lexCss(value, s_.css, out_.shifted(start));
    } else {
      out_.add(start, end, TokenKind::Value);
      valueRead(value);
    }
    pos_ = end;
    if (close != std::u16string_view::npos) {
      ++pos_;
      out_.add(close, pos_, TokenKind::Value);
      h_.mode = kInTag;
      h_.quote = 0;
      if (h_.attribute == kStyleAttribute) s_.css = CssState{};
    }
  }

  void closeTag() {
    h_.attribute = kOtherAttribute;
    if (textElementOf(h_.element)) {
      h_.mode = kElementText;  // the element stays: it says where the text ends
      s_.js = JsState{};
      s_.css = CssState{};
    } else {
      h_.mode = kText;
      h_.element = kOrdinary;
    }
  }

  // The text of <script>, <style>, <title>... runs to the element's end tag, wherever that is: a
  // "</script>" inside a JavaScript string ends the script all the same, as in the browser.
  void elementText() {
    const TextElement& element = *textElementOf(h_.element);
    std::size_t end = pos_;
    for (;; ++end) {
      end = text_.find(u"</", end);
      if (end == std::u16string_view::npos) break;
      if (!startsWithNoCase(text_, end, element.endTag)) continue;
      const char16_t after = at(end + element.endTag.size());
      if (after == 0 || is(after, kSpace) || after == u'/' || after == u'>') break;
    }
    if (end == std::u16string_view::npos) end = text_.size();
    const std::u16string_view inside = text_.substr(pos_, end - pos_);
    switch (element.inside) {
      case Inside::kJavaScript:
        lexJs(inside, s_.js, out_.shifted(pos_));
        break;
      case Inside::kCss:
        lexCss(inside, s_.css, out_.shifted(pos_));
        break;
      case Inside::kText:  // character references, and nothing else
        while (pos_ < end) {
          if (text_[pos_] == u'&')
            entity();
          else
            ++pos_;
        }
        break;
      case Inside::kUncoloured:
        break;
    }
    pos_ = end;
    if (end < text_.size()) {
      s_.js = JsState{};
      s_.css = CssState{};
      markup();
    }
  }

  Text text_;
  LexState& s_;
  HtmlState& h_;
  const Out& out_;
  std::size_t pos_ = 0;
};

}  // namespace

void lexHtml(Text text, LexState& state, const Out& out) { HtmlLexer(text, state, out).run(); }

Place htmlPlace(const LexState& state) {
  switch (state.html.mode) {
    case kText:
      return Place::HtmlText;
    case kInTag:
    case kAfterAttrName:
    case kBeforeValue:
      return Place::HtmlTag;
    case kQuotedValue:
      return state.html.attribute == kStyleAttribute ? cssPlace(state.css)
                                                     : Place::HtmlAttributeValue;
    case kElementText:
      if (state.html.element == kStyleElement) return cssPlace(state.css);
      if (state.html.element == kScriptElement) return jsPlace(state.js);
      return Place::Other;
    default:
      return Place::Other;
  }
}

Language htmlLanguageAfter(const HtmlState& state) {
  if (state.mode == kElementText) {
    if (const TextElement* element = textElementOf(state.element)) {
      if (element->inside == Inside::kJavaScript) return Language::JavaScript;
      if (element->inside == Inside::kCss) return Language::Css;
    }
  }
  if (state.mode == kQuotedValue && state.attribute == kStyleAttribute) return Language::Css;
  return Language::Html;
}

}  // namespace tavelin::lexers::detail
