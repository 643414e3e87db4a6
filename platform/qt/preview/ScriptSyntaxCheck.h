#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "language/Problem.h"

namespace tavelin::platform {

// Finds the syntax errors of the page's JavaScript with the preview's own engine, so that what it
// accepts is what the page will run: modules, private class members, top-level await and whatever
// else the engine knows. The text is parsed in a hidden page kept for the purpose (made at the
// first check), which runs none of it, shows nothing and reaches neither the network nor the disk.
// The hidden page loads while the window goes on; but Qt starts the engine itself on the UI
// thread, so when no preview has started it yet, the first check waits for that (about half a
// second, once).
class ScriptSyntaxCheck {
 public:
  ScriptSyntaxCheck();
  ~ScriptSyntaxCheck();
  ScriptSyntaxCheck(const ScriptSyntaxCheck&) = delete;
  ScriptSyntaxCheck& operator=(const ScriptSyntaxCheck&) = delete;

  // Asynchronous: reports the syntax problems of one JS text to `done` on the UI thread.
  // `done` is called once, never from within check(). Only the latest text's answer matters: a
  // text still waiting for an earlier one to finish is answered with no problems when a newer one
  // comes. A text over 4 MB is not checked and has no problems. A check not answered when this
  // object is destroyed is dropped without a call, as whoever destroys it is going away.
  void check(QString text, std::function<void(language::Problems)> done);

 private:
  class Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace tavelin::platform
