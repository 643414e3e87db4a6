#pragma once

#include <string_view>

#include "language/Problem.h"

namespace tavelin::language {

// The HTML a pane holds, read by libtidy: what a browser would have to repair (tags left open or
// closed out of turn, unknown elements, broken entities, duplicate ids, images without alt) with
// the line and column libtidy names. What is no mistake in HTML5 written by hand is not reported:
// the <html>, <head> and <body> a page may leave out, data-* and aria-* attributes, the newer
// elements, and empty elements kept on purpose. Safe to call from any thread.
Problems checkHtml(std::u16string_view text);

}  // namespace tavelin::language
