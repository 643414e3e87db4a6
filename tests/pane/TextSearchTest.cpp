// Finding and replacing in a pane's text: what each pattern and option matches, going forward and
// backward and round the end, replacing every match as one undoable edit, and patterns that
// cannot be searched for.
#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <vector>

#include "PaneFixture.h"
#include "TextSearch.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::SearchOptions;
using platform::TextSearch;

// Every match from the start of the text, forward, as "start:text".
std::vector<std::string> matchesOf(const QTextDocument& document, const TextSearch& search) {
  // Each search resumes at the end of the last match, so matches never overlap. Every pattern in
  // the table matches at least one character, so from grows on each turn and a null cursor ends
  // the loop.
  std::vector<std::string> found;
  int from = 0;
  for (;;) {
    // The flags are backward and wrap round; both off here, so the search goes forward and stops
    // at the end of the text.
    const QTextCursor match = search.find(document, from, false, false);
    if (match.isNull()) break;
    // Produces entries such as "0:Div": the match's start position, a colon, then the selected
    // text.
    found.push_back(u"%1:%2"_s.arg(match.selectionStart()).arg(match.selectedText()).toStdString());
    from = match.selectionEnd();
  }
  return found;
}

struct Case {
  const char* name;
  const char* text;
  const char* pattern;
  SearchOptions options;
  std::vector<std::string> expected;
};

// Designated initializers set one option each and leave the rest at their defaults; kPlain has
// every option at its default.
const SearchOptions kPlain{};
const SearchOptions kCase{.matchCase = true};
const SearchOptions kWord{.wholeWord = true};
const SearchOptions kRegex{.regularExpression = true};

class Search : public PaneFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(Search, FindsEveryMatchInOrder) {
  const Case& c = GetParam();
  pane->setText(QString::fromUtf8(c.text));
  const TextSearch search(QString::fromUtf8(c.pattern), c.options);
  // An empty problem means the pattern is searchable; a case whose pattern is rejected fails here
  // rather than comparing matches.
  ASSERT_TRUE(search.problem().isEmpty()) << search.problem().toStdString();
  EXPECT_EQ(matchesOf(*pane->document(), search), c.expected);
}

// Positions count UTF-16 units, one per Chinese character here. So in "中文 中文字 中文" the middle word
// spans 3 to 5 and is skipped, and the last match starts at 7. The regex case has no matchCase, so
// "#A0b1C2" matches [0-9a-f].
const Case kCases[] = {
    {"plain_ignores_case", "Div div DIV", "div", kPlain, {"0:Div", "4:div", "8:DIV"}},
    {"match_case", "Div div DIV", "div", kCase, {"4:div"}},
    {"plain_text_is_not_a_pattern", "a.b axb a.b", "a.b", kPlain, {"0:a.b", "8:a.b"}},
    {"whole_word_skips_parts_of_words",
     "width min-width widths",
     "width",
     kWord,
     {"0:width", "10:width"}},
    {"whole_word_with_punctuation_at_its_edge", "<div><divx>", "<div", kWord, {"0:<div"}},
    {"whole_word_chinese", "中文 中文字 中文", "中文", kWord, {"0:中文", "7:中文"}},
    {"regex_classes_and_groups",
     "color: #fff; top: #A0b1C2;",
     "#([0-9a-f]{3}){1,2}",
     kRegex,
     {"7:#fff", "18:#A0b1C2"}},
    {"regex_anchors_are_per_line", "a1\nb2\na3", "^a\\d$", kRegex, {"0:a1", "6:a3"}},
    {"matches_never_span_lines", "end\nstart", "end\\s*start", kRegex, {}},
    {"nothing_found", "<p>text</p>", "span", kPlain, {}},
};

// Each instance is named after its row, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Table, Search, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using SearchInPane = PaneFixture;

