#pragma once

#include <QString>
#include <vector>

#include "HtmlTags.h"
#include "SourceLines.h"

namespace tavelin::preview {

struct PaneTexts {
  QString html, css, js;
};

// Joins the three panes into one page, the way a playground does: the CSS pane as a <style> at
// the end of <head>, the JS pane as a <script> at the end of <body>, each on lines of its own so
// that a line of the page leads back to its pane. An empty pane adds nothing, and neither does
// one whose text the page already gets through a link to the pane's file (add* false).
JoinedText joinPanes(const PaneTexts& panes, const std::vector<HtmlTag>& tags, bool addCss,
                     bool addJs);

}  // namespace tavelin::preview
