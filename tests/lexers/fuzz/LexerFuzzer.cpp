#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ReadBudget.h"
#include "formats/lexers/Lexer.h"

// Any text, lexed line by line as the colouring does: the tokens of a line are in order, apart,
// not empty and inside it; the same line from the same state always leaves the same state; and
// no line costs more characters looked at than its budget, so time grows with a line's length
// only. A broken promise stops the run like a crash, so the fuzzer keeps the input.
namespace {

using namespace tavelin::lexers;

[[noreturn]] void fail(const char* what, std::size_t line) {
  std::fprintf(stderr, "line %zu: %s\n", line, what);
  std::abort();
}

// Bytes below 0x80 are themselves; the others stand for characters beyond ASCII that text may
// hold: letters, spaces, a line separator, halves of surrogate pairs alone.
constexpr char16_t kBeyondAscii[] = {u'\u00e9',        u'\u00a0',        u'\u4e2d', u'\u2028',
                                     char16_t(0xd800), char16_t(0xdc00), u'\ufeff', u'\uffff'};

std::u16string decoded(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (unsigned char byte : bytes)
    text.push_back(byte < 0x80 ? char16_t(byte) : kBeyondAscii[byte % std::size(kBeyondAscii)]);
  return text;
}

void checkTokens(const std::vector<Token>& tokens, std::size_t length, std::size_t line) {
  std::size_t previousEnd = 0;
  for (const Token& token : tokens) {
    if (token.length == 0) fail("an empty token", line);
    if (token.start < previousEnd) fail("tokens overlap or run backwards", line);
    if (std::size_t(token.start) + token.length > length) fail("a token beyond the line", line);
    if (std::size_t(token.kind) >= kTokenKinds) fail("a token of no kind", line);
    previousEnd = token.start + token.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Language language = Language(data[0] % 3);
  const std::u16string text =
      decoded(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  LexState state;
  std::vector<Token> tokens;
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start <= text.size(); ++lineNumber) {
    const std::size_t end = std::min(text.find(u'\n', start), text.size());
    const std::u16string_view line(text.data() + start, end - start);
    const LexState before = state;
    tokens.clear();
    const std::size_t reads = budget::readsOf([&] { lexLine(language, line, state, &tokens); });
    if (reads > budget::readsAllowed(line.size())) {
      std::fprintf(stderr, "%zu characters read for a line of %zu\n", reads, line.size());
      fail("over the budget of reads", lineNumber);
    }
    checkTokens(tokens, line.size(), lineNumber);
    LexState again = before;
    lexLine(language, line, again, nullptr);
    if (!(again == state) || hashOf(again) != hashOf(state))
      fail("the same line from the same state left another state", lineNumber);
    start = end + 1;
  }
  return 0;
}