// Matches of "one" start at 0, 8 and 16. A backward search takes the last match ending at or
// before the position: from 11 it finds 8, from 8 it finds 0. No match starts at 17 or later, so
// only wrapping finds one.
TEST_F(SearchInPane, BackwardFindsTheMatchBeforeAndBothDirectionsGoRoundTheEnd) {
  pane->setText(u"one two one two one"_s);
  const TextSearch search(u"one"_s, kPlain);
  const QTextDocument& doc = *pane->document();
  EXPECT_EQ(search.find(doc, 8, true, false).selectionStart(), 0) << "ends before position 8";
  EXPECT_EQ(search.find(doc, 11, true, false).selectionStart(), 8);
  EXPECT_EQ(search.find(doc, 17, false, false).selectionStart(), -1);
  EXPECT_TRUE(search.find(doc, 17, false, false).isNull());
  EXPECT_EQ(search.find(doc, 17, false, true).selectionStart(), 0) << "round to the start";
  EXPECT_TRUE(search.find(doc, 0, true, false).isNull());
  EXPECT_EQ(search.find(doc, 0, true, true).selectionStart(), 16) << "round to the end";
}

TEST_F(SearchInPane, ReplaceAllIsOneUndoableEditThatLeavesReplacementsUnsearched) {
  struct Case {
    const char* name;
    QString text, pattern;
    SearchOptions options;
    QString replacement;
    int count;
    QString after;
  };
  // The second row expects two replacements, not a growing text, showing that inserted text is not
  // searched again. The regex row turns each captured number into "\1em".
  const Case cases[] = {
      {"plain", u"a-b a-b\na-b"_s, u"a-b"_s, kPlain, u"x"_s, 3, u"x x\nx"_s},
      {"replacement holding the pattern", u"ab ab"_s, u"ab"_s, kPlain, u"abab"_s, 2,
       u"abab abab"_s},
      {"regex groups", u"margin: 1px 2px;"_s, u"(\\d+)px"_s, kRegex, u"\\1em"_s, 2,
       u"margin: 1em 2em;"_s},
      {"whole words only", u"id ids id"_s, u"id"_s, kWord, u"key"_s, 2, u"key ids key"_s},
      {"nothing to replace", u"abc"_s, u"x"_s, kPlain, u"y"_s, 0, u"abc"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane->setText(c.text);
    // The "!" goes in before the replacements, and every expected text starts with it.
    type(u"!"_s);  // an edit of the user's before, which Undo must not take back with it
    const QString before = pane->text();
    // Reset so that only the notifications raised by replaceAll are counted.
    changes = 0;
    EXPECT_EQ(TextSearch(c.pattern, c.options).replaceAll(*pane->document(), c.replacement),
              c.count);
    EXPECT_EQ(pane->text(), u"!"_s + c.after);
    EXPECT_EQ(changes, c.count > 0 ? 1 : 0) << "one change notification, and one only";
    // With nothing replaced there is no edit to undo.
    if (c.count == 0) continue;
    pane->document()->undo();
    EXPECT_EQ(pane->text(), before) << "one Undo takes every replacement back";
    pane->document()->redo();
    EXPECT_EQ(pane->text(), u"!"_s + c.after);
  }
}

TEST_F(SearchInPane, PatternsThatCannotBeSearchedForSayWhyAndFindNothing) {
  pane->setText(u"text (with) brackets"_s);
  const struct {
    const char* name;
    QString pattern;
    SearchOptions options;
  } cases[] = {
      {"unbalanced bracket", u"(with"_s, kRegex},
      {"bad repetition", u"*x"_s, kRegex},
      {"empty pattern", QString(), kPlain},
      {"matches empty text everywhere", u"x*"_s, kRegex},
  };
  // A rejected pattern must say why, find nothing even with wrap on, and replace nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TextSearch search(c.pattern, c.options);
    EXPECT_FALSE(search.problem().isEmpty());
    EXPECT_TRUE(search.find(*pane->document(), 0, false, true).isNull());
    EXPECT_EQ(search.replaceAll(*pane->document(), u"y"_s), 0);
  }
  // The text is unchanged after every rejected pattern.
  EXPECT_EQ(pane->text(), u"text (with) brackets"_s);
  EXPECT_TRUE(TextSearch(u"(with"_s, kPlain).problem().isEmpty()) << "plain text is not a pattern";
}

}  // namespace
}  // namespace tavelin::testing
