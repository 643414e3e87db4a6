#include "QtControls.h"

#include <qpa/qplatformbackingstore.h>
#include <signal.h>
#include <sys/types.h>

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QQuickWindow>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWindow>
#include <utility>

#include "preview/ConsoleStrip.h"
#include "preview/DeveloperTools.h"
#include "preview/ElementLink.h"
#include "preview/PageDialogBar.h"
#include "preview/PageFrame.h"
#include "preview/PreviewContextMenu.h"
#include "preview/PreviewPage.h"
#include "preview/PreviewScheme.h"

namespace tavelin::platform {

QColor screenColor(std::uint32_t color) {
  if ((color & 0x80000000u) == 0)
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  const QPalette palette = QApplication::palette();
  switch (color & 0xFFu) {
    case 3:  // inactive title bar: the highlight of the pane shown
      return palette.color(QPalette::Inactive, QPalette::Highlight).lighter(150);
    case 5:  // window background
      return palette.color(QPalette::Base);
    case 15:  // button face
      return palette.color(QPalette::Button);
    default:
      return palette.color(QPalette::Window);
  }
}

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
  setAutoFillBackground(true);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFocusPolicy(Qt::NoFocus);
}

QString CaptionLabel::caption() const { return QLabel::text(); }

void CaptionLabel::setCaption(const QString& caption) { QLabel::setText(caption); }

std::uint32_t CaptionLabel::backColor() const { return backColor_; }

void CaptionLabel::setBackColor(std::uint32_t color) {
  backColor_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, screenColor(color));
  setPalette(p);
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // The release that ends a double-click is not a click of its own.
  if (std::exchange(releaseEndsDoubleClick_, false)) return;
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
    clicked();
}

void CaptionLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  releaseEndsDoubleClick_ = true;
  if (event->button() == Qt::LeftButton && doubleClicked) doubleClicked();
}

void LineField::setText(const QString& text) {
  QLineEdit::setText(text);
  fitText();
  home(false);  // show the start of a text longer than the field
}

void LineField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  keepWithinParent();
  fitText();
}

void LineField::moveEvent(QMoveEvent* event) {
  QLineEdit::moveEvent(event);
  keepWithinParent();
}

void LineField::keepWithinParent() {
  // Only the toolbar holds a field; its height stays the same however large the window grows.
  if (placing_ || !qobject_cast<QToolBar*>(parentWidget())) return;
  const int room = parentWidget()->height();
  QRect place = geometry();
  if (place.bottom() < room || place.height() == 0) return;
  place.setHeight(std::min(place.height(), room));
  place.moveTop(std::max(0, std::min(place.top(), room - place.height())));
  placing_ = true;
  setGeometry(place);
  placing_ = false;
}

void LineField::fitText() {
  // The clock's text changes every tick but its length seldom does: measured again only then.
  if (size() == fittedSize_ && QLineEdit::text().size() == fittedLength_) return;
  fittedSize_ = size();
  fittedLength_ = QLineEdit::text().size();
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  constexpr int kTextMargin = 2;  // QLineEdit's own, either side of the text
  const int width = inside.width() - 2 * kTextMargin;
  const QFont normal = QApplication::font(this);
  QFont shown = normal;
  constexpr qreal kSmallest = 5;
  for (qreal points = normal.pointSizeF(); points >= kSmallest; points -= 0.5) {
    shown.setPointSizeF(points);
    const QFontMetrics metrics(shown);
    if (metrics.horizontalAdvance(QLineEdit::text()) <= width &&
        metrics.height() <= inside.height())
      break;
  }
  if (shown != font()) setFont(shown);
}

BrowserWidget::BrowserWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // A blank page until the first one arrives.
  setAutoFillBackground(true);
  QPalette blank = palette();
  blank.setColor(QPalette::Window, Qt::white);
  setPalette(blank);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  makeWindowForOpenGL();
}

// A page going away answers the scripts it still owed with nothing, from its destructor, when
// the view is gone already: the link, which would read the view, goes first.
BrowserWidget::~BrowserWidget() { delete link_; }

namespace {

// The engine's view draws into a Qt Quick widget, which asks the toolkit to compose the window
// through OpenGL wherever Qt Quick draws with OpenGL.
bool viewComposesThroughOpenGL() {
  return QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
}

}  // namespace

void BrowserWidget::makeWindowForOpenGL() {
  // When a widget that is composed through OpenGL joins a window whose native window was made for
  // raster drawing alone, the toolkit destroys the native window and makes it anew: on a desktop
  // the window blinks and can lose its place, size and focus. A native window made for OpenGL from
  // the start is kept. Its kind is fixed when it is made, at the window's first show, so it is set
  // now; the window still draws in raster, with no OpenGL context, until the view arrives
  // (useOpenGLForView), as the engine and OpenGL cost start-up time and memory.
  QWidget* top = window();
  if (top == this || top->testAttribute(Qt::WA_WState_Created) || !viewComposesThroughOpenGL())
    return;
  // Gives the window its QWindow now; the native window is still made at the first show.
  top->setAttribute(Qt::WA_NativeWindow);
  if (QWindow* native = top->windowHandle()) native->setSurfaceType(QSurface::OpenGLSurface);
}

