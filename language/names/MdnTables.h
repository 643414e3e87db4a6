#pragma once

#include <span>
#include <string_view>

// Names from MDN's data (the browser compatibility data and the CSS syntaxes), made into tables
// when the program is built. Each list holds names separated by single spaces; the current ones
// come first and the deprecated ones last.
namespace tavelin::language::mdn {

struct NameList {
  std::string_view name;
  std::string_view items;
};

// Each element with its own attributes.
std::span<const NameList> htmlElements();
// Attributes every element takes, the event handlers (onclick...) among them.
std::string_view htmlGlobalAttributes();
// The values an attribute is known to take, by "element attribute", or "* attribute" for a
// global one.
std::span<const NameList> htmlAttributeValues();
// Each property (and at-rule descriptor) with the keywords its syntax allows outside functions,
// the CSS-wide ones included. A first item "*" says the syntax also takes any identifier.
std::span<const NameList> cssProperties();
std::string_view cssAtRules();          // "@media @import ..."
std::string_view cssPseudoSelectors();  // ":hover ::before ..."
// The browser's global names: JavaScript's built-ins, the window's members, the interfaces.
std::string_view jsGlobals();
// The members of the objects a page names: document, console, Math...
std::span<const NameList> jsMembers();

// Calls `each` for every space-separated item of a list.
template <typename F>
void forEachItem(std::string_view items, F&& each) {
  while (!items.empty()) {
    const std::size_t end = items.find(' ');
    each(items.substr(0, end));
    if (end == std::string_view::npos) break;
    items.remove_prefix(end + 1);
  }
}

}  // namespace tavelin::language::mdn
