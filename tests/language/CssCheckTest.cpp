#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "language/names/CssCheck.h"

namespace tavelin::language {
namespace {

struct Found {
  int line, column, length;
  bool operator==(const Found&) const = default;
};

std::vector<Found> found(std::u16string_view css) {
  std::vector<Found> out;
  for (const Problem& p : checkCss(css)) {
    EXPECT_FALSE(p.message.empty());
    out.push_back({p.line, p.column, p.length});
  }
  return out;
}

struct CssCase {
  const char16_t* css;
  std::vector<Found> problems;
};

TEST(CssCheck, FlagsUnknownPropertiesAndKeywordsNoSyntaxAllows) {
  const CssCase cases[] = {
      {u"a{colr:red}", {{1, 3, 4}}},
      {u"a{display:flexx}", {{1, 11, 5}}},
      {u"a {\n  color: red;\n  displya: block;\n}", {{3, 3, 7}}},
      {u"@media screen { a { color: bluee } }", {{1, 28, 5}}},
      {u"a { border: solid thik red }", {{1, 19, 4}}},
      // A ';' inside url() ends no declaration: the next one is still checked.
      {u"a{background:url(data:image/png;base64,xx);colr:red}", {{1, 44, 4}}},
      // What passes: known keywords, any case, !important, the CSS-wide keywords.
      {u"a{display:flex !important; COLOR: RED; float: inherit}", {}},
      {u"a{text-align: center; position: sticky; cursor: pointer}", {}},
      // Never judged: prefixes, custom properties, functions, numbers, var(), strings,
      // colours, syntaxes that take any identifier, comments inside.
      {u"a{-webkit-foo:bar; --x: y; color: var(--x); display: -webkit-box}", {}},
      {u"a{width: 10px; color: rgb(0 0 0); color: #abc; content: \"x\"}", {}},
      {u"a{font-family: Foo Bar, serif; animation-name: spin; grid-area: main}", {}},
      {u"a { color: red /* x */ }", {}},
      // Descriptors of at-rules are known too.
      {u"@font-face { font-display: swap; src: url(x.woff); unicode-range: U+0-FF }", {}},
      // Not declarations: selectors, at-rule statements, nested rules.
      {u"@import url(a.css) screen; a:hover, b::before { color: red; &:focus { top: 0 } }", {}},
      // Unclosed: to the end and no further.
      {u"a { colr: red", {}},
      {u"a { colr: red; \"open", {{1, 5, 4}}},
  };
  for (const CssCase& c : cases) {
    SCOPED_TRACE(std::string(c.css, c.css + std::char_traits<char16_t>::length(c.css)));
    EXPECT_EQ(found(c.css), c.problems);
  }
}

TEST(CssCheck, BinaryLookingTextPointsOnlyInsideIt) {
  std::u16string junk;
  for (int i = 0; i < 20000; ++i) junk += char16_t((i * 7919 + i / 7) % 0x80);
  junk += u"{a:b;{{c:d}}}}}}((((;colr:x";
  int lines = 1;
  for (char16_t c : junk) lines += c == u'\n';
  for (const Problem& p : checkCss(junk)) {
    EXPECT_GE(p.line, 1);
    EXPECT_LE(p.line, lines);
    EXPECT_GE(p.column, 1);
  }
}

std::u16string readLatin(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string s = bytes.str();
  std::u16string out;
  // These files are ASCII but for a few characters in strings and comments, which no check reads.
  for (unsigned char c : s) out += char16_t(c);
  return out;
}

// The text a problem points at, for the reader of a failure.
std::string flagged(std::u16string_view css, const Problem& p) {
  std::size_t at = 0;
  for (int line = 1; line < p.line; ++line) at = css.find(u'\n', at) + 1;
  const std::u16string_view s = css.substr(at + p.column - 1, 60);
  return std::string(s.begin(), s.end());
}

TEST(CssCheck, RealLibrariesShowNoProblem) {
  for (const char* path : {"/usr/share/javascript/bootstrap5/css/bootstrap.min.css",
                           "/usr/share/javascript/bootstrap5/css/bootstrap.css",
                           "/usr/share/javascript/bootstrap5/css/bootstrap-grid.css",
                           "/usr/share/javascript/bootstrap5/css/bootstrap-reboot.css",
                           "/usr/share/nodejs/normalize.css/normalize.css",
                           "/usr/share/fonts-font-awesome/css/font-awesome.css"}) {
    SCOPED_TRACE(path);
    const std::u16string css = readLatin(path);
    ASSERT_GT(css.size(), 1000u) << "the test needs the package installed";
    const Problems problems = checkCss(css);
    for (std::size_t i = 0; i < problems.size() && i < 10; ++i)
      ADD_FAILURE() << problems[i].line << ":" << problems[i].column << " "
                    << flagged(css, problems[i]);
  }
}

}  // namespace
}  // namespace tavelin::language
