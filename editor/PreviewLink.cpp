// The window's side of the link between the panes and the preview's elements: the caret's place
// in the HTML or CSS pane becomes an outline over the page, a picked element the HTML pane's caret.
#include <optional>

#include "Remembered.h"
#include "frmM.h"

namespace tavelin::editor {

// Timer3 fires once after the caret stops and disables itself, so the outline follows the caret
// without re-mapping on every move; with sync off, only the pane is recorded.
void frmM::caretMoved(int pane) {
  caretPane_ = pane;
  if (mnuViewSync.checked()) Timer3.setEnabled(true);
}

// Maps the caret from the pane's current text to the text the shown preview was served from. The
// mapping is rebuilt only when the site, the pane or the pane's edition changes; changed() bumps
// editions for the HTML and CSS panes only.
qsizetype frmM::servedCaret(int pane) {
  platform::RichTextPane& box = pane == 0 ? RichTextBox1 : RichTextBox2;
  const preview::SourceMap& map = shownSite_->sourceMap();
  if (!servedOffsets_) servedOffsets_ = std::make_unique<ServedOffsets>();
  ServedOffsets& cached = *servedOffsets_;
  if (cached.site != shownSite_.get() || cached.pane != pane ||
      cached.edition != editions_[std::size_t(pane)]) {
    cached = {shownSite_.get(), pane, editions_[std::size_t(pane)], std::nullopt};
    const QString now = box.text();
    const QString& served = pane == 0 ? map.html() : map.css();
    // Equal texts leave offsets empty, and the caret is then returned unchanged.
    if (now != served) cached.offsets.emplace(served, now);
  }
  const int caret = box.caretPosition();
  return cached.offsets ? cached.offsets->servedOffset(caret) : caret;
}

void frmM::Timer3_Timer() {
  Timer3.setEnabled(false);
  if (!mnuViewSync.checked() || !shownSite_ || caretPane_ < 0) return;
  const preview::Source source = caretPane_ == 0 ? preview::Source::Html : preview::Source::Css;
  WebBrowser1.outline(preview::outlineAt(shownSite_->sourceMap(), source, servedCaret(caretPane_)));
}

void frmM::setSyncHighlight(bool on) {
  mnuViewSync.setChecked(on);
  remember(keys::kSyncHighlight, on);
  WebBrowser1.setFollowCaret(on);
  if (on) {
    Timer3.setEnabled(true);
  } else {
    Timer3.setEnabled(false);
    // An empty outline clears the one left on the page.
    WebBrowser1.outline({});
  }
}

void frmM::mnuViewSync_Click() { setSyncHighlight(!mnuViewSync.checked()); }

void frmM::mnuViewInspect_Click() {
  mnuViewInspect.setChecked(!mnuViewInspect.checked());
  WebBrowser1.setInspecting(mnuViewInspect.checked());
}

void frmM::WebBrowser1_ElementPick(const preview::PickedElement& Element) {
  // A negative start has no place in the served HTML.
  if (Element.start < 0 || !shownSite_) return;
  qsizetype at = Element.start;
  const QString& served = shownSite_->sourceMap().html();
  const QString now = RichTextBox1.text();
  if (now != served) at = preview::EditedOffsets(served, now).nowOffset(at);
  // The HTML pane is shown and focused before its caret moves.
  Label1_Click();
  RichTextBox1.setCaretPosition(int(at));
}

}  // namespace tavelin::editor
