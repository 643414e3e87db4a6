// Where the page's elements and style rules stand in the panes: the positions the preview's copy
// carries, the element open at a place of the HTML pane, the rule around a place of a style sheet,
// and places in a pane edited since the page was served.
#include <gtest/gtest.h>

#include "PageAssembly.h"
#include "SourceMap.h"

namespace tavelin::preview {
namespace {

using namespace Qt::StringLiterals;

// Scans the tags of html, marks them and keeps only the marked text, dropping the moved tags
// markPositions also returns.
QString marked(const QString& html) { return markPositions(html, scanTags(html)).text; }

TEST(MarkPositions, EveryStartTagTheParserMakesCarriesItsPlaceAndNothingElseChanges) {
  struct Row {
    const char* html;
    const char* served;
  };
  // Each value is the tag's offset in the pane, not in the marked text: in the template row
  // <template> is at 0, <noscript> at 29 (10+3+1+4+11 units on) and <u> at 58, though earlier
  // marks push them further right in the served text.
  const Row rows[] = {
      {"<p class=a>x</p>", "<p data-tavelin-at=\"0\" class=a>x</p>"},
      {"a<br/><img src=x/>", "a<br data-tavelin-at=\"1\"/><img data-tavelin-at=\"6\" src=x/>"},
      // A template's content is copied by scripts and noscript's is read as text: left alone.
      {"<template><b>t</b></template><noscript><i>n</i></noscript><u>",
       "<template data-tavelin-at=\"0\"><b>t</b></template>"
       "<noscript data-tavelin-at=\"29\"><i>n</i></noscript><u data-tavelin-at=\"58\">"},
      {"<!-- <p> --><script>'<p>'</script>",
       "<!-- <p> --><script data-tavelin-at=\"12\">'<p>'</script>"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(marked(QString::fromUtf8(row.html)).toStdString(), row.served) << row.html;
}

TEST(MarkPositions, TheMovedTagsStillPointAtTheirTagsSoThePanesJoinInTheSamePlaces) {
  const QString html = u"<html><head><title>t</title></head><body><p>x</p></body></html>"_s;
  const MarkedHtml m = markPositions(html, scanTags(html));
  // Scanning the marked text afresh must find the same tags at the offsets markPositions reports,
  // or joinPanes below would cut into the wrong places of the longer text.
  const std::vector<HtmlTag> rescanned = scanTags(m.text);
  ASSERT_EQ(m.tags.size(), rescanned.size());
  for (std::size_t i = 0; i < m.tags.size(); ++i) {
    EXPECT_EQ(m.tags[i].begin, rescanned[i].begin);
    EXPECT_EQ(m.tags[i].end, rescanned[i].end);
  }
  // Given m.tags, not the tags of the unmarked html, whose offsets fall short of the marked text's
  // tags.
  const QString joined = joinPanes({m.text, u"a{}"_s, u"f()"_s}, m.tags, true, true).text();
  EXPECT_TRUE(joined.contains(u"<style>\na{}\n</style></head>"_s));
  EXPECT_TRUE(joined.contains(u"<script>\nf()\n</script></body>"_s));
}

// The element a place of the HTML pane is in, as the browser builds the page: `|` marks the
// place, `^` follows the '<' of the start tag expected (none: nothing outlined).
TEST(OpenElements, ThePlaceIsInTheElementTheBrowserPutsIt) {
  struct Row {
    const char* name;
    const char* html;
  };
  const Row rows[] = {
      {"in_content", "<div><^p>a|b</p></div>"},
      {"in_the_start_tag", "<div><^p cl|ass=x>ab</p></div>"},
      {"after_an_end_tag_the_parent", "<^div><p>ab</p>|</div>"},
      {"void_elements_hold_nothing", "<^p><br><img src=x>|</p>"},
      {"inside_a_void_start_tag", "<p><^img s|rc=x></p>"},
      {"self_closed_tags_hold_nothing", "<^svg><circle/>|</svg>"},
      {"an_item_ends_the_one_before", "<ul><li>a<^li>b|</ul>"},
      {"cells_and_rows_end_without_end_tags", "<table><tr><td>a<td>b<tr><^td>c|</table>"},
      {"a_row_without_tbody", "<table><^tr>|<td>c</table>"},
      {"a_block_ends_an_open_paragraph", "<^body><p>a<div>b</div>|</body>"},
      {"misnested_end_tags_close_to_their_element", "<^div><b><i>x</b>|</i></div>"},
      {"a_stray_end_tag_changes_nothing", "<^div></span>|</div>"},
      {"before_the_first_tag_nothing", "|<p>x</p>"},
      {"right_before_a_start_tag_the_parent", "<^div>|<p>x</p></div>"},
      {"tags_in_comments_and_scripts_do_not_count",
       "<^div><!-- <p> --><script>'<p>'</script>|</div>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QString html = QString::fromUtf8(row.html);
    // mark is taken before either marker is removed, so every row must put '^' before '|'; the '^'
    // sits right after the '<', which is why the expected offset is mark - 1.
    const qsizetype mark = html.indexOf(u'^');
    html.remove(u'^');
    // Found after '^' is gone, so the caret counts in the clean text: in "<div><^p>a|b</p></div>"
    // the '<' of p is at 5 and the caret at 9, between a and b.
    const qsizetype caret = html.indexOf(u'|');
    html.remove(u'|');
    const SourceMap map(html, scanTags(html), {});
    const std::vector<qsizetype> open = map.openElementsAt(caret);
    if (mark < 0) {
      EXPECT_TRUE(open.empty());
    } else {
      ASSERT_FALSE(open.empty());
      EXPECT_EQ(open.front(), mark - 1);  // the '<' before the mark
    }
  }
}

TEST(CssRules, SelectorsLinesAndMediaOfEveryStyleRule) {
  const QString css =
      u"/* a { } */\n"
      "a, b { color: red }\n"
      "@media (max-width: 600px) {\n"
      "  .x { content: '}' }\n"
      "}\n"
      "@keyframes k { from { top: 0 } to { top: 1px } }\n"
      ".card {\n"
      "  color: blue;\n"
      "  & > h2 { margin: 0 }\n"
      "  p { }\n"
      "}\n"_s;
  // The rule inside the comment, the keyframe selectors and the '}' in .x's string make no rules,
  // which is why five are found.
  const std::vector<CssRule> rules = cssRules(css, Source::Css);
  ASSERT_EQ(rules.size(), 5u);
  EXPECT_EQ(rules[0].selector, u"a, b"_s);
  EXPECT_EQ(rules[0].line, 2);
  EXPECT_EQ(rules[1].selector, u".x"_s);
  EXPECT_EQ(rules[1].media, QStringList{u"(max-width: 600px)"_s});
  EXPECT_EQ(rules[1].line, 4);
  // Nested selectors are joined to their parent through :is(), with '&' replaced by the parent and
  // a bare nested selector taken as a descendant.
  EXPECT_EQ(rules[2].selector, u":is(.card) > h2"_s);
  EXPECT_EQ(rules[2].line, 9);
  EXPECT_EQ(rules[3].selector, u":is(.card) p"_s);
  // The nested rules come before .card, whose closing brace comes after theirs; its line is still
  // that of its selector.
  EXPECT_EQ(rules[4].selector, u".card"_s);
  EXPECT_EQ(rules[4].line, 7);

  // The innermost rule around a place, from its selector to its closing brace.
  EXPECT_EQ(ruleAt(rules, css.indexOf(u"color: red"))->selector, u"a, b"_s);
  EXPECT_EQ(ruleAt(rules, css.indexOf(u"a, b"))->selector, u"a, b"_s);
  EXPECT_EQ(ruleAt(rules, css.indexOf(u"margin"))->selector, u":is(.card) > h2"_s);
  EXPECT_EQ(ruleAt(rules, css.indexOf(u"color: blue"))->selector, u".card"_s);
  EXPECT_EQ(ruleAt(rules, css.indexOf(u"from")), nullptr);
  // Offset 3 is the 'a' of the commented-out rule on the first line.
  EXPECT_EQ(ruleAt(rules, 3), nullptr);
}

TEST(CssRules, PseudoElementsOutlineTheirElement) {
  const std::pair<const char*, const char*> rows[] = {
      {"p::before", "p"},     {"a:after, li::marker", "a, li"},
      {"::selection", "*"},   {"div > ::first-line", "div >*"},
      {"a:hover", "a:hover"}, {"input::placeholder", "input"},
  };
  // Pseudo-elements, in either the :: or the single-colon spelling, are stripped while
  // pseudo-classes stay; a compound that is only a pseudo-element becomes '*'.
  for (const auto& [selector, element] : rows)
    EXPECT_EQ(elementSelector(QString::fromUtf8(selector)), QString::fromUtf8(element)) << selector;
}

TEST(OutlineAt, HtmlPlacesNameElementsAndStylePlacesNameSelectors) {
  const QString html = u"<style>\nh1 { color: red }\n</style>\n<h1>t</h1>"_s;
  const SourceMap map(html, scanTags(html), u"p { }"_s);
  // A place inside a style element of the HTML pane names the selector of the rule there rather
  // than an element.
  EXPECT_EQ(outlineAt(map, Source::Html, html.indexOf(u"color")).selector, u"h1"_s);
  EXPECT_EQ(outlineAt(map, Source::Html, html.indexOf(u">t<")).elements.front(),
            html.indexOf(u"<h1>"));
  // Offset 2 of the CSS pane "p { }" is its '{'; offset 5 lies just past the closing brace and
  // outlines nothing.
  EXPECT_EQ(outlineAt(map, Source::Css, 2).selector, u"p"_s);
  EXPECT_TRUE(outlineAt(map, Source::Css, 5).empty());
  // The style element's rule comes last, with its line counted in the HTML pane: h1 sits on its
  // second line.
  EXPECT_EQ(map.rules().back().source, Source::Html);
  EXPECT_EQ(map.rules().back().line, 2);
}

TEST(EditedOffsets, PlacesBeforeAndAfterAnEditFindTheirServedPlace) {
  const QString served = u"<p>one</p><div>two</div>"_s;
  const QString now = u"<p>one more</p><div>two</div>"_s;  // " more" typed after "one"
  // The panes differ by " more" inserted at offset 6, so places after it map back five units
  // shorter.
  const EditedOffsets offsets(served, now);
  EXPECT_EQ(offsets.servedOffset(2), 2);
  EXPECT_EQ(offsets.servedOffset(now.indexOf(u"<div>") + 1), served.indexOf(u"<div>") + 1);
  // A place inside the inserted text has no served place and gives -1.
  EXPECT_EQ(offsets.servedOffset(now.indexOf(u"more") + 2), -1);
  EXPECT_EQ(offsets.nowOffset(served.indexOf(u"<div>")), now.indexOf(u"<div>"));
  EXPECT_EQ(offsets.nowOffset(0), 0);
}

}  // namespace
}  // namespace tavelin::preview
