#pragma once

#include <optional>
#include <string_view>

#include "formats/lexers/Lexer.h"

// What a code pane marks beside the caret: the partner of the bracket at the caret, or of the HTML
// tag the caret is in. Plain C++ over the lexers, so brackets and tags inside strings, comments
// and attribute values never count, and a bracket in a <script> matches only within the script.
namespace tavelin::language {

// The pane's lines as the search reads them, by number from 0.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual int lineCount() const = 0;
  // A line's text without its end; none for a line too long to search through, which ends the
  // search as undecided.
  virtual std::optional<std::u16string_view> text(int line) = 0;
  // The lexer state the line starts in; none while that is not known. Asked for the caret's line
  // and the lines before it only: lines after it are lexed on from the caret's.
  virtual std::optional<lexers::LexState> startState(int line) = 0;
};

// A stretch of one line.
struct LinePlace {
  int line = 0;
  int column = 0;
  int length = 0;
  bool operator==(const LinePlace&) const = default;
};

struct Match {
  LinePlace here;
  std::optional<LinePlace> partner;  // none: the bracket or tag has no partner
  bool operator==(const Match&) const = default;
};

// How far a search goes before it gives up undecided: a key must never wait on a whole page.
struct MatchLimits {
  int characters = 30000;
  int lines = 1000;
};

// The bracket just after the caret, else the one just before it, else the start or end tag the
// caret is in, with its partner. None when there is nothing to match at the caret, or when the
// search stopped at its limits, at an unknown state or at a line too long, before it decided.
std::optional<Match> findMatch(lexers::Language language, LineSource& lines, int line, int column,
                               const MatchLimits& limits = {});

// HTML elements that never have an end tag.
bool isVoidElement(std::u16string_view name);

}  // namespace tavelin::language
