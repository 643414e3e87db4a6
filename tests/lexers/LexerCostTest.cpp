// A line's lexing costs in proportion to its length whatever the line holds: long lines of what
// makes a lexer look ahead (a '/' that may start a regular expression, an opening quote, "<!--",
// "url(", an end tag's first letters...) are lexed within a fixed number of characters looked at
// per character. Counted, not timed: the lexers here are built to count what they read.
#include <gtest/gtest.h>

#include <string>

#include "LanguageShortNames.h"
#include "ReadBudget.h"
#include "formats/lexers/Lexer.h"

namespace tavelin::lexers {
namespace {

struct CostCase {
  const char* name;
  Language language;
  const char* before;  // lexed first, on a line of its own, for the state the long line starts in
  const char* prefix;  // the long line's start
  const char* unit;    // repeated to make the long line
};

// clang-format off
const CostCase kCostCases[] = {
    {"js_regex_opening_and_class", kJs, "", "", "/["},
    {"js_regex_opening_class_and_slash", kJs, "", "x = ", "/[/"},
    {"js_slashes_after_operators", kJs, "", "", "(/"},
    {"js_escaped_slashes", kJs, "", "a = ", "/\\"},
    {"js_classes_closed_and_opened", kJs, "", "", "/]["},
    {"js_slashes_after_blocks", kJs, "", "", "{}/["},
    {"js_slashes_in_an_open_class", kJs, "", "/[ ", "= /x"},
    {"js_strings_escaped_to_the_end", kJs, "", "", "'\\"},
    {"js_template_substitutions", kJs, "", "", "`${"},
    {"js_comment_openings", kJs, "", "", "/*"},
    {"js_dots_after_numbers", kJs, "", "", "1.."},
    {"js_inside_a_template", kJs, "`", "", "${`"},
    {"css_unquoted_urls", kCss, "", "a { b: ", "url("},
    {"css_quotes", kCss, "", "", "\""},
    {"css_comment_openings", kCss, "", "", "/*"},
    {"css_brackets", kCss, "", "", "["},
    {"css_escapes", kCss, "", "", "\\'"},
    {"css_at_rules", kCss, "", "", "@media "},
    {"css_bangs", kCss, "", "a { b: ", "! "},
    {"css_names_in_a_declaration_block", kCss, "", "a { ", "b "},
    {"css_names_and_colons_in_a_block", kCss, "", "a { ", "b c:"},
    {"css_nested_selectors", kCss, "", "a { ", ".b "},
    {"css_inside_a_comment", kCss, "/*", "", "*"},
    {"html_angles", kHtml, "", "", "<"},
    {"html_tag_names", kHtml, "", "", "<a"},
    {"html_attributes", kHtml, "", "<a ", "b "},
    {"html_references", kHtml, "", "", "&a"},
    {"html_numeric_references", kHtml, "", "", "&#"},
    {"html_comment_openings", kHtml, "", "", "<!--"},
    {"html_declarations", kHtml, "", "", "<!"},
    {"html_end_tag_openings", kHtml, "", "", "</"},
    {"html_script_end_tag_starts", kHtml, "", "<script>", "</scr"},
    {"html_script_regex_openings", kHtml, "", "<script>", "/["},
    {"html_style_end_tag_starts", kHtml, "", "<style>", "</sty"},
    {"html_title_end_tag_starts", kHtml, "", "<title>", "</tit&a"},
    {"html_script_elements", kHtml, "", "", "<script></script>"},
    {"html_style_attribute_urls", kHtml, "", "<a style=\"b: ", "url("},
    {"html_script_types", kHtml, "", "<script ", "type=text/x "},
    {"html_inside_a_script", kHtml, "<script>", "", "/[\""},
    {"html_inside_a_comment", kHtml, "<!--", "", "-"},
};
// clang-format on

constexpr std::size_t kLongLine = 20000;

std::u16string repeated(const CostCase& c) {
  std::string line = c.prefix;
  const std::string unit = c.unit;
  while (line.size() < kLongLine) line += unit;
  return std::u16string(line.begin(), line.end());
}

class LexerCost : public ::testing::TestWithParam<CostCase> {};

TEST_P(LexerCost, StaysWithinAFixedNumberOfReadsPerCharacter) {
  const CostCase& c = GetParam();
  LexState state;
  const std::string before = c.before;
  lexLine(c.language, std::u16string(before.begin(), before.end()), state, nullptr);
  const std::u16string line = repeated(c);
  std::vector<Token> tokens;
  const std::size_t reads = budget::readsOf([&] { lexLine(c.language, line, state, &tokens); });
  EXPECT_LE(reads, budget::readsAllowed(line.size()))
      << reads / line.size() << " reads per character";
}

INSTANTIATE_TEST_SUITE_P(Table, LexerCost, ::testing::ValuesIn(kCostCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavelin::lexers
