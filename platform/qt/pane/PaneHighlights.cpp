/*
 * Replaces one layer's selections, then joins all layers in layer order and hands the whole list
 * to the edit.
 */
#include "PaneHighlights.h"

namespace tavelin::platform {

void PaneHighlights::setLayer(Layer layer, QList<QTextEdit::ExtraSelection> selections) {
  // Clearing an already empty layer returns early, so the edit is not handed an unchanged list.
  if (selections.isEmpty() && layers_[layer].isEmpty()) return;
  layers_[layer] = std::move(selections);
  QList<QTextEdit::ExtraSelection> all;
  for (const auto& each : layers_) all += each;
  edit_->setExtraSelections(all);
}

}  // namespace tavelin::platform
