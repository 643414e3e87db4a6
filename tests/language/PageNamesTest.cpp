/*
 * Checks that the gather functions fill a PageNames with names taken from page text: HTML ids and
 * classes from attributes, CSS classes from selectors only, and JavaScript declared names.
 * Expected lists follow first appearance, with each name once.
 */
#include <gtest/gtest.h>

#include "language/names/PageNames.h"

namespace tavelin::language {
namespace {

using Names = std::vector<std::u16string>;

TEST(PageNames, HtmlIdsAndEachClass) {
  PageNames names;
  gatherHtmlNames(
      u"<div id=\"main\" class=\"card  big\">\n<p CLASS=title id='x'>"
      u"<a data-id=\"no\" href=\"#\" class=\"card\">\n<b class=\"typed",
      names);
  // Only a real id attribute counts, so data-id is skipped, and the unclosed class at the end adds
  // nothing.
  EXPECT_EQ(names.htmlIds, (Names{u"main", u"x"}));
  EXPECT_EQ(names.htmlClasses, (Names{u"card", u"big", u"title"}));
}

TEST(PageNames, CssClassesOfSelectorsNotOfValues) {
  PageNames names;
  gatherCssNames(
      u".card{} ul .big > .x:hover { width: 1.5em; background: url(a.png) }\n"
      u"/* .hidden */ a[title=\".q\"] {} @media (min-width: .5em) { .wide {} }",
      names);
  // Dots in numbers, strings and comments start no class.
  EXPECT_EQ(names.cssClasses, (Names{u"card", u"big", u"x", u"wide"}));
}

TEST(PageNames, JsFunctionsAndDeclaredNames) {
  PageNames names;
  gatherJsNames(
      u"function save() {}\nconst load = () => 1;\nlet n = 5, m;\nclass Menu {}\n"
      u"// function hidden() {}\nvar s = \"function quoted\";\n"
      u"const go = async function () {};\nfunction* steps() {}",
      names);
  EXPECT_EQ(names.jsFunctions, (Names{u"save", u"load", u"go", u"steps"}));
  // jsFunctions holds only the names bound to functions, while jsNames also takes plain variables
  // and classes.
  EXPECT_EQ(names.jsNames, (Names{u"save", u"load", u"n", u"Menu", u"s", u"go", u"steps"}));
}

}  // namespace
}  // namespace tavelin::language
