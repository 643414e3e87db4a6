// CSS: selectors, at-rules, property names, values (numbers, strings, colours, !important) and
// comments, through nested blocks. Also the declarations of an HTML style="" attribute.
#include <optional>
#include <string_view>

#include "formats/lexers/LexerSupport.h"

namespace tavelin::lexers::detail {
namespace {

enum CssMode : std::uint8_t {
  kSelector,   // where rules start: top level, or inside @media { }
  kAtPrelude,  // after @name, up to its { or ;
  kProperty,   // inside a declaration block, where a property name comes
  kValue,      // after a property's colon, up to ; or }
  kComment,    // resume holds the mode it returns to
  kString,     // a string continued by a trailing backslash; resume as for a comment
};

// At-rules whose block holds rules; every other block holds declarations.
constexpr std::string_view kRuleBlockAtRules[] = {
    "media", "supports", "document",       "-moz-document", "container",
    "layer", "scope",    "starting-style", "keyframes",     "-webkit-keyframes",
};

constexpr std::size_t kMaxDepth = 16;

class CssLexer {
 public:
  CssLexer(Text text, CssState& state, const Out& out) : text_(text), s_(state), out_(out) {}

  void run() {
    while (pos_ < text_.size()) {
      switch (s_.mode) {
        case kComment:
          comment(pos_);
          break;
        case kString:
          string(pos_, char16_t(s_.quote));
          break;
        default:
          token();
          break;
      }
    }
  }

 private:
  char16_t at(std::size_t i) const { return i < text_.size() ? text_[i] : char16_t(0); }

  void comment(std::size_t start) {
    const std::size_t end = text_.find(u"*/", pos_);
    if (end == std::u16string_view::npos) {
      pos_ = text_.size();
    } else {
      pos_ = end + 2;
      s_.mode = s_.resume;
    }
    out_.add(start, pos_, TokenKind::Comment);
  }

  void string(std::size_t start, char16_t quote) {
    bool continued = false;
    pos_ = endOfQuoted(text_, pos_, quote, continued);
    s_.mode = s_.resume;
    if (continued) {
      s_.mode = kString;
      s_.quote = std::uint8_t(quote);
    }
    out_.add(start, pos_, TokenKind::String);
  }

  void open(bool holdsRules) {
    if (s_.depth < kMaxDepth) {
      const std::uint16_t bit = std::uint16_t(1u << s_.depth);
      s_.ruleBlocks =
          holdsRules ? std::uint16_t(s_.ruleBlocks | bit) : std::uint16_t(s_.ruleBlocks & ~bit);
    }
    if (s_.depth < 255) ++s_.depth;
    s_.mode = holdsRules ? kSelector : kProperty;
  }

  void close() {
    if (s_.depth > 0) --s_.depth;
    resumeEnclosing();
  }

  // Back to what the block the lexer is in holds: rules, or declarations.
  void resumeEnclosing() {
    if (s_.depth == 0) {
      s_.mode = s_.inlineDeclarations ? kProperty : kSelector;
      return;
    }
    const std::size_t enclosing = std::size_t(s_.depth - 1);
    const bool rules = enclosing < kMaxDepth && (s_.ruleBlocks >> enclosing & 1u);
    s_.mode = rules ? kSelector : kProperty;
  }

  void token() {
    const char16_t c = text_[pos_];
    const std::size_t start = pos_;
    if (is(c, kSpace)) {
      ++pos_;
      return;
    }
    if (c == u'\\' && s_.mode != kSelector) {  // an escaped character begins a name
      name();
      if (s_.mode == kProperty) out_.add(start, pos_, TokenKind::Property);
      return;
    }
    if (c == u'/' && at(pos_ + 1) == u'*') {
      s_.resume = s_.mode;
      s_.mode = kComment;
      pos_ += 2;
      comment(start);
      return;
    }
    if (c == u'"' || c == u'\'') {
      s_.resume = s_.mode;
      ++pos_;
      string(start, c);
      return;
    }
    switch (s_.mode) {
      case kSelector:
        selector();
        return;
      case kAtPrelude:
        atPrelude();
        return;
      case kProperty:
        property();
        return;
      default:
        value();
        return;
    }
  }

