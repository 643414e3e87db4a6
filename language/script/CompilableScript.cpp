#include "language/script/CompilableScript.h"

#include <algorithm>
#include <vector>

#include "formats/lexers/Lexer.h"

namespace tavelin::language {
namespace {

bool isLineEnd(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\u00a0' || c == u'\ufeff' ||
         isLineEnd(c);
}

// Past white space and comments from `i`; with `sameLine`, stops at a line end outside a comment.
std::size_t skipBlank(std::u16string_view text, std::size_t i, bool sameLine) {
  while (i < text.size()) {
    const char16_t c = text[i];
    if (isSpace(c)) {
      if (sameLine && isLineEnd(c)) return i;
      ++i;
    } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
      while (i < text.size() && !isLineEnd(text[i])) ++i;
    } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
      const std::size_t end = text.find(u"*/", i + 2);
      if (end == std::u16string_view::npos) return text.size();
      i = end + 2;
    } else {
      return i;
    }
  }
  return i;
}

// Whether the script opens with a "use strict" directive. Our guard line comes before the text,
// so the text's directive no longer is one; the guard line then says it for the text.
bool startsStrict(std::u16string_view text) {
  std::size_t i = 0;
  if (text.starts_with(u"#!"))
    while (i < text.size() && !isLineEnd(text[i])) ++i;
  for (;;) {
    i = skipBlank(text, i, false);
    if (i >= text.size() || (text[i] != u'"' && text[i] != u'\'')) return false;
    const char16_t quote = text[i];
    std::size_t end = i + 1;
    while (end < text.size() && text[end] != quote && !isLineEnd(text[end]))
      end += text[end] == u'\\' ? 2 : 1;
    if (end >= text.size() || text[end] != quote) return false;
    const std::u16string_view body = text.substr(i + 1, end - i - 1);
    // A string followed by more of an expression ("use strict".length) is no directive.
    std::size_t after = skipBlank(text, end + 1, true);
    if (after < text.size() && text[after] == u';') {
      ++after;
    } else if (after < text.size() && !isLineEnd(text[after]) && text[after] != u'}') {
      return false;
    }
    if (body == u"use strict") return true;
    i = after;
  }
}

std::u16string_view tokenText(std::u16string_view line, const lexers::Token& token) {
  return line.substr(token.start, token.length);
}

}  // namespace

bool isModuleText(std::u16string_view text) {
  // Most scripts name neither word: they are not lexed at all.
  if (text.find(u"import") == std::u16string_view::npos &&
      text.find(u"export") == std::u16string_view::npos)
    return false;
  lexers::LexState state;
  std::vector<lexers::Token> tokens;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = lineStart;
    while (lineEnd < text.size() && text[lineEnd] != u'\n' && text[lineEnd] != u'\r') ++lineEnd;
    const std::u16string_view line = text.substr(lineStart, lineEnd - lineStart);
    tokens.clear();
    lexers::lexLine(lexers::Language::JavaScript, line, state, &tokens);
    for (const lexers::Token& token : tokens) {
      if (token.kind != lexers::TokenKind::Keyword) continue;
      const std::u16string_view word = tokenText(line, token);
      if (word != u"import" && word != u"export") continue;
      // `a.import` and `a?.export` are properties.
      std::size_t before = token.start;
      while (before > 0 && isSpace(line[before - 1])) --before;
      if (before > 0 && line[before - 1] == u'.') continue;
      // `import(...)` is a classic script's too; `{import: 1}` names a property.
      const std::size_t next = skipBlank(text, lineStart + token.start + token.length, false);
      if (next < text.size() && (text[next] == u'(' || text[next] == u':')) continue;
      return true;
    }
    if (lineEnd >= text.size()) break;
    lineStart =
        lineEnd +
        (text[lineEnd] == u'\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == u'\n' ? 2 : 1);
  }
  return false;
}

CompilableScript compilableScript(std::u16string_view text) {
  CompilableScript script;
  script.module = isModuleText(text);
  const bool strict = !script.module && startsStrict(text);
  // The guard is a line of its own: the text keeps its line numbers less one and its columns,
  // and what may only open a line (`-->`) still does.
  script.source = strict ? u"'use strict';throw 0;\n" : u"throw 0;\n";
  const std::size_t guard = script.source.size();
  script.source.append(text);
  // "#!" may only open the whole script; after the guard line it is kept as a comment.
  if (text.starts_with(u"#!")) {
    script.source[guard] = u'/';
    script.source[guard + 1] = u'/';
  }
  return script;
}

Problem syntaxProblem(int line, int column, std::u16string_view engineMessage) {
  Problem problem;
  problem.line = std::max(1, line - 1);
  problem.column = std::max(1, column);
  problem.severity = Problem::Error;
  problem.message = u"语法错误：";
  problem.message.append(engineMessage);
  return problem;
}

}  // namespace tavelin::language
