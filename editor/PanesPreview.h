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
std::shared_ptr<const preview::PreviewSite> previewOfPanes(const PreviewPanes& panes);

}  // namespace tavelin::editor