  void selector() {
    const std::size_t start = pos_;
    const char16_t c = text_[pos_];
    if (c == u'@') {
      atRule();
      return;
    }
    if (c == u'{') {
      ++pos_;
      open(false);
      return;
    }
    if (c == u'}') {
      ++pos_;
      close();
      return;
    }
    if (c == u';') {  // no rule after all: what the block holds goes on
      ++pos_;
      resumeEnclosing();
      return;
    }
    if (c == u',' || c == u'>' || c == u'+' || c == u'~') {
      ++pos_;
      return;
    }
    // One compound selector: up to a space, a combinator, a comma, a brace or a quote. An
    // escaped character is part of it, a quote too: .content-\[\'\'\].
    int brackets = 0;
    while (pos_ < text_.size()) {
      const char16_t d = text_[pos_];
      if (d == u'\\') {
        pos_ = std::min(pos_ + 2, text_.size());
        continue;
      }
      if (d == u'[' || d == u'(') ++brackets;
      if (d == u']' || d == u')') --brackets;
      if (brackets <= 0 && (is(d, kSpace) || d == u',' || d == u'{' || d == u'}' || d == u'>' ||
                            d == u'+' || d == u'~' || d == u';'))
        break;
      if (d == u'"' || d == u'\'' || (d == u'/' && at(pos_ + 1) == u'*')) break;
      ++pos_;
    }
    if (pos_ == start) ++pos_;
    out_.add(start, pos_, TokenKind::Selector);
  }

  void atRule() {
    const std::size_t start = pos_++;
    name();
    const std::u16string_view word = text_.substr(start + 1, pos_ - start - 1);
    out_.add(start, pos_, TokenKind::AtRule);
    s_.mode = kAtPrelude;
    s_.preludeHoldsRules = inTable(word, kRuleBlockAtRules, true) ? 1 : 0;
  }

  void atPrelude() {
    const char16_t c = text_[pos_];
    if (c == u'{') {
      ++pos_;
      open(s_.preludeHoldsRules != 0);
      s_.preludeHoldsRules = 0;
      return;
    }
    if (c == u';') {
      ++pos_;
      resumeEnclosing();
      return;
    }
    if (c == u'}') {
      ++pos_;
      close();
      return;
    }
    value();
  }

  void property() {
    const std::size_t start = pos_;
    const char16_t c = text_[pos_];
    if (c == u':') {
      ++pos_;
      s_.mode = kValue;
      return;
    }
    if (c == u'}') {
      ++pos_;
      close();
      return;
    }
    if (c == u'{') {  // a nested rule
      ++pos_;
      open(false);
      return;
    }
    if (c == u'@') {
      atRule();
      return;
    }
    // A nested rule: its selector starts with what no property name does (.title, &:hover,
    // > p), or with a name whose line reaches a '{' before a ';' or '}' (p { }, a:hover { }).
    const bool opensRule = is(c, kCssName) ? nestedRuleAhead()
                                           : std::u16string_view(u".#&[*>+~").find(c) != Text::npos;
    if (opensRule) {
      s_.mode = kSelector;
      selector();
      return;
    }
    if (is(c, kCssName)) {
      name();
      out_.add(start, pos_, TokenKind::Property);
      return;
    }
    ++pos_;
  }

  // Whether a name here begins a nested rule's selector rather than a declaration. A custom
  // property never does: its value may hold braces. The answer holds for the rest of the stretch
  // looked at, so a line of names is looked over once, not once per name.
  bool nestedRuleAhead() {
    if (at(pos_) == u'-' && at(pos_ + 1) == u'-') return false;
    if (ahead_ && pos_ < ahead_->until) return ahead_->rule;
    std::size_t i = pos_;
    bool rule = false;
    while (i < text_.size()) {
      const char16_t c = text_[i];
      if (c == u'{' || c == u';' || c == u'}') {
        rule = c == u'{';
        break;
      }
      if (c == u'"' || c == u'\'') {
        bool continued = false;
        i = endOfQuoted(text_, i + 1, c, continued);
      } else if (c == u'/' && at(i + 1) == u'*') {
        const std::size_t end = text_.find(u"*/", i + 2);
        i = end == Text::npos ? text_.size() : end + 2;
      } else {
        i += c == u'\\' ? 2 : 1;
      }
    }
    ahead_ = Ahead{i, rule};
    return rule;
  }

