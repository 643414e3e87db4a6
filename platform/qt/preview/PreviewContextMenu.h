#pragma once

class QMenu;
class QWebEngineView;

namespace tavelin::platform {

// The engine's own context menu for a point of the view, without the items that need a browser
// around the view (downloads, new windows, the source viewer, developer tools): in the preview
// they would do nothing at all. The menu deletes itself once closed.
QMenu* previewContextMenu(QWebEngineView& view);

}  // namespace tavelin::platform
