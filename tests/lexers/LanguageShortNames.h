// Short names for the three languages, so a table of cases keeps one case to a line.
#pragma once

#include "formats/lexers/Lexer.h"

namespace tavelin::lexers {

inline constexpr Language kJs = Language::JavaScript;
inline constexpr Language kCss = Language::Css;
inline constexpr Language kHtml = Language::Html;

}  // namespace tavelin::lexers
