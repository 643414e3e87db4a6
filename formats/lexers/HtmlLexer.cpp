// HTML: tags, attribute names and values, comments, character references and declarations; the
// inside of <style> as CSS, of <script> as JavaScript and of style="" as CSS declarations.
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
  kScript,         // the text of a <script> element
  kStyle,          // the text of a <style> element
};

enum Element : std::uint8_t { kOrdinary, kScriptElement, kStyleElement, kEndTag };

// Elements whose text is another language, up to their own end tag whatever it contains.
struct RawTextElement {
  std::string_view name;
  Element element;
  HtmlMode mode;
  std::string_view endTag;
};
constexpr RawTextElement kRawTextElements[] = {
    {"script", kScriptElement, kScript, "</script"},
    {"style", kStyleElement, kStyle, "</style"},
};

class HtmlLexer {
 public:
  HtmlLexer(std::u16string_view text, LexState& state, const Out& out)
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
        case kScript:
        case kStyle:
          rawText();
          break;
        default:
          text();
          break;
      }
    }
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
    const std::size_t next = text_.find_first_of(u"<&", pos_);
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
      for (const RawTextElement& raw : kRawTextElements)
        if (equalsAscii(name, raw.name, true)) h_.element = raw.element;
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
    h_.styleAttribute =
        h_.element != kEndTag && equalsAscii(text_.substr(start, pos_ - start), "style", true);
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
      if (h_.styleAttribute) s_.css = inlineDeclarationsStart();
      return;
    }
    // Unquoted: up to a space or '>'.
    while (pos_ < text_.size() && !is(text_[pos_], kSpace) && text_[pos_] != u'>') ++pos_;
    out_.add(start, pos_, TokenKind::Value);
    h_.mode = kInTag;
  }

  // The quotes are values; what is between them is a value too, or CSS in a style attribute.
  void quotedValue() {
    const std::size_t start = pos_;
    const std::size_t close = text_.find(char16_t(h_.quote), pos_);
    const std::size_t end = close == std::u16string_view::npos ? text_.size() : close;
    if (h_.styleAttribute) {
      lexCss(text_.substr(start, end - start), s_.css, out_.shifted(start));
    } else {
      out_.add(start, end, TokenKind::Value);
    }
    pos_ = end;
    if (close != std::u16string_view::npos) {
      ++pos_;
      out_.add(close, pos_, TokenKind::Value);
      h_.mode = kInTag;
      h_.quote = 0;
      if (h_.styleAttribute) s_.css = CssState{};
    }
  }

  void closeTag() {
    h_.styleAttribute = 0;
    h_.mode = kText;
    for (const RawTextElement& raw : kRawTextElements) {
      if (h_.element == raw.element) {
        h_.mode = raw.mode;
        s_.js = JsState{};
        s_.css = CssState{};
      }
    }
    h_.element = kOrdinary;
  }

  // The text of <script> or <style> runs to the element's end tag, wherever that is: a
  // "</script>" inside a JavaScript string ends the script all the same, as in the browser.
  void rawText() {
    const RawTextElement& raw = kRawTextElements[h_.mode == kScript ? 0 : 1];
    std::size_t end = pos_;
    for (;; ++end) {
      end = text_.find(u"</", end);
      if (end == std::u16string_view::npos) break;
      if (!startsWithNoCase(text_, end, raw.endTag)) continue;
      const char16_t after = at(end + raw.endTag.size());
      if (after == 0 || is(after, kSpace) || after == u'/' || after == u'>') break;
    }
    if (end == std::u16string_view::npos) end = text_.size();
    const std::u16string_view inside = text_.substr(pos_, end - pos_);
    if (h_.mode == kScript)
      lexJs(inside, s_.js, out_.shifted(pos_));
    else
      lexCss(inside, s_.css, out_.shifted(pos_));
    pos_ = end;
    if (end < text_.size()) markup();
  }

  std::u16string_view text_;
  LexState& s_;
  HtmlState& h_;
  const Out& out_;
  std::size_t pos_ = 0;
};

}  // namespace

void lexHtml(std::u16string_view text, LexState& state, const Out& out) {
  HtmlLexer(text, state, out).run();
}

}  // namespace tavelin::lexers::detail
