#include "PaneCheckers.h"

#include <memory>

#include "language/checks/HtmlCheck.h"
#include "language/names/CssCheck.h"
#include "preview/ScriptSyntaxCheck.h"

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
  // One hidden page serves every JavaScript pane there is, and goes with the last of them.
  static std::weak_ptr<ScriptSyntaxCheck> shared;
  std::shared_ptr<ScriptSyntaxCheck> engine = shared.lock();
  if (!engine) {
    engine = std::make_shared<ScriptSyntaxCheck>();
    shared = engine;
  }
  return [engine](QString text, std::function<void(language::Problems)> done) {
    engine->check(std::move(text), std::move(done));
  };
}

}  // namespace tavelin::platform
