#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lexers/Lexer.h"

// What the keys of a code pane do to its text beyond typing a character: pairs typed together,
// end tags written after their start tags, lines indented and commented. Plain C++ over the
// lexers, so a quote inside a string or a bracket inside a comment is typed as it is.
namespace tavelin::language {

// What a typed character does, given the line it is typed into.
struct Typed {
  enum Kind {
    Plain,     // inserted as it is
    StepOver,  // the same character is already after the caret: the caret moves past it
    Closed,    // inserted, with `after` written after the caret
    // The '>' finishes an end tag typed just before the same end tag, the one '>' of a start tag
    // wrote: the one ahead (`after`) gives way, so a whole element typed by hand is written once.
    EndTagOver,
  } kind = Plain;
  std::u16string after;
  bool operator==(const Typed&) const = default;
};

// `line` is the caret's line without its end, `start` the lexer state it starts in, `column` the
// caret's place in it.
Typed typedCharacter(lexers::Language language, std::u16string_view line,
                     const lexers::LexState& start, int column, char16_t typed);

// Whether Backspace at `column` stands in an empty pair that it removes whole.
bool inEmptyPair(std::u16string_view line, int column);

// One change to one line: `remove` characters at `column` give way to `insert`.
struct LineEdit {
  int line = 0;
  int column = 0;
  int remove = 0;
  std::u16string insert;
  bool operator==(const LineEdit&) const = default;
};

// How a language comments lines out: a line comment has no `close`.
struct CommentStyle {
  std::u16string_view open;
  std::u16string_view close;
};

// The comment style of the text after what was lexed into `state` (in an HTML page, <style> and
// <script> comment as CSS and JavaScript).
CommentStyle commentStyleAt(lexers::Language language, const lexers::LexState& state);

// Comments the lines out, or back in when they are commented out already: a line comment on each
// line at its indentation, a block comment around all of them. Blank lines stay as they are.
std::vector<LineEdit> toggleComment(std::span<const std::u16string_view> lines,
                                    const CommentStyle& style);

// One level more (or less) indentation for each line that has text: the lines' own unit, a tab
// unless they are indented with spaces.
std::vector<LineEdit> indentLines(std::span<const std::u16string_view> lines, bool outdent);

}  // namespace tavelin::language
