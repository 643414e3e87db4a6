/*
 * Passes the three panes' current text and file names, in HTML, CSS, JS order, to
 * preview::assembleSite, with the preview file as the place for a page without a file.
 */
#include "PanesPreview.h"

#include "Links.h"

namespace tavelin::editor {

std::shared_ptr<const preview::PreviewSite> previewOfPanes(const PreviewPanes& panes,
                                                           bool positions) {
  return preview::assembleSite({panes.html.text(), panes.css.text(), panes.js.text()},
                               {panes.htmlFile, panes.cssFile, panes.jsFile}, PreviewFile(),
                               QStringLiteral("preview"), positions);
}

}  // namespace tavelin::editor
