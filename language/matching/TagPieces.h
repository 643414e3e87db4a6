#pragma once

#include <string_view>
#include <vector>

namespace tavelin::language {

// The parts of HTML tags in the text of one Tag token: the lexer gives adjacent tag parts, such
// as "<b>" or "</i></b>", as one token.
struct TagPiece {
  enum Kind { StartTag, EndTag, TagEnd, SelfClosingEnd } kind;
  int column;  // in the line
  int length;
  std::u16string_view name;  // for StartTag and EndTag
};

void appendTagPieces(std::u16string_view word, int column, std::vector<TagPiece>& pieces);

}  // namespace tavelin::language
