// The lexers on snippets of each language: every token kind, states carried from line to line,
// text left open at a line's end, and HTML's hand-over to CSS and JavaScript.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanguageShortNames.h"
#include "formats/lexers/Lexer.h"

namespace tavelin::lexers {
namespace {

// Indexed by a token's kind cast to an integer, so the names must follow the order of the kinds; a
// pair out of order would mislabel tokens in every expected string below without any compile
// error.
const char* const kKindNames[] = {"Comment",  "Keyword",  "String",    "Number", "Regex",
                                  "Template", "Tag",      "Attribute", "Value",  "Entity",
                                  "Doctype",  "Selector", "Property",  "AtRule"};
// Fails the build when a kind is added without a name here, which would otherwise let lexed read
// past the array; it checks the count only, not the order.
static_assert(std::size(kKindNames) == kTokenKinds);

// ASCII only, so that one byte is one UTF-16 unit on both sides.
std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The tokens of each line as Kind[text], lines joined by " | ".
std::string lexed(Language language, const std::string& source, LexState state = {}) {
  // Every line but the first adds " |" before its tokens, and every token but the very first in
  // the output gets a leading space, so an expected string can start with a space or end with a
  // bare bar: three lines where only the last holds a regex give " | | Regex[/re/]", the first
  // line adding nothing, the second " |", the third " |" then " Regex[/re/]".
  std::string out;
  std::size_t lineStart = 0;
  // The loop always runs at least once, so an empty source still lexes one empty line; first only
  // keeps the separator off the first line.
  for (bool first = true;; first = false) {
    // find gives npos when no newline is left, and the min turns that into the end of the source,
    // so the last line runs to the end; a source ending in a newline therefore lexes a final empty
    // line too.
    const std::size_t lineEnd = std::min(source.find('\n', lineStart), source.size());
    const std::string line = source.substr(lineStart, lineEnd - lineStart);
    const std::u16string wide = widen(line);
    std::vector<Token> tokens;
    // The same state object goes from line to line, which is how a comment, string, template or
    // tag left open at one line's end shapes the next; tokens is fresh each pass, so only this
    // line's tokens are read.
    lexLine(language, wide, state, &tokens);
    if (!first) out += " |";
    std::uint32_t previousEnd = 0;
    for (const Token& token : tokens) {
      // Offsets are in UTF-16 units of wide; since widen maps one byte to one unit, they also
      // index the narrow line used for substr below.
      EXPECT_GE(token.start, previousEnd) << "tokens overlap or run backwards";
      EXPECT_LE(token.start + token.length, line.size()) << "token beyond the line";
      previousEnd = token.start + token.length;
      // A token is printed with the text it covers, so Number[0x1F] checks both the kind and the
      // exact span.
      out += std::string(out.empty() ? "" : " ") + kKindNames[std::size_t(token.kind)] + "[" +
             line.substr(token.start, token.length) + "]";
    }
    // Stops only after lexing the line that reaches the source's end; with "a\n" the second pass
    // has lineStart equal to the size, lexes an empty line and then stops.
    if (lineEnd >= source.size()) break;
    // Skips the newline itself, which belongs to no line.
    lineStart = lineEnd + 1;
  }
  return out;
}

// One table row: the language, the lines to lex from a default state, and the tokens they must
// give in lexed's format.
struct Case {
  // Becomes the test's name through the lambda at the instantiation, so it must be unique within
  // the table and use only letters, digits and underscores, as gtest requires.
  const char* name;
  Language language;
  const char* source;  // lines separated by '\n'
  const char* expected;
};

// Empty fixture; the cases come from kCases through GetParam.
class Lexers : public ::testing::TestWithParam<Case> {};

TEST_P(Lexers, GiveTheExpectedTokens) {
  const Case& c = GetParam();
  // Each case starts from a default LexState; streaming the source shows the input on a failure,
  // since the name alone does not.
  EXPECT_EQ(lexed(c.language, c.source), c.expected) << c.source;
}

// clang-format off
const Case kCases[] = {
    // JavaScript
    {"js_keywords_names_numbers", kJs, "const x = 0x1F + 1.5e-3 + .5;",
     "Keyword[const] Number[0x1F] Number[1.5e-3] Number[.5]"},
    {"js_member_named_like_a_keyword_is_a_name", kJs, "a.default = this.new;", "Keyword[this]"},
    {"js_keyword_after_a_spread", kJs, "[...new Set(a)]; f(...this)", "Keyword[new] Keyword[this]"},
    {"js_strings_with_escaped_quotes", kJs, R"(s = "a\"b" + 'c\'d';)",
     R"(String["a\"b"] String['c\'d'])"},
    {"js_unterminated_string_ends_at_the_line_end", kJs, "s = \"abc\nx = 1",
     "String[\"abc] | Number[1]"},
    {"js_string_continued_by_backslash", kJs, "s = 'abc\\\ndef' + 1",
     "String['abc\\] | String[def'] Number[1]"},
    {"js_comments_block_left_open_across_lines", kJs, "a /* one\ntwo */ b // c",
     "Comment[/* one] | Comment[two */] Comment[// c]"},
    {"js_regex_where_an_operand_starts", kJs, "y = /[/]x\\//g.test(s); return /re/i",
     "Regex[/[/]x\\//g] Keyword[return] Regex[/re/i]"},
    {"js_division_after_an_operand", kJs, "f(a) / 2 / x[1] / this / 3",
     "Number[2] Number[1] Keyword[this] Number[3]"},
    {"js_slash_without_an_end_on_its_line_divides", kJs, "x = 1 +\n/ b", "Number[1] |"},
    {"js_template_across_lines", kJs, "s = `a\nb ${x} c`;",
     "Template[`a] | Template[b ${] Template[} c`]"},
    {"js_nested_template_literals", kJs, "`a${ `b${c}d` }e` / 2",
     "Template[`a${] Template[`b${] Template[}d`] Template[}e`] Number[2]"},
    {"js_braces_inside_a_substitution", kJs, "`${ {a: 1}.a }`",
     "Template[`${] Number[1] Template[}`]"},
    {"js_nested_template_left_open_across_lines", kJs, "`a${ `b\nc` }d`",
     "Template[`a${] Template[`b] | Template[c`] Template[}d`]"},
    {"js_unterminated_template_runs_on", kJs, "`a\n// not a comment",
     "Template[`a] | Template[// not a comment]"},
    {"js_slash_after_a_block_starts_a_regex", kJs, "if(a){b}/c/.test(d)\nif(x){}/'/.test(s);var y=1",
     "Keyword[if] Regex[/c/] | Keyword[if] Regex[/'/] Keyword[var] Number[1]"},
    {"js_slash_after_an_arrow_functions_block_starts_a_regex", kJs, "f = () => {\n}\n/re/.test(s)",
     " | | Regex[/re/]"},
    {"js_slash_after_an_object_literal_divides", kJs,
     "o = {\n  a: {b: 1}, f() { return 1 }\n} / 2 / n; x = {} / 3 / n",
     " | Number[1] Keyword[return] Number[1] | Number[2] Number[3]"},
    {"js_regex_after_a_slash_whose_look_failed", kJs, "a = /[ / b /x/ 2;\nx = /[ /[ 2",
     "Regex[/ b /x] Number[2] | Number[2]"},
    {"js_number_ends_before_a_second_dot", kJs, "1..toString(); 1.5.toFixed(2); 0x1F.toString(16)",
     "Number[1.] Number[1.5] Number[2] Number[0x1F] Number[16]"},
    {"js_hashbang_on_the_first_line_only", kJs, "#!/usr/bin/env node\n#! 1",
     "Comment[#!/usr/bin/env node] | Number[1]"},
    // CSS
    {"css_rule", kCss, "a.b > c:hover, #id { color: #fff; margin: 0 -1.5em 10px; }",
     "Selector[a.b] Selector[c:hover] Selector[#id] Property[color] Number[#fff] "
     "Property[margin] Number[0] Number[-1.5em] Number[10px]"},
    {"css_media_block_holds_rules", kCss,
     "@media (max-width: 600px) { p { font: 12px \"A B\" !important; } }",
     "AtRule[@media] Number[600px] Selector[p] Property[font] Number[12px] String[\"A B\"] "
     "Keyword[!important]"},
    {"css_at_rule_ending_in_a_semicolon_inside_a_rule", kCss, "a { @apply x; color: red }",
     "Selector[a] AtRule[@apply] Property[color]"},
    {"css_media_prelude_across_lines", kCss, "@media screen\n{ p { top: 0 } }",
     "AtRule[@media] | Selector[p] Property[top] Number[0]"},
    {"css_font_face_block_holds_declarations", kCss, "@font-face { font-family: x; }",
     "AtRule[@font-face] Property[font-family]"},
    {"css_comment_left_open_across_lines", kCss, "a { /* x\ny */ color: red }",
     "Selector[a] Comment[/* x] | Comment[y */] Property[color]"},
    {"css_declaration_across_lines", kCss, "a {\n  color:\n  red; b: 1px }\nh1 { }",
     "Selector[a] | Property[color] | Property[b] Number[1px] | Selector[h1]"},
    {"css_unquoted_url", kCss, "a { background: url(img/x.png) no-repeat }",
     "Selector[a] Property[background] String[img/x.png]"},
    {"css_unterminated_string_ends_at_the_line_end", kCss, "a { content: \"abc\n} b { }",
     "Selector[a] Property[content] String[\"abc] | Selector[b]"},
    {"css_escaped_quote_in_a_selector", kCss,
     ".a\\'b{color:red}\n.content-\\[\\'\\'\\] { top: 0 }",
     "Selector[.a\\'b] Property[color] | Selector[.content-\\[\\'\\'\\]] Property[top] Number[0]"},
    {"css_nested_rules_have_selectors", kCss,
     ".card { color: red; .title { top: 0 } &:hover { x: 1 }\n  p { y: 2 } a:link { } }",
     "Selector[.card] Property[color] Selector[.title] Property[top] Number[0] "
     "Selector[&:hover] Property[x] Number[1] | Selector[p] Property[y] Number[2] "
     "Selector[a:link]"},
    {"css_brace_in_a_declarations_string_is_no_rule", kCss, "a { content: \"{\"; top: 0 }",
     "Selector[a] Property[content] String[\"{\"] Property[top] Number[0]"},
    // HTML
    {"html_tags_attributes_entities", kHtml,
     "<div class=\"a\" id=b data-x>&amp; &#x4E2D; & x</div>",
     "Tag[<div] Attribute[class] Value[\"a\"] Attribute[id] Value[b] Attribute[data-x] Tag[>] "
     "Entity[&amp;] Entity[&#x4E2D;] Tag[</div>]"},
    {"html_bare_angle_and_ampersand_are_text", kHtml, "a < b && c <3", ""},
    {"html_comment_left_open_across_lines", kHtml, "a <!-- <b>\nc --> <i>",
     "Comment[<!-- <b>] | Comment[c -->] Tag[<i>]"},
    {"html_doctype", kHtml, "<!DOCTYPE html>", "Doctype[<!DOCTYPE html>]"},
    {"html_attribute_value_across_lines", kHtml, "<a title=\"x\ny\" href='z'>",
     "Tag[<a] Attribute[title] Value[\"x] | Value[y\"] Attribute[href] Value['z'] Tag[>]"},
    {"html_script_end_tag_inside_a_js_string_ends_the_script", kHtml,
     "<script>var s = \"</script>\";</script>",
     "Tag[<script>] Keyword[var] String[\"] Tag[</script>] Tag[</script>]"},
    {"html_script_across_lines", kHtml,
     "<script type=\"module\">\nlet t = `a${1}`; // c\n</script><b>",
     "Tag[<script] Attribute[type] Value[\"module\"] Tag[>] | "
     "Keyword[let] Template[`a${] Number[1] Template[}`] Comment[// c] | Tag[</script><b>]"},
    {"html_script_comment_left_open_ends_with_the_script", kHtml,
     "<SCRIPT>/* x\n</Script>y\n<script>z = 1</script>",
     "Tag[<SCRIPT>] Comment[/* x] | Tag[</Script>] | Tag[<script>] Number[1] Tag[</script>]"},
    {"html_style_element", kHtml, "<style>p { color: red }</style><p>",
     "Tag[<style>] Selector[p] Property[color] Tag[</style><p>]"},
    {"html_css_inside_a_style_attribute", kHtml, "<p style=\"color: #f00; margin:0\">x</p>",
     "Tag[<p] Attribute[style] Value[\"] Property[color] Number[#f00] Property[margin] "
     "Number[0] Value[\"] Tag[>] Tag[</p>]"},
    {"html_style_attribute_across_lines", kHtml, "<p STYLE='color:\nred; top: 1px' id=x>",
     "Tag[<p] Attribute[STYLE] Value['] Property[color] | Property[top] Number[1px] Value['] "
     "Attribute[id] Value[x] Tag[>]"},
    {"html_tag_left_open_across_lines", kHtml, "<img\n  src=a.png\n  alt=\"\">",
     "Tag[<img] | Attribute[src] Value[a.png] | Attribute[alt] Value[\"\"] Tag[>]"},
    {"html_end_tag_without_name_is_a_bogus_comment", kHtml, "</ x> <?xml y?>",
     "Comment[</ x>] Comment[<?xml y?>]"},
    {"html_empty_comments", kHtml, "<!--><b>x</b><!---><i>",
     "Comment[<!-->] Tag[<b>] Tag[</b>] Comment[<!--->] Tag[<i>]"},
    {"html_title_and_textarea_hold_text", kHtml,
     "<title>a <b> &amp; c</title><textarea><i>x</TEXTAREA>\n<textarea>\n<p>\n</textarea><p>",
     "Tag[<title>] Entity[&amp;] Tag[</title><textarea>] Tag[</TEXTAREA>] | Tag[<textarea>] | | "
     "Tag[</textarea><p>]"},
    {"html_script_of_another_type_is_not_javascript", kHtml,
     "<script type=\"text/template\"><b>{{x}}</b> var</script><script type=module>var</script>\n"
     "<script type='text/x-tmpl'>\nvar a = 1\n</script>",
     "Tag[<script] Attribute[type] Value[\"text/template\"] Tag[>] Tag[</script><script] "
     "Attribute[type] Value[module] Tag[>] Keyword[var] Tag[</script>] | "
     "Tag[<script] Attribute[type] Value['text/x-tmpl'] Tag[>] | | Tag[</script>]"},
    {"html_script_of_a_javascript_or_json_type", kHtml,
     "<script TYPE=' Text/JavaScript '>var</script><script type=application/ld+json>"
     "{\"a\": true}</script>",
     "Tag[<script] Attribute[TYPE] Value[' Text/JavaScript '] Tag[>] Keyword[var] "
     "Tag[</script><script] Attribute[type] Value[application/ld+json] Tag[>] String[\"a\"] "
     "Keyword[true] Tag[</script>]"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, Lexers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The colouring stops relexing where a line starts in the state it started in before, so the
// same text from the same state must always leave the same state, and a different history a
// different one where it matters.
TEST(LexerStates, SameTextFromTheSameStateLeavesEqualStatesAndOthersDiffer) {
  // Two default states fed the same HTML line, which opens a script, a template and a substitution
  // holding an object brace, must end equal, and their hashes must agree with that equality.
  LexState a, b;
  // nullptr for the token list: only the state left behind is compared.
  lexLine(kHtml, u"<script>let s = `x${ {", a, nullptr);
  lexLine(kHtml, u"<script>let s = `x${ {", b, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(hashOf(a), hashOf(b));
  LexState c;
  // The same line without its last '{', so the only difference is the brace depth inside the
  // substitution.
  lexLine(kHtml, u"<script>let s = `x${ ", c, nullptr);
  EXPECT_NE(a, c) << "one brace deeper inside the substitution";
  LexState plain;
  // Elements that open and close on the line leave nothing open, so the state after it must equal
  // that of a fresh start.
  lexLine(kHtml, u"<p>text</p>", plain, nullptr);
  EXPECT_EQ(plain, LexState{});
}

// Where only blocks are open a JavaScript line ends in the state a plain statement leaves, so an
// edit inside a function does not make every later line start in a new state.
TEST(LexerStates, OrdinaryBlocksLeaveTheJavaScriptStateAsAStatementDoes) {
  LexState block, statement, object;
  // Two open blocks, a function body and an if body, from a default state.
  lexLine(kJs, u"function f(a) { if (a) {", block, nullptr);
  lexLine(kJs, u"x = 1;", statement, nullptr);
  // Equal to the state after a plain statement, so the open blocks leave no trace in the state.
  EXPECT_EQ(block, statement);
  // Braces of an object literal, unlike blocks, change what a later slash means (see
  // js_slash_after_an_object_literal_divides), so their depth is kept in the state.
  lexLine(kJs, u"o = { a: {", object, nullptr);
  EXPECT_NE(object, statement) << "an object literal's braces are followed";
}

}  // namespace
}  // namespace tavelin::lexers
