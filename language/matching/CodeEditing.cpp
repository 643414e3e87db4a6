/*
 * Decides the small edits an editor makes around typing. A typed bracket, quote or '>' may be
 * stepped over, completed with its partner or an end tag, or left alone. Comment toggling and
 * indentation are computed here as well. Caret decisions relex the current line from a LexState
 * given for its start, through lexLine and languageAfter, so a character inside a string, a
 * comment or an embedded script is judged by the token and language at the caret. toggleComment
 * and indentLines only return edits, keyed by line index within the given span, with columns in
 * UTF-16 units.
 */
#include "language/matching/CodeEditing.h"

#include <algorithm>

#include "language/matching/CodeMatching.h"
#include "language/matching/TagPieces.h"

namespace tavelin::language {
namespace {

using lexers::Language;
using lexers::Token;
using lexers::TokenKind;

// Any unit above 127 counts as a word character, so text in other scripts blocks pairing the same
// way letters do.
bool isWordCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c == u'$' || c > 127;
}

bool isSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// Returns 0 for characters that open nothing; quotes close themselves.
char16_t closerOf(char16_t c) {
  switch (c) {
    case u'(':
      return u')';
    case u'[':
      return u']';
    case u'{':
      return u'}';
    case u'"':
    case u'\'':
    case u'`':
      return c;
    default:
      return 0;
  }
}

bool isQuote(char16_t c) { return c == u'"' || c == u'\'' || c == u'`'; }

// Whether a token running to the end of the line is left open there.
bool openAtLineEnd(std::u16string_view word, TokenKind kind) {
  switch (kind) {
    case TokenKind::String:
    case TokenKind::Value:
      return isQuote(word.front()) && (word.size() == 1 || word.back() != word.front());
    case TokenKind::Comment:
      if (word.starts_with(u"//")) return true;
      if (word.starts_with(u"/*")) return word.size() < 4 || !word.ends_with(u"*/");
      if (word.starts_with(u"<!--")) return word.size() < 7 || !word.ends_with(u"-->");
      return false;
    case TokenKind::Template:
    case TokenKind::Regex:
      return true;
    default:
      return false;
  }
}

bool isLiteralKind(TokenKind kind) {
  return kind == TokenKind::Comment || kind == TokenKind::String || kind == TokenKind::Regex ||
         kind == TokenKind::Template || kind == TokenKind::Value || kind == TokenKind::Doctype;
}

// Whether the caret stands inside a string, comment or other literal of the line.
bool insideLiteral(Language language, std::u16string_view line, lexers::LexState state,
                   int column) {
  // The whole line is lexed, not just the part before the caret, so each literal has its full
  // extent.
  std::vector<Token> tokens;
  lexers::lexLine(language, line, state, &tokens);
  for (const Token& token : tokens) {
    if (!isLiteralKind(token.kind)) continue;
    const int start = int(token.start);
    const int end = start + int(token.length);
    // Only strictly inside counts: at a literal's first or last column the caret is outside. The
    // exception is the line end of a literal left open there, as in "abc with the caret after c.
    if (start < column && column < end) return true;
    if (column == end && end == int(line.size()) && start < column &&
        openAtLineEnd(line.substr(std::size_t(start), token.length), token.kind))
      return true;
  }
  return false;
}

// The language at the caret, and whether the caret is in HTML markup rather than in a script or
// style sheet.
Language languageAtCaret(Language language, std::u16string_view line, lexers::LexState state,
                         int column) {
  // state is this function's own copy, so lexing the prefix moves it to the caret without touching
  // the caller's state; only the state is needed here, not the tokens.
  lexers::lexLine(language, line.substr(0, std::size_t(column)), state, nullptr);
  return lexers::languageAfter(language, state);
}

// The end tag a '>' typed at `column` calls for: the start tag it closes, on the same line.
std::optional<std::u16string> endTagFor(Language language, std::u16string_view line,
                                        lexers::LexState state, int column) {
  // The '>' is appended before lexing so the tag reads as finished. For <div class="a" with the
  // caret at its end, the last two pieces are the div start tag and its end at the caret, which
  // gives </div>.
  std::u16string typed(line.substr(0, std::size_t(column)));
  typed += u'>';
  std::vector<Token> tokens;
  lexers::lexLine(language, typed, state, &tokens);
  std::vector<TagPiece> pieces;
  for (const Token& token : tokens)
    if (token.kind == TokenKind::Tag)
      appendTagPieces(std::u16string_view(typed).substr(token.start, token.length),
                      int(token.start), pieces);
  if (pieces.size() < 2 || pieces.back().kind != TagPiece::TagEnd || pieces.back().column != column)
    return std::nullopt;
  const TagPiece& tag = pieces[pieces.size() - 2];
  // A void element such as br takes no end tag, and a nameless tag gets none either.
  if (tag.kind != TagPiece::StartTag || tag.name.empty() || isVoidElement(tag.name))
    return std::nullopt;
  return u"</" + std::u16string(tag.name) + u">";
}

// The end tag a '>' typed at `column` finishes when the same end tag follows the caret.
std::optional<std::u16string> endTagAhead(std::u16string_view line, int column) {
  // Looks back only to the last </ before the caret. In <p></p</p> with the caret at 6, after </p,
  // the name is p and </p> follows, so the typed '>' steps over it.
  const std::size_t open = line.substr(0, std::size_t(column)).rfind(u"</");
  if (open == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view name = line.substr(open + 2, std::size_t(column) - open - 2);
  if (name.empty()) return std::nullopt;
  // Only word characters, '-' and ':' may appear in the name, so a </ followed by other text is
  // not taken for an end tag.
  for (const char16_t c : name)
    if (!isWordCharacter(c) && c != u'-' && c != u':') return std::nullopt;
  std::u16string end = u"</" + std::u16string(name) + u">";
  if (!line.substr(std::size_t(column)).starts_with(end)) return std::nullopt;
  return end;
}

int indentationOf(std::u16string_view line) {
  int i = 0;
  while (i < int(line.size()) && isSpace(line[std::size_t(i)])) ++i;
  return i;
}

bool isBlank(std::u16string_view line) { return indentationOf(line) == int(line.size()); }

}  // namespace

// The start state describes the line's beginning, and each helper lexes from it afresh. A column
// outside the line asks for nothing.
Typed typedCharacter(Language language, std::u16string_view line, const lexers::LexState& start,
                     int column, char16_t typed) {
  if (column < 0 || column > int(line.size())) return {};
  const char16_t next = column < int(line.size()) ? line[std::size_t(column)] : 0;
  const char16_t previous = column > 0 ? line[std::size_t(column - 1)] : 0;
  const bool closer = typed == u')' || typed == u']' || typed == u'}' || isQuote(typed);
  // In f(|) a typed ')' steps over the one already there. A quote does so only inside a literal;
  // elsewhere it falls through to the rules below.
  if (closer && next == typed) {
    // A quote steps over its partner only where it closes a string; elsewhere it opens one.
    if (!isQuote(typed) || insideLiteral(language, line, start, column))
      return {Typed::StepOver, {}};
  }
  // Judged by the language at the caret, so a '>' inside an embedded script is not taken for
  // markup.
  const Language here = languageAtCaret(language, line, start, column);
  if (typed == u'>' && here == Language::Html) {
    // An end tag already following the caret takes precedence over inserting another.
    if (std::optional<std::u16string> ahead = endTagAhead(line, column))
      return {Typed::EndTagOver, *ahead};
    if (std::optional<std::u16string> end = endTagFor(language, line, start, column))
      return {Typed::Closed, *end};
    return {};
  }
  const char16_t partner = closerOf(typed);
  // Nothing extra is added for a typed closing bracket, or for a character with no partner.
  if (partner == 0 || (closer && !isQuote(typed))) return {};
  // Backticks are paired only in JavaScript.
  if (typed == u'`' && here != Language::JavaScript) return {};
  // Before a word the pair would wrap nothing: the closer is the user's to place.
  const bool freeAfter = next == 0 || isSpace(next) || next == u')' || next == u']' ||
                         next == u'}' || next == u';' || next == u',' || next == u'>' ||
                         next == u'/';
  // A ( typed before foo is left unpaired, while a ( typed before ) or at the line end gets its ).
  if (!freeAfter) return {};
  if (here == Language::Html) {
    // In markup only an attribute's value is quoted; brackets are prose.
    int before = column;
    while (before > 0 && isSpace(line[std::size_t(before - 1)])) --before;
    // Only a quote after '=', with spaces allowed between, is paired: in <a href=| a typed "
    // becomes "".
    if (!isQuote(typed) || before == 0 || line[std::size_t(before - 1)] != u'=') return {};
  } else if (isQuote(typed) && (isWordCharacter(previous) || isQuote(previous))) {
    return {};
  }
  // Nothing is paired inside a string or comment, so a ( typed in a comment stays alone.
  if (insideLiteral(language, line, start, column)) return {};
  return {Typed::Closed, std::u16string(1, partner)};
}

bool inEmptyPair(std::u16string_view line, int column) {
  // Needs a character on each side of the caret: "()" at column 1 is an empty pair, while columns
  // 0 and 2 are not.
  if (column <= 0 || column >= int(line.size())) return false;
  const char16_t before = line[std::size_t(column - 1)];
  return closerOf(before) != 0 && line[std::size_t(column)] == closerOf(before);
}

CommentStyle commentStyleAt(Language language, const lexers::LexState& state) {
  switch (lexers::languageAfter(language, state)) {
    case Language::Html:
      return {u"<!--", u"-->"};
    case Language::Css:
      return {u"/*", u"*/"};
    case Language::JavaScript:
      return {u"//", u""};
  }
  // Reached only for a value outside the three cases, and falls back to the line comment.
  return {u"//", u""};
}

std::vector<LineEdit> toggleComment(std::span<const std::u16string_view> lines,
                                    const CommentStyle& style) {
  std::vector<LineEdit> edits;
  const auto trimmed = [](std::u16string_view line) {
    const int indent = indentationOf(line);
    std::u16string_view rest = line.substr(std::size_t(indent));
    while (!rest.empty() && isSpace(rest.back())) rest.remove_suffix(1);
    return rest;
  };
  // An empty closer means line comments, toggled line by line; otherwise the lines are wrapped as
  // one block.
  if (style.close.empty()) {
    // Blank lines do not count: the lines are taken as commented when every line with text starts
    // with the opener after its indentation.
    const bool commented = std::all_of(lines.begin(), lines.end(), [&](std::u16string_view line) {
      return isBlank(line) || trimmed(line).starts_with(style.open);
    });
    const bool anyText = !std::all_of(lines.begin(), lines.end(), isBlank);
    // Lines that are all blank yield no edits.
    if (!anyText) return edits;
    // Comments put in line up at the least indented line, as a block of code stays aligned.
    int column = INT32_MAX;
    for (std::u16string_view line : lines)
      if (!isBlank(line)) column = std::min(column, indentationOf(line));
    // For "  a" and "    b" with // the column is 2, giving "  // a" and "  //   b".
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::u16string_view line = lines[i];
      if (isBlank(line)) continue;
      if (commented) {
        const int at = indentationOf(line);
        int remove = int(style.open.size());
        // Removes the opener and the one space after it that adding inserts, so toggling twice
        // restores the line.
        if (at + remove < int(line.size()) && line[std::size_t(at + remove)] == u' ') ++remove;
        edits.push_back({int(i), at, remove, {}});
      } else {
        edits.push_back({int(i), column, 0, std::u16string(style.open) + u" "});
      }
    }
    return edits;
  }
  // A block comment: from the first line with text to the last.
  std::size_t first = 0;
  while (first < lines.size() && isBlank(lines[first])) ++first;
  if (first == lines.size()) return edits;
  std::size_t last = lines.size() - 1;
  while (isBlank(lines[last])) --last;
  const std::u16string_view head = trimmed(lines[first]);
  const std::u16string_view tail = trimmed(lines[last]);
  // On a single line the opener and closer must not overlap, so <!--> is not taken as a wrapped
  // comment.
  const bool commented = head.starts_with(style.open) && tail.ends_with(style.close) &&
                         (first != last || head.size() >= style.open.size() + style.close.size());
  const int headAt = indentationOf(lines[first]);
  const int tailEnd = indentationOf(lines[last]) + int(tail.size());
  if (commented) {
    int closeAt = tailEnd - int(style.close.size());
    int closeLength = int(style.close.size());
    // The space before the closer goes with it, mirroring the space that wrapping inserts.
    if (closeAt > 0 && lines[last][std::size_t(closeAt - 1)] == u' ') --closeAt, ++closeLength;
    int openLength = int(style.open.size());
    if (headAt + openLength < int(lines[first].size()) &&
        lines[first][std::size_t(headAt + openLength)] == u' ' &&
        (first != last || headAt + openLength < closeAt))
      ++openLength;
    // The last line's edit comes first: when first and last are the same line, changing its end
    // before its start keeps headAt valid.
    edits.push_back({int(last), closeAt, closeLength, {}});
    edits.push_back({int(first), headAt, openLength, {}});
  } else {
    edits.push_back({int(last), tailEnd, 0, u" " + std::u16string(style.close)});
    edits.push_back({int(first), headAt, 0, std::u16string(style.open) + u" "});
  }
  return edits;
}