void BrowserWidget::useOpenGLForView() {
  // The toolkit gives a window's backing store its OpenGL device only when it makes the native
  // window, so a window made for OpenGL that has drawn in raster so far has none. The view's
  // arrival switches the window to OpenGL composition at once, so the device must be there first.
  // (Qt's own backing store for windows that flush through OpenGL gets its device this way too,
  // at its first flush.)
  QWidget* top = window();
  const QWindow* native = top->windowHandle();
  QBackingStore* store = top->backingStore();
  if (!native || native->surfaceType() != QSurface::OpenGLSurface || !store || !store->handle() ||
      store->handle()->rhi() || !viewComposesThroughOpenGL())
    return;
  store->handle()->setRhiConfig(
      QPlatformBackingStoreRhiConfig(QPlatformBackingStoreRhiConfig::OpenGL));
}

QWebEngineView& BrowserWidget::view() {
  if (!view_) {
    useOpenGLForView();
    view_ = new QWebEngineView(this);
    view_->setObjectName(objectName());
    // The engine names its language by the locale's short form, "zh": pages are told the region.
    QWebEngineProfile::defaultProfile()->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh"));
    auto* page = new PreviewPage(QWebEngineProfile::defaultProfile(), view_);
    page->consoleMessage = [this](QWebEnginePage::JavaScriptConsoleMessageLevel level,
                                  const QString& message, int line, const QString& source) {
      addConsoleMessage(int(level), message, line, source);
    };
    dialogs_ = new PageDialogBar(this);
    dialogs_->setObjectName(objectName() + QStringLiteral("Dialog"));
    dialogs_->stopPage = [this] { endPageProcess(); };
    page->dialogs = dialogs_;
    page->mayLeave = [this](const QUrl& address) { return mayLeave_ && mayLeave_(address); };
    view_->setPage(page);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
      pageEnding_ = false;
      if (auto load = std::exchange(loadAfterPageEnds_, {})) load();
    });
    connect(view_, &QWebEngineView::loadStarted, this, [this] { loading_ = true; });
    connect(view_, &QWebEngineView::loadFinished, this, [this] {
      loading_ = false;
      loadAfterStop();
    });
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
      previewContextMenu(*view_)->popup(view_->mapToGlobal(at));
    });
    // Pages without a charset declaration are the editor's own UTF-8 files.
    view_->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->insertWidget(box->indexOf(&console()), dialogs_);
    frame_ = new PageFrame(this);
    frame_->setView(view_);
    frame_->setPageWidth(pageWidth_, zoom_);
    box->insertWidget(box->indexOf(console_), frame_);
    box->setAlignment(console_, {});
    // The engine makes the widget that takes the page's keys when it sets up a page, at the end
    // of the window's tab order, and may move it there again. Tab reaches it only through this
    // control, which stands in its place.
    connect(view_, &QWebEngineView::loadStarted, this, &BrowserWidget::keepPageOutOfTabOrder);
    connect(view_, &QWebEngineView::loadFinished, this, &BrowserWidget::keepPageOutOfTabOrder);
    keepPageOutOfTabOrder();
    link_ = new ElementLink(*view_);
    link_->setInspecting(inspecting_);
    link_->setLearnAhead(followCaret_);
    link_->picked = [this](const preview::PickedElement& element) {
      if (elementPicked_) elementPicked_(element);
    };
  }
  return *view_;
}

QWidget* BrowserWidget::pageWidget() const {
  QWidget* inner = view_;
  while (inner && inner->focusProxy() && isAncestorOf(inner->focusProxy()))
    inner = inner->focusProxy();
  return inner;
}

void BrowserWidget::keepPageOutOfTabOrder() {
  QWidget* page = pageWidget();
  if (page && page != view_ && (page->focusPolicy() & Qt::TabFocus))
    page->setFocusPolicy(Qt::ClickFocus);
}

void BrowserWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The control is the page's stop in the tab order; the page itself takes the keys.
  keepPageOutOfTabOrder();
  if (QWidget* page = pageWidget()) page->setFocus(event->reason());
}

bool BrowserWidget::focusNextPrevChild(bool next) {
  // Tab out of the page goes on from this control's place in the tab order.
  const auto takesTab = [this](QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window()) && w->isEnabled() &&
           w->window() == window() && !isAncestorOf(w) && !w->focusProxy();
  };
  QWidget* target = this;
  do target = next ? target->nextInFocusChain() : target->previousInFocusChain();
  while (target != this && !takesTab(target));
  if (target == this) return QWidget::focusNextPrevChild(next);
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void BrowserWidget::navigate(const QString& target) {
  QWebEngineView& shown = view();
  console_->clearMessages();
  const QFileInfo file(target);
  const QUrl url = !target.contains(QStringLiteral("://")) && (file.isAbsolute() || file.exists())
                       ? QUrl::fromLocalFile(file.absoluteFilePath())
                       : QUrl::fromUserInput(target);
  replacePage([&shown, url] { shown.load(url); });
}

