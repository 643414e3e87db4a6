#pragma once

#include <string_view>

#include "language/Problem.h"

namespace tavelin::language {

// The CSS a pane holds, checked against MDN's syntaxes: properties no browser knows, and keyword
// values no syntax of the property allows. What cannot be judged from keywords alone passes:
// vendor-prefixed and custom (--x) properties, values with functions, numbers, strings, var() or
// hex colours, and properties whose syntax takes any identifier (font-family, animation-name...).
// One pass over the text.
Problems checkCss(std::u16string_view text);

}  // namespace tavelin::language
