// The panes joined into one page: where the CSS and JS go, that nothing else of the page changes,
// and that every line of the joined page leads back to the line of the pane it came from.
#include <gtest/gtest.h>

#include <QStringList>

#include "PageAssembly.h"

namespace tavelin::preview {
namespace {

using namespace Qt::StringLiterals;

struct JoinCase {
  const char* name;
  const char* html;
  const char* css;
  const char* js;
  const char* joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinPanes : public ::testing::TestWithParam<JoinCase> {};

const JoinCase kJoinCases[] = {
    {"a_whole_document_gets_style_at_the_end_of_head_and_script_at_the_end_of_body",
     "<html><head><title>t</title></head><body><p>x</p></body></html>", "a{}", "f()",
     "<html><head><title>t</title><style>\na{}\n</style></head><body><p>x</p><script>\nf()\n"
     "</script></body></html>"},
    // Before the first content, never before the doctype: that would switch the page to quirks.
    {"a_fragment_gets_style_before_its_first_content_and_script_at_its_end",
     "<!DOCTYPE html>\n<meta charset=utf-8><p>x</p>", "a{}", "f()",
     "<!DOCTYPE html>\n<meta charset=utf-8><style>\na{}\n</style><p>x</p><script>\nf()\n</script>"},
    {"end_tags_inside_comments_scripts_and_attributes_do_not_count",
     "<head><script>var s = '</head></body>';</script><!-- </head> --><title a=\"</body>\">t"
     "</title></head><body>x</body>",
     "a{}", "f()",
     "<head><script>var s = '</head></body>';</script><!-- </head> --><title a=\"</body>\">t"
     "</title><style>\na{}\n</style></head><body>x<script>\nf()\n</script></body>"},
    {"upper_case_tags_are_tags", "<HTML><HEAD></HEAD><BODY></BODY></HTML>", "a{}", "f()",
     "<HTML><HEAD><style>\na{}\n</style></HEAD><BODY><script>\nf()\n</script></BODY></HTML>"},
    {"empty_panes_add_nothing", "<p>x</p>", "", "", "<p>x</p>"},
    {"an_empty_page_gets_the_panes_alone", "", "a{}", "f()",
     "<style>\na{}\n</style><script>\nf()\n</script>"},
    // The pane's own end tag would end its element early and spill the rest into the page.
    {"end_tags_inside_the_panes_are_kept_from_ending_their_element", "<body></body>",
     "a::after{content:'</STYLE>'}", "s = '</script><b>';",
     "<style>\na::after{content:'<\\/STYLE>'}\n</style><body><script>\ns = '<\\/script><b>';\n"
     "</script></body>"},
};

TEST_P(JoinPanes, PutsEachPaneInItsPlace) {
  const JoinCase& c = GetParam();
  const PaneTexts panes{QString::fromUtf8(c.html), QString::fromUtf8(c.css),
                        QString::fromUtf8(c.js)};
  EXPECT_EQ(joinPanes(panes, scanTags(panes.html), true, true).text().toStdString(), c.joined);
}

INSTANTIATE_TEST_SUITE_P(PageAssembly, JoinPanes, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageAssembly, APaneThePageLinksIsNotJoinedInAgain) {
  const PaneTexts panes{u"<head></head><body></body>"_s, u"a{}"_s, u"f()"_s};
  EXPECT_EQ(joinPanes(panes, scanTags(panes.html), false, false).text(), panes.html);
  EXPECT_EQ(joinPanes(panes, scanTags(panes.html), false, true).text(),
            u"<head></head><body><script>\nf()\n</script></body>"_s);
}

TEST(PageAssembly, EveryLineOfTheJoinedPageLeadsBackToItsPaneAndLine) {
  const PaneTexts panes{u"<html>\n<head>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n"_s,
                        u"a {\n  color: red;\n}"_s, u"one();\n\nthree();\n"_s};
  const JoinedText joined = joinPanes(panes, scanTags(panes.html), true, true);
  // <html> / <head> / <style> / a { / color / } / </style></head> / <body> / <p>x</p> /
  // <script> / one(); / (empty) / three(); / (empty) / </script></body> / </html>
  // A script that ends too early is reported at its end tag: the pane's last line.
  const std::vector<SourceLine> expected = {
      {Source::Html, 1}, {Source::Html, 2}, {Source::Html, 3}, {Source::Css, 1},
      {Source::Css, 2},  {Source::Css, 3},  {Source::Html, 3}, {Source::Html, 4},
      {Source::Html, 5}, {Source::Html, 6}, {Source::Js, 1},   {Source::Js, 2},
      {Source::Js, 3},   {Source::Js, 4},   {Source::Js, 4},   {Source::Html, 7},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(joined.text().split(u'\n').value(qsizetype(i)).toStdString());
    const SourceLine at = joined.at(int(i) + 1);
    EXPECT_EQ(at.source, expected[i].source) << "joined line " << i + 1;
    EXPECT_EQ(at.line, expected[i].line) << "joined line " << i + 1;
  }
  EXPECT_EQ(joined.at(0), SourceLine{});
  EXPECT_EQ(joined.at(1000), SourceLine{});
}

}  // namespace
}  // namespace tavelin::preview
