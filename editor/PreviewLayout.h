#pragma once

#include <span>

namespace tavelin::editor {

// The widths pages are designed for, as the View menu offers them: the item and its width in CSS
// pixels, 0 for the preview's own.
struct PageWidthItem {
  const char* item;
  int width;
};
inline constexpr PageWidthItem kPageWidths[] = {
    {"mnuViewWidthOwn", 0},
    {"mnuViewWidthPhone", 375},
    {"mnuViewWidthTablet", 768},
    {"mnuViewWidthLaptop", 1280},
};

// The zoom steps of the preview, as browsers step theirs; 1 is 100%.
inline constexpr double kZoomSteps[] = {0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                        1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};

// The panes zoom in the same steps, within these.
inline constexpr double kPaneZoomLeast = 0.5;
inline constexpr double kPaneZoomMost = 3.0;

// The next step up (`up`) or down from `zoom`; the last step stays where it is.
inline double nextZoom(double zoom, bool up) {
  constexpr double kNear = 0.001;
  const std::span<const double> steps(kZoomSteps);
  if (up) {
    for (double step : steps)
      if (step > zoom + kNear) return step;
    return steps.back();
  }
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    if (*step < zoom - kNear) return *step;
  return steps.front();
}

}  // namespace tavelin::editor
