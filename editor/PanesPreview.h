#pragma once

#include <QString>
#include <memory>

#include "RichTextPane.h"
#include "preview/PreviewSite.h"

namespace tavelin::editor {

struct PreviewPanes {
  const platform::RichTextPane& html;
  const platform::RichTextPane& css;
  const platform::RichTextPane& js;
  const QString& htmlFile;
  const QString& cssFile;
  const QString& jsFile;
};

// The page the preview shows for the panes' text as it is now: the HTML file's folder, or the
// preview file's for a page without a file, with the three panes in place of their files.
// `positions`: the page's start tags carry their place in the HTML pane, for the preview's link
// back to the code; a page that leaves the editor carries none.
std::shared_ptr<const preview::PreviewSite> previewOfPanes(const PreviewPanes& panes,
                                                           bool positions = true);

}  // namespace tavelin::editor
