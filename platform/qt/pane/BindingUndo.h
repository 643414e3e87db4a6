#pragma once

#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "FileStamp.h"
#include "RichTextPane.h"
#include "formats/TextFileFormat.h"

class QTextDocument;

namespace tavelin::platform {

// Everything that binds a pane's text to a file: the window's part, how the file is written (with
// the positions of the text's own U+2029, which the document holds as paragraph separators) and
// what the file was when last read or written.
struct PaneBinding {
  RichTextPane::FileBinding window;
  formats::TextFileFormat format;
  QList<int> paragraphSeparators;
  std::optional<FileStamp> stamp;
};

// Keeps the binding with an edit that replaces a pane's whole text, in the document's own undo
// stack, so that Undo and Redo of the edit carry the binding that belongs with the text either
// side of it. Undo runs the edit's commands backwards and Redo forwards, and a binding can only be
// taken while its text is there and given back once its text is back: so one item at the edit's
// start and one at its end, each taking or giving at the right moment. Whatever a binding became
// while its side was shown (a Save As, say) is what comes back. The items go when the document
// drops the edit from its history.
class BindingUndo {
 public:
  // The pane's binding as it is now, and a binding put back into the pane.
  using Take = std::function<PaneBinding()>;
  using Give = std::function<void(const PaneBinding&)>;

  // Called inside the edit block, before its first command, with the binding still in effect.
  // `hadText`: the edit takes text out, whose binding must wait for that text to come back.
  BindingUndo(QTextDocument& document, Take take, Give give, bool hadText);
  // Called inside the edit block after its last command. Adds nothing to an edit that changed
  // nothing in the document, so that it stays no edit at all.
  void finish();

  // What the two ends of one edit share.
  struct Crossing;

 private:
  QTextDocument& document_;
  std::shared_ptr<Crossing> crossing_;
  int stepsBefore_;
  bool hadText_;
};

}  // namespace tavelin::platform
