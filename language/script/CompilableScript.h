#pragma once

#include <string>
#include <string_view>

#include "language/Problem.h"

namespace tavelin::language {

// A JavaScript text made ready for the browser engine to parse as the page would, with nothing
// of it ever run: a first line of our own throws before the text's first statement, so the engine
// reports a syntax error (which it finds before running anything) and otherwise stops at once.
struct CompilableScript {
  // Parsed as an ES module (the text imports or exports), else as a classic script.
  bool module = false;
  // The guard line, then the text with its lines where they were.
  std::u16string source;
};

CompilableScript compilableScript(std::u16string_view text);

// Whether the text is a module: an `import` declaration or `import.meta`, or an `export`, in its
// code (not in strings, comments or templates; `import(...)` loads a module from a classic script
// and does not count).
bool isModuleText(std::u16string_view text);

// A syntax error the engine reported at `line` and `column` (from 1, UTF-16) of a compilable
// script's source, placed in the text it was made from.
Problem syntaxProblem(int line, int column, std::u16string_view engineMessage);

}  // namespace tavelin::language
