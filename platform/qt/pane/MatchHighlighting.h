#pragma once

#include <QObject>

namespace tavelin::platform {

class RichTextEdit;

// Marks the partner of the bracket at the caret, or of the HTML tag the caret is in, in the pane's
// Matching layer; one without a partner is marked as such. The search reads the lines the way the
// colouring lexed them and gives up, marking nothing, beyond a bounded stretch of text, at a line
// too long to colour whole or where the colouring has not caught up yet.
class MatchHighlighting : public QObject {
 public:
  explicit MatchHighlighting(RichTextEdit& edit);
  void setEnabled(bool on);

 private:
  void refresh();

  RichTextEdit& edit_;
  bool steppedAside_ = false;
  bool enabled_ = true;
};

}  // namespace tavelin::platform
