#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "language/checks/HtmlCheck.h"
#include "language/checks/Utf8Text.h"

namespace tavelin::language {
namespace {

std::string listed(const Problems& problems) {
  std::string out;
  for (const Problem& p : problems)
    out += std::to_string(p.line) + ":" + std::to_string(p.column) +
           (p.severity == Problem::Error ? " error " : " warning ") + toUtf8(p.message) + "\n";
  return out;
}

TEST(HtmlCheck, ValidHandWrittenPagesShowNothing) {
  for (const char* name : {"form.html", "media.html", "app.html"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(TAVELIN_CHECK_PAGES) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::u16string page = fromUtf8(bytes.str());
    ASSERT_GT(page.size(), 500u);
    EXPECT_EQ(listed(checkHtml(page)), "");
  }
  // A fragment with no <html>, <head> or <body> is a page a pane may well hold.
  EXPECT_EQ(listed(checkHtml(u"<!DOCTYPE html>\n<p>你好 <my-card data-id=\"1\">x</my-card></p>")),
            "");
}

struct Found {
  int line, column;
  Problem::Severity severity;
  std::u16string_view says;  // a piece of the message
};

struct Case {
  std::u16string_view page;
  std::vector<Found> problems;
};

TEST(HtmlCheck, MistakesAreFoundWhereTheyAre) {
  const std::u16string_view head = u"<!DOCTYPE html>\n<title>t</title>\n";
  const Case cases[] = {
      // An element its parent's end leaves open, named where it starts.
      {u"<p>一 <b>二</p>", {{3, 6, Problem::Warning, u"</b>"}}},
      // An end tag nothing opened.
      {u"<div>x</div></div>", {{3, 13, Problem::Warning, u"</div>"}}},
      // An element HTML does not have is an error at each start tag, not again at its end.
      {u"<blinky>x</blinky>\n<blinky>",
       {{3, 1, Problem::Error, u"<blinky>"}, {4, 1, Problem::Error, u"<blinky>"}}},
      {u"<img src=\"a.png\">", {{3, 1, Problem::Warning, u"alt"}}},
      {u"<i id=\"a\">x</i>\n<i id=\"a\">y</i>", {{4, 1, Problem::Warning, u"a"}}},
      {u"<p>a &amp b</p>", {{3, 6, Problem::Warning, u"&amp"}}},
      {u"<input type=\"bogus\">", {{3, 1, Problem::Warning, u"bogus"}}},
      // A tab is one column and a character beyond the first plane two, as the pane counts.
      {u"<p>\t😀<b>x</p>", {{3, 7, Problem::Warning, u"</b>"}}},
  };
  for (const Case& c : cases) {
    const std::u16string page = std::u16string(head) + std::u16string(c.page);
    SCOPED_TRACE(toUtf8(page));
    const Problems problems = checkHtml(page);
    ASSERT_EQ(problems.size(), c.problems.size()) << listed(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].line, c.problems[i].line) << listed(problems);
      EXPECT_EQ(problems[i].column, c.problems[i].column) << listed(problems);
      EXPECT_EQ(problems[i].severity, c.problems[i].severity) << listed(problems);
      EXPECT_NE(problems[i].message.find(c.problems[i].says), std::u16string::npos)
          << listed(problems);
    }
  }
}

TEST(HtmlCheck, MessagesAreInChinese) {
  const Problems problems = checkHtml(u"<p><b>x</p>");
  ASSERT_FALSE(problems.empty());
  for (const Problem& p : problems) {
    const bool hasChinese = std::any_of(p.message.begin(), p.message.end(),
                                        [](char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; });
    EXPECT_TRUE(hasChinese) << toUtf8(p.message);
  }
}

TEST(HtmlCheck, MissingDoctypeIsAWarningAtMost) {
  const Problems problems = checkHtml(u"<p>x</p>");
  ASSERT_EQ(problems.size(), 1u) << listed(problems);
  EXPECT_EQ(problems[0].severity, Problem::Warning);
}

TEST(HtmlCheck, TextThatIsNoPageDoesNotCrash) {
  std::u16string noise;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245u + 12345u;
    noise += char16_t(seed >> 16);  // NULs, lone surrogates, controls and all
  }
  const Problems problems = checkHtml(noise);
  for (const Problem& p : problems) {
    EXPECT_GE(p.line, 1);
    EXPECT_GE(p.column, 1);
  }
  EXPECT_LE(problems.size(), 1000u);
  EXPECT_NO_FATAL_FAILURE(checkHtml(u""));
  EXPECT_NO_FATAL_FAILURE(checkHtml(u"<"));
}

}  // namespace
}  // namespace tavelin::language