void BrowserWidget::showPreview(std::shared_ptr<const preview::PreviewSite> site) {
  QWebEngineView& shown = view();
  console_->clearMessages();
  PreviewSchemeHandler::of(*shown.page()->profile()).serve(site);
  site_ = site;
  link_->setSite(site);
  replacePage([&shown, url = site->pageUrl()] {
    // A reload keeps the reader's place in the page; a new address starts at its top.
    if (shown.url() == url)
      shown.page()->triggerAction(QWebEnginePage::Reload);
    else
      shown.load(url);
  });
}

void BrowserWidget::replacePage(std::function<void()> load) {
  // A page waiting on its dialog may raise the next as soon as this one is answered, in a loop
  // that keeps its process busy for good, and the engine waits on that process before it shows
  // another page. Its process is ended, and the next page starts in a new one.
  const bool held = dialogs_->holdsPage();
  dialogs_->newPage();
  static_cast<PreviewPage*>(view_->page())->replacedByTheProgram();
  if (developerTools_) developerTools_->follow(view_->page());
  if (held) endPageProcess();
  // A page loaded before the engine has seen its process end goes to that process and is lost;
  // so after the user stopped a page too, as a Run right after Stop does.
  if (pageEnding_) {
    loadAfterPageEnds_ = std::move(load);
    return;
  }
  // A navigation still under way (a link to an address that has not answered yet) can end after
  // this load has started and take it down with it, leaving the page shown before. It is
  // stopped, and this load starts once it has ended, or after a moment if the engine never says.
  if (loading_) {
    loadAfterStop_ = std::move(load);
    view_->stop();
    QTimer::singleShot(500, this, &BrowserWidget::loadAfterStop);
    return;
  }
  load();
}

void BrowserWidget::loadAfterStop() {
  if (auto load = std::exchange(loadAfterStop_, {})) load();
}

void BrowserWidget::endPageProcess() {
  const qint64 process = view_->page()->renderProcessPid();
  if (process > 0 && ::kill(pid_t(process), SIGKILL) == 0) pageEnding_ = true;
}

void BrowserWidget::stop() {
  if (view_ && loading_) view_->stop();
}

void BrowserWidget::showDeveloperTools() {
  if (!developerTools_)
    developerTools_ = new DeveloperTools(this, objectName() + QStringLiteral("DevTools"));
  developerTools_->inspect(view().page());
}

void BrowserWidget::setPageWidth(int cssPixels, double zoom) {
  pageWidth_ = cssPixels;
  zoom_ = zoom;
  if (frame_) frame_->setPageWidth(cssPixels, zoom);
}

void BrowserWidget::onSourceClick(std::function<void(preview::SourceLine)> handler) {
  sourceClicked_ = std::move(handler);
}

ConsoleStrip& BrowserWidget::console() {
  if (!console_) {
    // The checks' rows come before any page does: the strip is there without the engine, at the
    // bottom of the blank area.
    console_ = new ConsoleStrip(this);
    console_->setObjectName(objectName() + QStringLiteral("Console"));
    console_->sourceClicked = [this](preview::SourceLine origin) {
      if (sourceClicked_) sourceClicked_(origin);
    };
    layout()->addWidget(console_);
    layout()->setAlignment(console_, Qt::AlignBottom);
  }
  return *console_;
}

void BrowserWidget::showCheck(preview::Source pane, const language::Problems& problems,
                              const QString& note) {
  console().showCheck(pane, problems, note);
}

void BrowserWidget::onLeavePage(std::function<bool(const QUrl&)> mayLeave) {
  mayLeave_ = std::move(mayLeave);
}

void BrowserWidget::outline(const preview::OutlineRequest& request) {
  // Nothing to outline before there is a page; the engine is not started for it.
  if (link_) link_->outline(request);
}

void BrowserWidget::setInspecting(bool on) {
  inspecting_ = on;
  if (link_) link_->setInspecting(on);
}

void BrowserWidget::setFollowCaret(bool on) {
  followCaret_ = on;
  if (link_) link_->setLearnAhead(on);
}

void BrowserWidget::onElementPick(std::function<void(const preview::PickedElement&)> handler) {
  elementPicked_ = std::move(handler);
}

void BrowserWidget::addConsoleMessage(int level, const QString& message, int line,
                                      const QString& source) {
  if (ConsoleStrip::fromTheEngineItself(source, message)) return;
  const QUrl url(source);
  const preview::SourceLine origin =
      site_ ? site_->origin(url, line) : preview::SourceLine{preview::Source::None, line};
  const QString where = url.fileName().isEmpty() ? url.toDisplayString() : url.fileName();
  const auto strip = level == QWebEnginePage::ErrorMessageLevel     ? ConsoleStrip::Error
                     : level == QWebEnginePage::WarningMessageLevel ? ConsoleStrip::Warning
                                                                    : ConsoleStrip::Info;
  console_->add(strip, message, origin, where);
}

void ClientArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resized) resized();
}

void MainForm::closeEvent(QCloseEvent* event) {
  std::int16_t cancel = 0;
  if (queryUnload) queryUnload(cancel, 0);
  if (cancel != 0)
    event->ignore();
  else
    event->accept();
}

}  // namespace tavelin::platform
