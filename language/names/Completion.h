#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lexers/Lexer.h"
#include "language/names/PageNames.h"

// What may be typed at the caret: the names MDN's data knows for the place the lexer says the
// caret is in, and the names the page's other panes define.
namespace tavelin::language {

struct CompletionRequest {
  lexers::Language language = lexers::Language::Html;
  lexers::LexState lineStart;  // the state the caret's line starts in
  std::u16string_view line;    // the caret's line, up to the caret
  // Text just before the caret's line (its nearest part, bounded by the caller): where the tag the
  // caret is in began, and which elements are open.
  std::u16string_view before;
  // The names the page's panes define: asked for only where a place offers them, since gathering
  // them may cost a pass over a pane.
  std::function<const PageNames*()> page;
  // Asked for (Ctrl+Space): offer names even before anything of the word is typed.
  bool asked = false;
};

struct Completion {
  std::size_t from = 0;  // where in the line the word the names replace starts
  std::vector<std::u16string> names;
};

// Lexes only the line given, and looks back through `before` at most once: a cost in proportion
// to what the caller hands over.
Completion complete(const CompletionRequest& request);

// The names that start with the typed word, ignoring case, in the order given.
void keepStartingWith(std::vector<std::u16string>& names, std::u16string_view word);

}  // namespace tavelin::language
