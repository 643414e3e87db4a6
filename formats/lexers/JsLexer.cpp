// JavaScript: keywords, strings, template literals (nested through ${ }), regular expressions,
// comments and numbers.
#include <optional>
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

// What the token before was, for what a '/' or a '{' means.
enum JsPrevious : std::uint8_t {
  kStatementEnd,  // nothing yet, ';', a block's braces, "=>", else...: '/' a regular
                  // expression, '{' a block
  kOperator,      // an operator, '(' or an operator's word: '/' a regular expression, '{' an
                  // object literal
  kOperand,       // a name, a literal, ')', ']', an object literal's '}': '/' divides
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
    "await", "case", "delete", "in", "instanceof", "new", "of", "return", "throw", "typeof",
    "void", "yield",
};
// After these a statement begins: a '{' opens a block, a '/' a regular expression.
constexpr std::string_view kBeforeStatement[] = {"do", "else", "finally", "try"};
// clang-format on

class JsLexer {
 public:
  JsLexer(Text text, JsState& state, const Out& out) : text_(text), s_(state), out_(out) {}

  void run() {
    if (!s_.started && s_.mode == kCode && at(0) == u'#' && at(1) == u'!') {
      // The first line of a script run as a program names its interpreter.
      out_.add(0, text_.size(), TokenKind::Comment);
      pos_ = text_.size();
    }
    s_.started = 1;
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
    s_.previous = kOperand;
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
    s_.previous = kOperand;
  }

