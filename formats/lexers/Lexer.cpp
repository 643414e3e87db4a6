/*
 * Sends each line to its language's lexer and answers questions about the state a line leaves.
 * lexLine gives HTML the whole LexState, because a page passes into CSS and JavaScript, while CSS
 * and JavaScript get only their own part. placeOf and languageAfter read the state that lexLine
 * left.
 */
#include "formats/lexers/Lexer.h"

#include "formats/lexers/LexerSupport.h"

namespace tavelin::lexers {

std::size_t hashOf(const LexState& state) {
  // FNV-1a over the fields; states are few and small.
  std::size_t hash = 1469598103934665603ull;
  const auto mix = [&hash](std::uint32_t value) {
    hash ^= value;
    hash *= 1099511628211ull;
  };
  // Each mix packs up to four small fields into one 32-bit value, eight bits per field (sixteen
  // for the wider ones), so no field overlaps another.
  mix(state.html.mode | state.html.element << 8 | state.html.attribute << 16 |
      std::uint32_t(state.html.quote) << 24);
  mix(state.css.mode | state.css.resume << 8 | state.css.quote << 16 |
      std::uint32_t(state.css.depth) << 24);
  mix(state.css.ruleBlocks | state.css.inlineDeclarations << 16 |
      std::uint32_t(state.css.preludeHoldsRules) << 24);
  mix(state.js.mode | state.js.quote << 8 | state.js.previous << 16 |
      std::uint32_t(state.js.templates) << 24);
  mix(state.js.started | state.js.trackedBraces << 8 |
      std::uint32_t(state.js.expressionBraces) << 16);
  // Every entry is mixed, open or not, just as operator== compares them all, so equal states hash
  // alike.
  for (std::uint8_t braces : state.js.braces) mix(braces);
  return hash;
}

void lexLine(Language language, std::u16string_view line, LexState& state,
             std::vector<Token>* tokens) {
  // Offset 0 keeps positions line-relative. With null tokens, add records nothing, so a call only
  // advances the state.
  const detail::Out out(tokens, 0);
  switch (language) {
    case Language::Html:
      detail::lexHtml(line, state, out);
      break;
    case Language::Css:
      detail::lexCss(line, state.css, out);
      break;
    case Language::JavaScript:
      detail::lexJs(line, state.js, out);
      break;
  }
}

Place placeOf(Language language, const LexState& state) {
  switch (language) {
    case Language::Html:
      return detail::htmlPlace(state);
    case Language::Css:
      return detail::cssPlace(state.css);
    case Language::JavaScript:
      return detail::jsPlace(state.js);
  }
  // Reached only for a value outside the three enumerators.
  return Place::Other;
}

Language languageAfter(Language language, const LexState& state) {
  return language == Language::Html ? detail::htmlLanguageAfter(state.html) : language;
}

}  // namespace tavelin::lexers
