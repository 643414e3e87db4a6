#pragma once

#include <cstddef>

#include "formats/lexers/LexerSupport.h"

// How many characters the lexers may look at for a line: a few times each of its characters,
// and a few more for the line itself. The counts come from the lexers built with
// TAVELIN_LEXERS_COUNT_READS; a line that costs more is gone over again and again, which makes
// a long line's cost grow faster than its length.
namespace tavelin::lexers::budget {

inline constexpr std::size_t kReadsPerCharacter = 16;
inline constexpr std::size_t kReadsPerLine = 64;

inline std::size_t readsAllowed(std::size_t length) {
  return kReadsPerCharacter * length + kReadsPerLine;
}

// The characters looked at while `lex` runs.
template <typename Lex>
std::size_t readsOf(Lex&& lex) {
  const std::size_t before = detail::charactersRead;
  lex();
  return detail::charactersRead - before;
}

}  // namespace tavelin::lexers::budget
