// JavaScript: keywords, strings, template literals (nested through ${ }), regular expressions,
// comments and numbers.
#include <string_view>

#include "formats/lexers/LexerSupport.h"

namespace tavelin::lexers::detail {
namespace {

enum JsMode : std::uint8_t {
  kCode,
  kBlockComment,
  kString,    // a quoted string continued on the next line by a trailing backslash
  kTemplate,  // the text of the innermost open template literal
};

// clang-format off
constexpr std::string_view kKeywords[] = {
    "async", "await", "break", "case", "catch", "class", "const", "continue", "debugger",
    "default", "delete", "do", "else", "export", "extends", "false", "finally", "for", "from",
    "function", "if", "import", "in", "instanceof", "let", "new", "null", "of", "return",
    "static", "super", "switch", "this", "throw", "true", "try", "typeof", "undefined",
    "var", "void", "while", "with", "yield", "NaN", "Infinity",
};
// After these words an expression begins, so a '/' starts a regular expression. After any other
// word (a name, `this`, `true`...) it divides.
constexpr std::string_view kBeforeExpression[] = {
    "await", "case", "delete", "do", "else", "in", "instanceof", "new", "of", "return", "throw",
    "typeof", "void", "yield",
};
// clang-format on

class JsLexer {
 public:
  JsLexer(std::u16string_view text, JsState& state, const Out& out)
      : text_(text), s_(state), out_(out) {}

  void run() {
    while (pos_ < text_.size()) {
      switch (s_.mode) {
        case kBlockComment:
          blockComment(pos_);
          break;
        case kString:
          string(pos_, char16_t(s_.quote));
          break;
        case kTemplate:
          templateText(pos_);
          break;
        default:
          code();
          break;
      }
    }
  }

 private:
  char16_t at(std::size_t i) const { return i < text_.size() ? text_[i] : char16_t(0); }

  void blockComment(std::size_t start) {
    const std::size_t end = text_.find(u"*/", pos_);
    if (end == std::u16string_view::npos) {
      s_.mode = kBlockComment;
      pos_ = text_.size();
    } else {
      s_.mode = kCode;
      pos_ = end + 2;
    }
    out_.add(start, pos_, TokenKind::Comment);
  }

  // From `start` (the opening quote, or the line's start for a continued string) to the closing
  // quote. A string still open at the line's end goes on only after a backslash; otherwise the
  // line end closes it, as it does for the browser, which reports the error and goes on.
  void string(std::size_t start, char16_t quote) {
    bool continued = false;
    pos_ = endOfQuoted(text_, pos_, quote, continued);
    s_.mode = kCode;
    if (continued) {
      s_.mode = kString;
      s_.quote = std::uint8_t(quote);
    }
    out_.add(start, pos_, TokenKind::String);
    s_.slashIsRegex = 0;
  }

  void templateText(std::size_t start) {
    while (pos_ < text_.size()) {
      const char16_t c = text_[pos_];
      if (c == u'\\') {
        pos_ += 2;
      } else if (c == u'`') {
        ++pos_;
        closeTemplate();
        break;
      } else if (c == u'$' && at(pos_ + 1) == u'{') {
        pos_ += 2;
        openSubstitution();
        break;
      } else {
        ++pos_;
      }
    }
    pos_ = std::min(pos_, text_.size());
    out_.add(start, pos_, TokenKind::Template);
  }

  void openTemplate() {
    if (s_.templates < kMaxTemplateDepth) {
      ++s_.templates;
      s_.braces[s_.templates - 1] = 0;
      s_.mode = kTemplate;
    } else {
      // Too deep to follow: lexed as plain template text up to the next backtick.
      s_.mode = kTemplate;
    }
  }

  void closeTemplate() {
    if (s_.templates > 0) --s_.templates;
    s_.mode = kCode;
    s_.slashIsRegex = 0;
  }

  void openSubstitution() {
    s_.mode = kCode;
    s_.slashIsRegex = 1;
    if (s_.templates > 0) s_.braces[s_.templates - 1] = 0;
  }

  // A '}' that closes a ${ } goes back into the template's text.
  bool closesSubstitution() {
    if (s_.templates == 0) return false;
    std::uint8_t& open = s_.braces[s_.templates - 1];
    if (open > 0) {
      --open;
      return false;
    }
    return true;
  }

