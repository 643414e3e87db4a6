#pragma once

// The keys of what the window remembers between runs, in the user's settings file.
namespace tavelin::editor::keys {

inline constexpr const char* kLivePreview = "view/livePreview";
inline constexpr const char* kLineNumbers = "view/lineNumbers";
inline constexpr const char* kSyncHighlight = "view/syncHighlight";
inline constexpr const char* kCompletion = "edit/completion";
inline constexpr const char* kPreviewZoom = "preview/zoom";
inline constexpr const char* kPreviewWidth = "preview/width";
inline constexpr const char* kPaneZoom = "panes/zoom";
inline constexpr const char* kRecentFiles = "files/recent";
// The files of the HTML, CSS and JS panes, in that order; empty for a pane without one.
inline constexpr const char* kLastPage = "files/lastPage";

inline constexpr int kRecentCount = 10;

}  // namespace tavelin::editor::keys