  void openSubstitution() {
    s_.mode = kCode;
    s_.previous = kOperator;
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

  // Which braces open blocks and which expressions is followed only from the first expression
  // brace inward: a '}' with none of those open closes a block.
  void openBrace() {
    const bool expression = s_.previous == kOperator;
    if (expression || s_.trackedBraces > 0) {
      if (s_.trackedBraces < kMaxBraceKinds) {
        const std::uint16_t bit = std::uint16_t(1u << s_.trackedBraces);
        s_.expressionBraces = expression ? std::uint16_t(s_.expressionBraces | bit)
                                         : std::uint16_t(s_.expressionBraces & ~bit);
      }
      if (s_.trackedBraces < 255) ++s_.trackedBraces;
    }
    s_.previous = expression ? kOperator : kStatementEnd;
  }

  void closeBrace() {
    bool expression = false;
    if (s_.trackedBraces > 0) {
      --s_.trackedBraces;
      expression =
          s_.trackedBraces < kMaxBraceKinds && (s_.expressionBraces >> s_.trackedBraces & 1u);
      if (s_.trackedBraces < kMaxBraceKinds)
        s_.expressionBraces &= std::uint16_t(~(1u << s_.trackedBraces));
    }
    s_.previous = expression ? kOperand : kStatementEnd;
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
    if (c == u'/' && s_.previous != kOperand && regex()) return;
    ++pos_;
    switch (c) {
      case u'{':
        if (s_.templates > 0 && s_.braces[s_.templates - 1] < 255) ++s_.braces[s_.templates - 1];
        openBrace();
        break;
      case u'}':
        if (closesSubstitution()) {
          s_.mode = kTemplate;
          out_.add(start, pos_, TokenKind::Template);
          return;
        }
        closeBrace();
        break;
      case u';':
        s_.previous = kStatementEnd;
        break;
      case u')':
      case u']':
        s_.previous = kOperand;
        break;
      case u'>':  // an arrow function's body may be a block
        s_.previous = start > 0 && text_[start - 1] == u'=' ? kStatementEnd : kOperator;
        break;
      case u'+':
      case u'-':
        // a++ / 2 divides; after a lone + or - an operand follows.
        if (at(pos_) == c) {
          ++pos_;
          s_.previous = kOperand;
        } else {
          s_.previous = kOperator;
        }
        break;
      default:
        s_.previous = kOperator;
        break;
    }
  }

  // 12, 1.5e-3, .5, 0x1F, 1_000n. One '.' at most: in 1..toString the second begins a member.
  void number() {
    const std::size_t start = pos_;
    const char16_t radix = lower(at(pos_ + 1));
    if (text_[pos_] == u'0' && (radix == u'x' || radix == u'o' || radix == u'b')) {
      pos_ += 2;
    } else {
      digits();
      if (at(pos_) == u'.') {
        ++pos_;
        digits();
      }
      const char16_t sign = at(pos_ + 1);
      const bool signed_ = sign == u'+' || sign == u'-';
      if (lower(at(pos_)) == u'e' && is(at(pos_ + (signed_ ? 2 : 1)), kDigit)) {
        pos_ += signed_ ? 2 : 1;
        digits();
      }
    }
    // Hex digits, BigInt's n, and whatever a malformed number runs on with.
    while (pos_ < text_.size() && is(text_[pos_], kIdentPart)) ++pos_;
    out_.add(start, pos_, TokenKind::Number);
    s_.previous = kOperand;
  }

  void digits() {
    while (pos_ < text_.size() && (is(text_[pos_], kDigit) || text_[pos_] == u'_')) ++pos_;
  }

  void word() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (is(text_[pos_], kIdentPart) || text_[pos_] == u'\\')) ++pos_;
    const std::u16string_view name = text_.substr(start, pos_ - start);
    // A property name after '.' is never a keyword: obj.default, x.new; after the '...' of a
    // spread it is: [...new Set(a)].
    const bool member = start > 0 && text_[start - 1] == u'.' &&
                        !(start >= 3 && text_[start - 2] == u'.' && text_[start - 3] == u'.');
    s_.previous = kOperand;
    if (!member && inTable(name, kKeywords)) {
      out_.add(start, pos_, TokenKind::Keyword);
      if (inTable(name, kBeforeExpression)) s_.previous = kOperator;
      if (inTable(name, kBeforeStatement)) s_.previous = kStatementEnd;
    }
  }

  // A regular expression literal ends on its line; a '/' with no end on the line divides.
  //
  // A look for the end that fails has gone to the line's end. A later look that comes to stand
  // where that one stood, in the same state, goes the same way and fails too; so the failed look
  // is followed on, lazily and only ever forwards, and a later look stops where it meets it.
  // The line is gone over a bounded number of times however many slashes it holds.
  bool regex() {
    const std::size_t start = pos_;
    RegexLook look{start + 1, false};
    bool mayMeet = false;  // the failed look stands here inside a class, this one outside
    if (failed_) {
      while (failed_->at < look.at) failed_->step(text_);
      if (failed_->at == look.at) {
        if (!failed_->inClass) return false;
        mayMeet = true;
      }
    }
    while (look.at < text_.size()) {
      const char16_t c = text_[look.at];
      if (mayMeet && (c == u'[' || c == u']')) {
        look.step(text_);  // both looks are in the same state from here on
        failed_ = look;
        return false;
      }
      if (look.step(text_)) {
        if (look.at == start + 2) return false;  // "//" is a comment, handled before
        pos_ = look.at;
        while (pos_ < text_.size() && is(text_[pos_], kIdentPart)) ++pos_;  // flags
        out_.add(start, pos_, TokenKind::Regex);
        s_.previous = kOperand;
        return true;
      }
    }
    failed_ = RegexLook{start + 1, false};
    return false;
  }

  // Where a look for a regular expression's end stands: its next character, and whether it is
  // inside a [class], where a '/' does not end it.
  struct RegexLook {
    std::size_t at;
    bool inClass;
    // Goes over one character, or an escape's two; true past the unescaped '/' that ends it.
    bool step(const Text& text) {
      const char16_t c = text[at];
      at += c == u'\\' ? 2 : 1;
      if (c == u'[') inClass = true;
      if (c == u']') inClass = false;
      return c == u'/' && !inClass;
    }
  };

  Text text_;
  JsState& s_;
  const Out& out_;
  std::size_t pos_ = 0;
  std::optional<RegexLook> failed_;  // the last look for a regular expression's end that failed
};

}  // namespace

void lexJs(Text text, JsState& state, const Out& out) { JsLexer(text, state, out).run(); }

Place jsPlace(const JsState& state) { return state.mode == kCode ? Place::JsCode : Place::Other; }

}  // namespace tavelin::lexers::detail