  void code() {
    const char16_t c = text_[pos_];
    const std::size_t start = pos_;
    if (is(c, kSpace)) {
      ++pos_;
      return;
    }
    if (c == u'/' && at(pos_ + 1) == u'/') {
      out_.add(start, text_.size(), TokenKind::Comment);
      pos_ = text_.size();
      return;
    }
    if (c == u'/' && at(pos_ + 1) == u'*') {
      pos_ += 2;
      blockComment(start);
      return;
    }
    if (c == u'"' || c == u'\'') {
      ++pos_;
      string(start, c);
      return;
    }
    if (c == u'`') {
      ++pos_;
      openTemplate();
      templateText(start);
      return;
    }
    if (is(c, kDigit) || (c == u'.' && is(at(pos_ + 1), kDigit))) {
      number();
      return;
    }
    if (is(c, kIdentStart) || c == u'\\') {
      word();
      return;
    }
    if (c == u'/' && s_.slashIsRegex && regex()) return;
    ++pos_;
    switch (c) {
      case u'{':
        if (s_.templates > 0 && s_.braces[s_.templates - 1] < 255) ++s_.braces[s_.templates - 1];
        s_.slashIsRegex = 1;
        break;
      case u'}':
        if (closesSubstitution()) {
          s_.mode = kTemplate;
          out_.add(start, pos_, TokenKind::Template);
          return;
        }
        s_.slashIsRegex = 0;
        break;
      case u')':
      case u']':
        s_.slashIsRegex = 0;
        break;
      case u'+':
      case u'-':
        // a++ / 2 divides; after a lone + or - an operand follows.
        if (at(pos_) == c) {
          ++pos_;
          s_.slashIsRegex = 0;
        } else {
          s_.slashIsRegex = 1;
        }
        break;
      default:
        s_.slashIsRegex = 1;
        break;
    }
  }

  void number() {
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
      const char16_t c = text_[pos_];
      const char16_t previous = lower(text_[pos_ - (pos_ > start ? 1 : 0)]);
      const bool hex = pos_ > start + 1 && lower(text_[start + 1]) == u'x';
      if (is(c, kIdentPart) || c == u'.') {
        ++pos_;
      } else if ((c == u'+' || c == u'-') && previous == u'e' && !hex && pos_ > start) {
        ++pos_;
      } else {
        break;
      }
    }
    out_.add(start, pos_, TokenKind::Number);
    s_.slashIsRegex = 0;
  }

  void word() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (is(text_[pos_], kIdentPart) || text_[pos_] == u'\\')) ++pos_;
    const std::u16string_view name = text_.substr(start, pos_ - start);
    // A property name after '.' is never a keyword: obj.default, x.new; after the '...' of a
    // spread it is: [...new Set(a)].
    const bool member = start > 0 && text_[start - 1] == u'.' &&
                        !(start >= 3 && text_[start - 2] == u'.' && text_[start - 3] == u'.');
    if (!member && inTable(name, kKeywords)) {
      out_.add(start, pos_, TokenKind::Keyword);
      s_.slashIsRegex = inTable(name, kBeforeExpression) ? 1 : 0;
    } else {
      s_.slashIsRegex = 0;
    }
  }

  // A regular expression literal ends on its line; a '/' with no end on the line divides.
  bool regex() {
    const std::size_t start = pos_;
    bool inClass = false;
    for (std::size_t i = pos_ + 1; i < text_.size(); ++i) {
      const char16_t c = text_[i];
      if (c == u'\\') {
        ++i;
      } else if (c == u'[') {
        inClass = true;
      } else if (c == u']') {
        inClass = false;
      } else if (c == u'/' && !inClass) {
        if (i == start + 1) return false;  // "//" is a comment, handled before
        pos_ = i + 1;
        while (pos_ < text_.size() && is(text_[pos_], kIdentPart)) ++pos_;  // flags
        out_.add(start, pos_, TokenKind::Regex);
        s_.slashIsRegex = 0;
        return true;
      }
    }
    return false;
  }

  std::u16string_view text_;
  JsState& s_;
  const Out& out_;
  std::size_t pos_ = 0;
};

}  // namespace

void lexJs(std::u16string_view text, JsState& state, const Out& out) {
  JsLexer(text, state, out).run();
}

}  // namespace tavelin::lexers::detail
