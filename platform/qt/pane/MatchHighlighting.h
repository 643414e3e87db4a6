#pragma once

#include <QObject>

#include "language/matching/CodeMatching.h"

namespace tavelin::platform {

class RichTextEdit;

// Marks the partner of the bracket at the caret, or of the HTML tag the caret is in, in the pane's
// Matching layer; one without a partner is marked as such. The search reads the lines the way the
// colouring lexed them and gives up, marking nothing, beyond a bounded stretch of text, at a line
// too long to colour whole or where the colouring has not caught up yet. The lines a search read
// are kept for the next one: a key typed in a tag whose partner is far away reads only its own
// line again.
class MatchHighlighting : public QObject {
 public:
  explicit MatchHighlighting(RichTextEdit& edit);
  void setEnabled(bool on);

 private:
  void refresh();
  void textChanged(int from, int charsRemoved, int charsAdded);

  RichTextEdit& edit_;
  language::MatchMemory memory_;
  // The paragraphs and the document's revision as the memory was last told of them: a search at
  // another revision, as inside an edit not reported yet, trusts nothing it kept.
  int blockCount_ = 0;
  int revision_ = 0;
  bool steppedAside_ = false;
  bool enabled_ = true;
};

}  // namespace tavelin::platform
