#include "PaneCheckers.h"

#include "language/checks/HtmlCheck.h"
#include "language/names/CssCheck.h"

namespace tavelin::platform {

PaneCheck::Checker checkerFor(Syntax syntax) {
  switch (syntax) {
    case Syntax::Html:
      return inBackground(&language::checkHtml);
    case Syntax::Css:
      return inBackground(&language::checkCss);
    case Syntax::JavaScript:
      return scriptChecker();
    default:
      return {};
  }
}

PaneCheck::Checker scriptChecker() {
  // Wire the script syntax check here: a checker that hands the text to it and passes its
  // problems on to `done` (which it calls on the UI thread, as PaneCheck needs).
  return {};
}

}  // namespace tavelin::platform
