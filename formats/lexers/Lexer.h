#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Lexers for the three languages of a web page, one line at a time, for colouring code as it is
// typed. Plain C++: no toolkit, so they are tested on their own and cost nothing to call.
//
// Each line is lexed from the state the line before left, and leaves the state the next line
// starts in; a paragraph edit therefore needs the lines after it lexed again only while the
// state they start in differs from before. The states are small values that compare and hash,
// so a caller can keep one number per line for them.
namespace tavelin::lexers {

enum class Language : std::uint8_t { Html, Css, JavaScript };

// What a stretch of text is, as far as colour goes. Text between tokens is plain.
enum class TokenKind : std::uint8_t {
  Comment,
  Keyword,  // JavaScript keywords and literals, CSS !important
  String,
  Number,     // numbers, CSS dimensions and hex colours
  Regex,      // JavaScript regular-expression literals
  Template,   // JavaScript template-literal text, with its backticks and ${ }
  Tag,        // HTML <name, </name, > and />
  Attribute,  // HTML attribute names
  Value,      // HTML attribute values
  Entity,     // HTML character references
  Doctype,    // HTML <!DOCTYPE ...> and other declarations
  Selector,   // CSS selectors
  Property,   // CSS property names
  AtRule,     // CSS @media, @import, ...
};
inline constexpr std::size_t kTokenKinds = 14;

struct Token {
  std::uint32_t start;
  std::uint32_t length;
  TokenKind kind;
  bool operator==(const Token&) const = default;
};

// Template literals nest through ${ }; deeper nesting than this is lexed as if flat.
inline constexpr std::size_t kMaxTemplateDepth = 8;

// Braces whose kind (a block, or an expression's: an object literal) is told apart.
inline constexpr std::size_t kMaxBraceKinds = 16;

struct JsState {
  std::uint8_t mode = 0;       // JsMode, JsLexer.cpp
  std::uint8_t quote = 0;      // the open string's quote, for a string continued by a backslash
  std::uint8_t previous = 0;   // JsPrevious, JsLexer.cpp: what the token before was
  std::uint8_t started = 0;    // whether the script's text has begun: only its start may be "#!"
  std::uint8_t templates = 0;  // open template literals
  // For each open template literal whose ${ } we are in: braces opened inside it since.
  std::array<std::uint8_t, kMaxTemplateDepth> braces{};
  // The open braces from the outermost expression brace inward (none while only blocks are
  // open, so the state stays the same through ordinary blocks); bit i set: the i-th of them
  // opened an expression.
  std::uint8_t trackedBraces = 0;
  std::uint16_t expressionBraces = 0;
  bool operator==(const JsState&) const = default;
};

struct CssState {
  std::uint8_t mode = 0;    // CssMode, CssLexer.cpp
  std::uint8_t resume = 0;  // the mode a comment or continued string returns to
  std::uint8_t quote = 0;   // the open string's quote
  std::uint8_t depth = 0;   // open braces
  // Bit i set: the block at depth i + 1 holds rules (after @media ...), else declarations.
  std::uint16_t ruleBlocks = 0;
  std::uint8_t inlineDeclarations = 0;  // a style="" attribute: declarations without braces
  std::uint8_t preludeHoldsRules = 0;   // the open at-rule's block will hold rules
  bool operator==(const CssState&) const = default;
};

struct HtmlState {
  std::uint8_t mode = 0;  // HtmlMode, HtmlLexer.cpp
  // The open tag's element, or the one whose text is being read: ordinary, script, style...
  std::uint8_t element = 0;
  std::uint8_t attribute = 0;  // the attribute whose value comes: style, a script's type, other
  std::uint8_t quote = 0;      // the open attribute value's quote
  bool operator==(const HtmlState&) const = default;
};

// Where a line starts: the state of each language that may be open. A CSS or JavaScript pane uses
// only its own part; an HTML pane uses the others for <style>, <script> and style="".
struct LexState {
  HtmlState html;
  CssState css;
  JsState js;
  bool operator==(const LexState&) const = default;
};

std::size_t hashOf(const LexState& state);

// Lexes one line (without its line end) from `state` and leaves in `state` where the next line
// starts. Tokens, when asked for, are appended in order and do not overlap.
void lexLine(Language language, std::u16string_view line, LexState& state,
             std::vector<Token>* tokens);

// Where a stretch of text lexed up to a point leaves that point, for what may be typed there.
enum class Place : std::uint8_t {
  HtmlText,
  HtmlTag,             // inside a tag, between or after its name and attributes
  HtmlAttributeValue,  // inside a quoted attribute value (not a style="" one)
  CssSelector,
  CssAtPrelude,
  CssProperty,
  CssValue,
  JsCode,
  Other,  // a comment, a string, a template's text...
};
Place placeOf(Language language, const LexState& state);
// The language the text lexed next is in, after what was lexed into `state`: in an HTML page,
// the inside of <style> and style="" is CSS and the inside of <script> JavaScript.
Language languageAfter(Language language, const LexState& state);

}  // namespace tavelin::lexers
