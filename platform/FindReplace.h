#pragma once

namespace tavelin::platform {

class RichTextPane;

// The window's dialog for finding and replacing text in a code pane and going to one of its
// lines: one dialog, non-modal, working on the pane it was last shown for. What it finds or
// fails to find is said in the dialog itself.
class FindReplace {
 public:
  enum class Page { Find, Replace, GoToLine };
  virtual ~FindReplace() = default;
  virtual void showFor(RichTextPane& pane, Page page) = 0;
};

}  // namespace tavelin::platform
