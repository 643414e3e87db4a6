#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The names each pane of a page defines, which the other panes offer: the HTML pane's ids and
// classes, the CSS pane's classes, the JavaScript pane's functions and other declared names.
// Each gathering is one pass over the text; a caller holds a pane longer than kMaxGatheredPane
// to none, so no key waits on a huge pane.
namespace tavelin::language {

inline constexpr std::size_t kMaxGatheredPane = 2 * 1024 * 1024;

struct PageNames {
  std::vector<std::u16string> htmlIds;
  std::vector<std::u16string> htmlClasses;
  std::vector<std::u16string> cssClasses;
  std::vector<std::u16string> jsFunctions;
  std::vector<std::u16string> jsNames;  // every declared name, the functions among them
};

// id="…" and class="…" (each of its classes) of the HTML pane's tags.
void gatherHtmlNames(std::u16string_view text, PageNames& names);
// The classes the CSS pane's selectors name.
void gatherCssNames(std::u16string_view text, PageNames& names);
// function f, class C, var/let/const x; a const bound to a function or arrow counts as a function.
void gatherJsNames(std::u16string_view text, PageNames& names);

}  // namespace tavelin::language
