#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "language/Problem.h"
#include "preview/PreviewSite.h"

namespace tavelin::platform {

// The window's simple controls as the editor sees them. Colours are 32-bit colour values:
// 0x00BBGGRR, or 0x80000000 + n for system colour n.

class Label {
 public:
  virtual ~Label() = default;
  virtual QString caption() const = 0;
  virtual void setCaption(const QString& caption) = 0;
  virtual std::uint32_t backColor() const = 0;
  virtual void setBackColor(std::uint32_t color) = 0;
};

class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual bool checked() const = 0;
  virtual void setChecked(bool on) = 0;
  // The entries of an item that opens a list the program fills at run time (MenuRow::entries):
  // shown in order, the item disabled while there are none. Other items have no entries, and
  // setting them is a programming error.
  virtual void setEntries(const QStringList& entries) {
    (void)entries;
    throw std::logic_error("the menu item lists no entries");
  }
};

class Toolbar {
 public:
  virtual ~Toolbar() = default;
  virtual bool visible() const = 0;
  virtual void setVisible(bool on) = 0;
};

class TextField {
 public:
  virtual ~TextField() = default;
  virtual QString text() const = 0;
  virtual void setText(const QString& text) = 0;
};

// A timer raises its event every interval while enabled; enabling it starts a fresh interval.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual bool enabled() const = 0;
  virtual void setEnabled(bool on) = 0;
};

class BrowserView {
 public:
  virtual ~BrowserView() = default;
  // A file path goes to its file; anything else is taken as a web address. Does not wait for the
  // page.
  virtual void navigate(const QString& target) = 0;
  // Shows a page the program made, served from memory and the page's folder; showing the same
  // page again keeps its scroll position. Either way the console starts empty. Does not wait for
  // the page.
  virtual void showPreview(std::shared_ptr<const preview::PreviewSite> site) = 0;
  // Stops a page still loading; a page already shown stays as it is.
  virtual void stop() = 0;
  // Lists what a check of a pane found in the console, in place of that pane's earlier rows; the
  // rows stay from Run to Run. A note with no problems says why the pane is not checked.
  virtual void showCheck(preview::Source pane, const language::Problems& problems,
                         const QString& note) = 0;
  // A click on a console message that came from a line of a pane.
  virtual void onSourceClick(std::function<void(preview::SourceLine)> handler) = 0;
  // The page would leave itself for another address, or have the desktop open one (a link, a
  // new window, a script): the handler answers whether it may. The program's own navigation
  // and the page's own files are never asked about.
  virtual void onLeavePage(std::function<bool(const QUrl& address)> mayLeave) = 0;
  // The engine's own inspector for the page shown, in a window of its own; it goes on inspecting
  // the preview from page to page.
  virtual void showDeveloperTools() = 0;
  // Lays the page out `cssPixels` wide (0: as wide as the view), scaled down to fit the view when
  // wider, at `zoom` (1 is 100%).
  virtual void setPageWidth(int cssPixels, double zoom) = 0;
  // Outlines over the page shown what the request names; an empty request takes it away.
  virtual void outline(const preview::OutlineRequest& request) = 0;
  // Inspect mode: a click in the preview picks the element under the mouse (Ctrl+click always
  // does) and the handler is told which.
  virtual void setInspecting(bool on) = 0;
  // The caret's element is outlined as it moves: each page of the site gets ready for that as
  // soon as it has loaded.
  virtual void setFollowCaret(bool on) = 0;
  virtual void onElementPick(std::function<void(const preview::PickedElement&)> handler) = 0;
};

class FormWindow {
 public:
  virtual ~FormWindow() = default;
  virtual QString caption() const = 0;
  virtual void setCaption(const QString& caption) = 0;
  // Asks the window to unload; its unload query may keep it open.
  virtual void unload() = 0;
};

}  // namespace tavelin::platform