  // Letters, digits, '-', '_' and escaped characters.
  void name() {
    while (pos_ < text_.size()) {
      const char16_t c = text_[pos_];
      if (c == u'\\')
        pos_ = std::min(pos_ + 2, text_.size());
      else if (is(c, kCssName))
        ++pos_;
      else
        break;
    }
  }

  void value() {
    const std::size_t start = pos_;
    const char16_t c = text_[pos_];
    switch (c) {
      case u';':
        ++pos_;
        s_.mode = kProperty;
        return;
      case u'}':
        ++pos_;
        close();
        return;
      case u'{':
        ++pos_;
        open(false);
        return;
      case u'!': {
        ++pos_;
        while (pos_ < text_.size() && is(text_[pos_], kSpace)) ++pos_;
        const std::size_t word = pos_;
        while (pos_ < text_.size() && is(text_[pos_], kCssName)) ++pos_;
        if (equalsAscii(text_.substr(word, pos_ - word), "important", true))
          out_.add(start, pos_, TokenKind::Keyword);
        return;
      }
      case u'#':
        ++pos_;
        while (pos_ < text_.size() && is(text_[pos_], kCssName)) ++pos_;
        out_.add(start, pos_, TokenKind::Number);
        return;
      default:
        break;
    }
    const bool sign =
        (c == u'+' || c == u'-') &&
        (is(at(pos_ + 1), kDigit) || (at(pos_ + 1) == u'.' && is(at(pos_ + 2), kDigit)));
    if (is(c, kDigit) || sign || (c == u'.' && is(at(pos_ + 1), kDigit))) {
      ++pos_;
      while (pos_ < text_.size() && (is(text_[pos_], kDigit) || text_[pos_] == u'.')) ++pos_;
      // The unit or percent belongs to the number: 12px, 50%, 1.5em.
      while (pos_ < text_.size() && (is(text_[pos_], kCssName) || text_[pos_] == u'%')) ++pos_;
      out_.add(start, pos_, TokenKind::Number);
      return;
    }
    if (is(c, kCssName)) {
      name();
      // url(...) without quotes holds an address, which may contain anything but ')'.
      if (at(pos_) == u'(' && equalsAscii(text_.substr(start, pos_ - start), "url", true)) {
        std::size_t inner = pos_ + 1;
        while (inner < text_.size() && is(text_[inner], kSpace)) ++inner;
        if (at(inner) != u'"' && at(inner) != u'\'') {
          const std::size_t close = text_.find(u')', inner);
          const std::size_t end = close == std::u16string_view::npos ? text_.size() : close;
          out_.add(inner, end, TokenKind::String);
          pos_ = end;
        }
      }
      return;
    }
    ++pos_;
  }

  Text text_;
  CssState& s_;
  const Out& out_;
  std::size_t pos_ = 0;
  // What nestedRuleAhead() found, up to where it looked.
  struct Ahead {
    std::size_t until;
    bool rule;
  };
  std::optional<Ahead> ahead_;
};

}  // namespace

CssState inlineDeclarationsStart() {
  CssState state;
  state.mode = kProperty;
  state.inlineDeclarations = 1;
  return state;
}

void lexCss(Text text, CssState& state, const Out& out) { CssLexer(text, state, out).run(); }

Place cssPlace(const CssState& state) {
  switch (state.mode) {
    case kSelector:
      return Place::CssSelector;
    case kAtPrelude:
      return Place::CssAtPrelude;
    case kProperty:
      return Place::CssProperty;
    case kValue:
      return Place::CssValue;
    default:
      return Place::Other;
  }
}

}  // namespace tavelin::lexers::detail
