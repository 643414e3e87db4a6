/*
 * Checks which names the completion engine offers at a caret marked by '|' in HTML, CSS and
 * JavaScript text. completeAt removes the marker, lexes each whole line before the caret's line to
 * get the state that line starts in, and builds a CompletionRequest over a fixed set of names from
 * the other panes. expectOffers then requires every included name in order, no excluded name, and
 * for exact cases the whole list. A last test runs arbitrary text through every language to show
 * completion copes with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "language/names/Completion.h"

namespace tavelin::language {
namespace {

using lexers::Language;

// The page the cross-pane rows complete from.
PageNames page() {
  // "save" is both a JS function and a JS name, so it can be offered in onclick="" as well as in
  // plain script.
  PageNames names;
  names.htmlIds = {u"main", u"menu"};
  names.htmlClasses = {u"card", u"big"};
  names.cssClasses = {u"title", u"tiny", u"wide"};
  names.jsFunctions = {u"save", u"load"};
  names.jsNames = {u"save", u"load", u"total"};
  return names;
}

// Completes at the '|' of `text` as a pane would: the caret's line lexed from the state the lines
// before it leave, those lines handed over as what comes before.
Completion completeAt(Language language, std::u16string text, bool asked = false) {
  // Text without a marker gets an empty Completion rather than a request.
  const std::size_t caret = text.find(u'|');
  if (caret == std::u16string::npos) return {};
  text = text.substr(0, caret) + text.substr(caret + 1);
  // The search starts one before the caret so that a caret just after a newline still finds that
  // newline: in "a\n|" the text is "a\n", caret 2, rfind from 1 gives 1, and the line starts at 2,
  // empty. At caret 0, caret - 1 would wrap, so the line starts at 0.
  const std::size_t lineStart = text.rfind(u'\n', caret == 0 ? 0 : caret - 1);
  const std::size_t start = lineStart == std::u16string::npos || caret == 0 ? 0 : lineStart + 1;
  lexers::LexState state;
  std::size_t at = 0;
  // Every line lexed here ends in a '\n', since start lies just past one, so end is never npos;
  // state carries open comments, tags and style or script blocks into the next line.
  while (at < start) {
    const std::size_t end = text.find(u'\n', at);
    lexers::lexLine(language, std::u16string_view(text).substr(at, end - at), state, nullptr);
    at = end + 1;
  }
  // Static so the pointer the request's lambda returns stays valid after this call, and so the
  // lambda needs no capture.
  static const PageNames names = page();
  CompletionRequest request;
  request.language = language;
  request.lineStart = state;
  // Only the text up to the caret is passed; what follows it on the line plays no part.
  request.line = std::u16string_view(text).substr(start, caret - start);
  // Every line before the caret's line, newlines included.
  request.before = std::u16string_view(text).substr(0, start);
  request.page = [] { return &names; };
  request.asked = asked;
  return complete(request);
}

// Casts each UTF-16 unit to char, so only ASCII names read correctly in failure messages.
std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

struct Case {
  Language language;
  const char16_t* text;
  std::vector<std::u16string> includes;  // offered, in this order among themselves
  std::vector<std::u16string> excludes;
  bool exact = false;  // nothing but `includes`
  bool asked = false;
};

void expectOffers(const Case& c) {
  const Completion offered = completeAt(c.language, c.text, c.asked);
  // At most the first 12 offered names go into the trace, to keep the message short.
  std::string shown;
  for (std::size_t i = 0; i < offered.names.size() && i < 12; ++i)
    shown += narrow(offered.names[i]) + " ";
  SCOPED_TRACE(narrow(c.text) + " -> " + shown);
  if (c.exact) {
    EXPECT_EQ(offered.names, c.includes);
  }
  // Each included name must be found at or after the one found before it: for "<D|" dialog must
  // come before div. Names not found leave last where it was.
  auto last = offered.names.begin();
  for (const std::u16string& name : c.includes) {
    const auto found = std::find(offered.names.begin(), offered.names.end(), name);
    EXPECT_NE(found, offered.names.end()) << narrow(name);
    if (found != offered.names.end()) {
      EXPECT_GE(found - last, 0) << narrow(name) << " out of order";
      last = found;
    }
  }
  for (const std::u16string& name : c.excludes)
    EXPECT_EQ(std::find(offered.names.begin(), offered.names.end(), name), offered.names.end())
        << narrow(name);
}

TEST(Completion, HtmlOffersWhatTheTagAndItsPlaceTake) {
  const Case cases[] = {
      {Language::Html, u"<body>\n  <di|", {u"div"}, {u"span", u"p"}},
      {Language::Html, u"<D|", {u"dialog", u"div"}, {}},
      // '</' closes the innermost open element, past void, self-closed and closed ones.
      {Language::Html, u"<div>\n<p>text</|", {u"p"}, {}, true},
      {Language::Html,
       u"<div class=\"a>b\">\n<br><img src=x/><p>a</p><hr>\n</|",
       {u"div"},
       {},
       true},
      {Language::Html,
       u"<ul><li>a</li>\n<!-- <p> -->\n<script>if (a<b) x = '<i>';</script></|",
       {u"ul"},
       {},
       true},
      {Language::Html, u"</|", {}, {}, true},
      // Attributes: the element's own, then the global ones, event handlers among them.
      {Language::Html, u"<a hr|", {u"href", u"hreflang"}, {u"src"}},
      {Language::Html, u"<div cla|", {u"class"}, {}},
      {Language::Html, u"<button\n    oncl|", {u"onclick"}, {}},
      // Enumerated values, from the data's sub-features of the attribute.
      {Language::Html, u"<input type=\"che|", {u"checkbox"}, {}, true},
      {Language::Html, u"<link rel=\"pre|", {u"preconnect", u"prefetch", u"preload"}, {}},
      // Across panes: the CSS pane's classes in class="", the JS pane's functions in on…="".
      {Language::Html, u"<p class=\"wide ti|", {u"title", u"tiny"}, {u"wide"}, true},
      {Language::Html, u"<button onclick=\"sa|", {u"save"}, {}, true},
      // The languages inside the page.
      {Language::Html, u"<style>\na { col|", {u"color"}, {}},
      {Language::Html, u"<style>\n.|", {u"card", u"big"}, {}, true},
      {Language::Html, u"<p style=\"disp|", {u"display"}, {}},
      {Language::Html, u"<script>\ndocument.getElementB|", {u"getElementById"}, {}},
      // Nothing in text, comments or after an unquoted '='.
      {Language::Html, u"hello wor|", {}, {}, true},
      {Language::Html, u"<!-- <di|", {}, {}, true},
      {Language::Html, u"<input type=che|", {}, {}, true},
  };
  for (const Case& c : cases) expectOffers(c);
}

TEST(Completion, CssOffersPropertiesTheirKeywordsAndSelectors) {
  const Case cases[] = {
      {Language::Css, u"a {\n  col|", {u"color", u"column-count"}, {u"-webkit-column-count"}},
      {Language::Css, u"a { -webkit-line-cl|", {u"-webkit-line-clamp"}, {}},
      {Language::Css, u"a { display: fl|", {u"flow-root", u"flex"}, {u"block"}},
      {Language::Css, u"a { display: |", {u"block", u"none", u"inherit"}, {u"red"}, false, true},
      {Language::Css, u"a { color: rebe|", {u"rebeccapurple"}, {}, true},
      {Language::Css, u"a { border: 1px so|", {u"solid"}, {}},
      {Language::Css, u".|", {u"card", u"big"}, {}, true},
      {Language::Css, u"ul #m|", {u"main", u"menu"}, {}, true},
      {Language::Css, u"a:hov|", {u":hover"}, {}, true},
      {Language::Css, u"p::bef|", {u"::before"}, {}, true},
      {Language::Css, u"@me|", {u"@media"}, {}, true},
      {Language::Css, u"@media screen {\n  art|", {u"article"}, {}},
      {Language::Css, u"/* col|", {}, {}, true},
  };
  for (const Case& c : cases) expectOffers(c);
}

TEST(Completion, JavaScriptOffersKeywordsGlobalsMembersAndThePanesNames) {
  const Case cases[] = {
      {Language::JavaScript, u"docu|", {u"document"}, {}},
      {Language::JavaScript, u"fun|", {u"function"}, {}},
      {Language::JavaScript, u"let x = tot|", {u"total"}, {}},
      {Language::JavaScript, u"console.lo|", {u"log"}, {}, true},
      {Language::JavaScript, u"Math.fl|", {u"floor"}, {}, true},
      {Language::JavaScript, u"document.querySelec|", {u"querySelector", u"querySelectorAll"}, {}},
      {Language::JavaScript, u"  el.classList.|", {u"add", u"remove", u"toggle"}, {}},
      {Language::JavaScript, u"unknownThing.a|", {}, {}, true},
      // Strings of the calls that take ids, classes or selectors.
      {Language::JavaScript, u"document.getElementById(\"m|", {u"main", u"menu"}, {}, true},
      {Language::JavaScript, u"document.querySelectorAll('.c|", {u"card"}, {}, true},
      {Language::JavaScript, u"document.querySelector(\"#|", {u"main", u"menu"}, {}, true},
      {Language::JavaScript, u"el.classList.toggle(\"|", {u"card", u"big"}, {}, true},
      {Language::JavaScript, u"alert(\"m|", {}, {}, true},
      {Language::JavaScript, u"// docu|", {}, {}, true},
      {Language::JavaScript, u"/* a\n  docu|", {}, {}, true},
      {Language::JavaScript, u"x = 12|", {}, {}, true},
  };
  for (const Case& c : cases) expectOffers(c);
}

// 7919 * i modulo 0x3000 spreads 600 code units over 0 to 0x2FFF, below the surrogate range, so
// every unit is a whole character.
TEST(Completion, BinaryLookingTextOffersWithoutFailing) {
  std::u16string junk;
  for (int i = 0; i < 600; ++i) junk += char16_t((i * 7919) % 0x3000);
  for (Language language : {Language::Html, Language::Css, Language::JavaScript})
    for (std::size_t caret = 0; caret <= junk.size(); caret += 37) {
      const std::u16string text = junk.substr(0, caret) + u"|" + junk.substr(caret);
      const Completion offered = completeAt(language, text, true);
      // The offered names must replace text that starts no later than the caret.
      EXPECT_LE(offered.from, caret);
    }
}

}  // namespace
}  // namespace tavelin::language
