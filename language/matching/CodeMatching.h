#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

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

namespace detail {
class Search;
}

// What the last search found in the lines it read, so that the next one reads again only the
// lines that changed: a search after each key would otherwise lex the same stretch of the page
// again and again. A kept line is used only while it starts in the state it was read in. Whoever
// edits the lines must say what changed, before the next search.
class MatchMemory {
 public:
  MatchMemory();
  ~MatchMemory();
  MatchMemory(const MatchMemory&) = delete;
  MatchMemory& operator=(const MatchMemory&) = delete;

  // The line's text changed; every other line kept its text and its number.
  void forgetLine(int line);
  // Lines were added or removed, or it is not known what changed.
  void forgetAll();

 private:
  friend class detail::Search;
  struct Line;
  std::optional<lexers::Language> language_;
  std::unordered_map<int, std::unique_ptr<Line>> lines_;
};

// The bracket just after the caret, else the one just before it, else the start or end tag the
// caret is in, with its partner. None when there is nothing to match at the caret, or when the
// search stopped at its limits, at an unknown state or at a line too long, before it decided.
// With a memory, lines it holds are not read again, and it is left holding the lines read.
std::optional<Match> findMatch(lexers::Language language, LineSource& lines, int line, int column,
                               const MatchLimits& limits = {}, MatchMemory* memory = nullptr);

// HTML elements that never have an end tag.
bool isVoidElement(std::u16string_view name);

}  // namespace tavelin::language