// Indenting inserts one unit at column 0 of each non-blank line; outdenting removes at most one
// unit.
std::vector<LineEdit> indentLines(std::span<const std::u16string_view> lines, bool outdent) {
  // The unit: a tab, unless the lines are indented with spaces, then their smallest indentation.
  int spaces = 0;
  bool tabs = false;
  // Any line starting with a tab makes the unit a tab; otherwise the unit is the fewest leading
  // spaces among lines that start with a space.
  for (std::u16string_view line : lines) {
    if (isBlank(line) || line.empty()) continue;
    if (line.front() == u'\t') tabs = true;
    if (line.front() == u' ') {
      const int indent = indentationOf(line);
      int count = 0;
      while (count < indent && line[std::size_t(count)] == u' ') ++count;
      spaces = spaces == 0 ? count : std::min(spaces, count);
    }
  }
  const bool useSpaces = spaces > 0 && !tabs;
  // Capped at 8: lines indented by 12 and 16 spaces indent by 8, not 12.
  spaces = std::min(spaces, 8);
  std::vector<LineEdit> edits;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string_view line = lines[i];
    if (isBlank(line)) continue;
    if (!outdent) {
      edits.push_back(
          {int(i), 0, 0, useSpaces ? std::u16string(std::size_t(spaces), u' ') : u"\t"});
      continue;
    }
    // A leading tab is removed on its own.
    if (line.front() == u'\t') {
      edits.push_back({int(i), 0, 1, {}});
    } else if (line.front() == u' ') {
      int count = 0;
      // With spaces as the unit, a line loses up to one unit; with tabs, a space-led line loses up
      // to 4, so "  b" loses both spaces.
      const int most = useSpaces ? spaces : 4;
      while (count < most && line[std::size_t(count)] == u' ') ++count;
      edits.push_back({int(i), 0, count, {}});
    }
  }
  return edits;
}

}  // namespace tavelin::language
