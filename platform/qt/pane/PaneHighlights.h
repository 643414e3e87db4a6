#pragma once

#include <QList>
#include <QTextEdit>
#include <array>

namespace tavelin::platform {

// A QTextEdit shows one list of extra selections, but several things mark a pane at once: the
// caret's line, problems the checks found, a bracket and its partner. Each owns one layer here
// and replaces only its own; the pane shows all layers, later ones drawn over earlier ones.
class PaneHighlights {
 public:
  enum Layer { CaretLine, Problems, Matching, LayerCount };

  explicit PaneHighlights(QTextEdit* edit) : edit_(edit) {}

  void setLayer(Layer layer, QList<QTextEdit::ExtraSelection> selections);
  const QList<QTextEdit::ExtraSelection>& layer(Layer layer) const { return layers_[layer]; }

 private:
  QTextEdit* edit_;
  std::array<QList<QTextEdit::ExtraSelection>, LayerCount> layers_;
};

}  // namespace tavelin::platform
