#include "BindingUndo.h"

#include <QAbstractUndoItem>
#include <QTextDocument>
#include <memory>

namespace tavelin::platform {

struct BindingUndo::Crossing {
  Take take;
  Give give;
  PaneBinding other;    // the binding of the side not shown
  PaneBinding leaving;  // the binding of the side shown, taken while its text was still there

  void takeLeaving() { leaving = take(); }
  void giveOther() {
    give(other);
    other = std::move(leaving);
  }
};

namespace {

// One end of the edit in the undo stack. An edit that took no text out has no binding that needs
// its text back, so a single item at its end takes and gives at once.
class Edge final : public QAbstractUndoItem {
 public:
  enum Place { Start, End, Only };
  Edge(std::shared_ptr<BindingUndo::Crossing> crossing, Place place)
      : crossing_(std::move(crossing)), place_(place) {}

  // Undo reaches the end first, with the replacing text still there, and the start last, with the
  // earlier text back.
  void undo() override {
    if (place_ != Start) crossing_->takeLeaving();
    if (place_ != End) crossing_->giveOther();
  }
  // Redo reaches the start first, with the earlier text still there, and the end last, with the
  // replacing text back.
  void redo() override {
    if (place_ != End) crossing_->takeLeaving();
    if (place_ != Start) crossing_->giveOther();
  }

 private:
  std::shared_ptr<BindingUndo::Crossing> crossing_;
  Place place_;
};

}  // namespace

BindingUndo::BindingUndo(QTextDocument& document, Take take, Give give, bool hadText)
    : document_(document),
      crossing_(std::make_shared<Crossing>()),
      stepsBefore_(document.availableUndoSteps()),
      hadText_(hadText) {
  crossing_->other = take();
  crossing_->take = std::move(take);
  crossing_->give = std::move(give);
  if (hadText_) document_.appendUndoItem(new Edge(crossing_, Edge::Start));
}

void BindingUndo::finish() {
  if (document_.availableUndoSteps() == stepsBefore_) return;
  document_.appendUndoItem(new Edge(crossing_, hadText_ ? Edge::End : Edge::Only));
}

}  // namespace tavelin::platform
