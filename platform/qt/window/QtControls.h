#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>
#include <QWebEngineView>
#include <functional>

#include "Controls.h"
#include "formats/FileName.h"

namespace tavelin::platform {

class ConsoleStrip;
class DeveloperTools;
class PageDialogBar;
class PageFrame;
class ElementLink;

// The screen colour of a 32-bit colour value: 0x00BBGGRR, or 0x80000000 + n for system colour n,
// taken from the application's palette.
QColor screenColor(std::uint32_t color);

// A caption label that reports clicks and double-clicks. A double-click arrives after the click of
// its first press, as users of the platform expect.
class CaptionLabel : public QLabel, public Label {
  Q_OBJECT
 public:
  explicit CaptionLabel(QWidget* parent);
  QString caption() const override;
  void setCaption(const QString& caption) override;
  std::uint32_t backColor() const override;
  void setBackColor(std::uint32_t color) override;

  std::function<void()> clicked;
  std::function<void()> doubleClicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::uint32_t backColor_ = 0;
  bool releaseEndsDoubleClick_ = false;
};

class MenuAction : public MenuItem {
 public:
  explicit MenuAction(QAction& action) : action_(action) {}
  bool checked() const override { return action_.isChecked(); }
  void setChecked(bool on) override { action_.setChecked(on); }

 private:
  QAction& action_;
};

class ToolbarControl : public Toolbar {
 public:
  explicit ToolbarControl(QToolBar& toolbar) : toolbar_(toolbar) {}
  bool visible() const override { return !toolbar_.isHidden(); }
  void setVisible(bool on) override { toolbar_.setVisible(on); }

 private:
  QToolBar& toolbar_;
};

// A one-line field. Its text is shown whole at every size the layout gives it: the font shrinks
// below the window's where the field is too small for it. A field on the toolbar stays within the
// toolbar's height, which does not grow with the window.
class LineField : public QLineEdit, public TextField {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  QString text() const override { return QLineEdit::text(); }
  void setText(const QString& text) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void keepWithinParent();
  void fitText();

  bool placing_ = false;
  QSize fittedSize_;
  qsizetype fittedLength_ = -1;
};

// The browser view. The web engine is large to start and to keep, and the view is blank until its
// first page, so the engine's view is made at the first navigation; it takes the control's name
// and fills the control, above the page's console strip.
class BrowserWidget : public QWidget, public BrowserView {
  Q_OBJECT
 public:
  explicit BrowserWidget(QWidget* parent);
  ~BrowserWidget() override;
  void navigate(const QString& target) override;
  void showPreview(std::shared_ptr<const preview::PreviewSite> site) override;
  void onSourceClick(std::function<void(preview::SourceLine)> handler) override;
  void showCheck(preview::Source pane, const language::Problems& problems,
                 const QString& note) override;
  void onLeavePage(std::function<bool(const QUrl& address)> mayLeave) override;
  void stop() override;
  void showDeveloperTools() override;
  void setPageWidth(int cssPixels, double zoom) override;
  void outline(const preview::OutlineRequest& request) override;
  void setInspecting(bool on) override;
  void onElementPick(std::function<void(const preview::PickedElement&)> handler) override;
  void setFollowCaret(bool on) override;
  // The link between the page's elements and the panes; made with the view.
  ElementLink* elementLink() const { return link_; }

  // The engine's view, made now if it was not yet.
  QWebEngineView& view();
  bool hasView() const { return view_ != nullptr; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // The main window's native window is made once: made for OpenGL before it is first shown, it
  // draws in raster until the view arrives and then composes the view through OpenGL.
  void makeWindowForOpenGL();
  void useOpenGLForView();
  // The engine's widget that takes the page's keys, once there is one.
  QWidget* pageWidget() const;
  void keepPageOutOfTabOrder();
  // The console strip, made with the first check's rows or the view, whichever comes first.
  ConsoleStrip& console();
  void addConsoleMessage(int level, const QString& message, int line, const QString& source);
  // Loads the next page in place of the one shown, whatever that one is doing.
  void replacePage(std::function<void()> load);
  // The load that waits for a navigation under way to stop, if any, now.
  void loadAfterStop();
  // Ends the process of the page shown, if there is one.
  void endPageProcess();
  // Ended by us, and the engine has not yet seen it end.
  bool pageEnding_ = false;

  QWebEngineView* view_ = nullptr;
  bool loading_ = false;
  ConsoleStrip* console_ = nullptr;
  std::shared_ptr<const preview::PreviewSite> site_;
  std::function<void(preview::SourceLine)> sourceClicked_;
  PageDialogBar* dialogs_ = nullptr;
  std::function<void()> loadAfterPageEnds_;
  std::function<void()> loadAfterStop_;
  std::function<bool(const QUrl&)> mayLeave_;
  PageFrame* frame_ = nullptr;
  int pageWidth_ = 0;
  double zoom_ = 1;
  DeveloperTools* developerTools_ = nullptr;
  ElementLink* link_ = nullptr;
  bool inspecting_ = false, followCaret_ = false;
  std::function<void(const preview::PickedElement&)> elementPicked_;
};

// The client area: the central widget that holds every control, reporting its resizes.
class ClientArea : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  std::function<void()> resized;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class MainForm : public QMainWindow, public FormWindow {
  Q_OBJECT
 public:
  using QMainWindow::QMainWindow;
  QString caption() const override { return caption_.isNull() ? windowTitle() : caption_; }
  // A file's name in the caption keeps its bytes; the title shows what is not text as U+FFFD.
  void setCaption(const QString& caption) override {
    caption_ = caption;
    setWindowTitle(formats::shownName(caption));
  }
  void unload() override { close(); }

  std::function<void(std::int16_t& cancel, int unloadMode)> queryUnload;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QString caption_;  // null until set: the title the window was built with
};

}  // namespace tavelin::platform
