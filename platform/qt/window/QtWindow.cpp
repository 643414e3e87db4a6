/*
 * Builds a Qt main window from a static WindowDescription and serves its parts by name. The
 * constructor converts pictures to images, then creates menus, controls and the toolbar, scopes
 * shortcuts, sets stacking and tab order, and finally wraps every row in a layout form; each later
 * step looks up what the earlier ones put into the name-keyed maps. Qt signals call fire or
 * fireEntry with a name. These run whatever handler on, onEntryClick or onButtonClick stored for
 * that name, and they log any exception instead of letting it reach the event loop.
 */
#include "QtWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

#include "platform/qt/Twips.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

// Converts by plain division, so a fraction of a pixel is dropped, unlike the rounding toPixels
// uses when the layout moves controls.
int pixels(int twips) { return twips / kTwipsPerPixel; }

// A null pointer yields an empty QString.
QString text(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

QRect geometryOf(const ControlRow& row) {
  return QRect(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));
}

std::string keyOf(std::string_view name) { return std::string(name); }

}  // namespace

// Each row is a string of palette symbols, one per pixel. A row shorter than the width ends at its
// terminating NUL, and missing rows stay blank. A symbol not in the palette, or mapped to
// kTransparent, leaves its pixel transparent; every other symbol gets full alpha over its RGB
// value.
QImage pictureImage(const Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < picture.height && y < int(picture.rows.size()); ++y) {
    const char* row = picture.rows[size_t(y)];
    for (int x = 0; x < picture.width && row[x] != '\0'; ++x) {
      const auto entry = std::find_if(picture.palette.begin(), picture.palette.end(),
                                      [&](const PaletteEntry& e) { return e.symbol == row[x]; });
      if (entry == picture.palette.end() || entry->rgb == kTransparent) continue;
      image.setPixel(x, y, 0xFF000000u | entry->rgb);
    }
  }
  return image;
}

namespace {

// Gives the bounding box of every pixel with non-zero alpha; an all-transparent image gives an
// empty rectangle.
QRect drawnArea(const QImage& image) {
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) area |= QRect(x, y, 1, 1);
  return area;
}

}  // namespace

// Makes one image-list cell of exactly width by height pixels. First, pixels whose RGB equals
// maskRgb become fully transparent. Then an oversized picture is cropped around its drawn area
// when that area fits, and anything still the wrong size is scaled and centred.
QPixmap imageListCell(const Picture& picture, int width, int height, std::uint32_t maskRgb) {
  QImage image = pictureImage(picture);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) == maskRgb) image.setPixel(x, y, 0);
  // A picture a little larger than the cell often has a blank margin: dropping it keeps the
  // picture's one-pixel lines sharp, where scaling would blur them.
  if (image.width() > width || image.height() > height) {
    const QRect drawn = drawnArea(image);
    if (drawn.width() <= width && drawn.height() <= height) {
      // The kept window is centred on the drawn area and clamped inside the image. Example: an 18
      // by 18 picture for a 16 by 16 cell, drawn over x 1 to 14. QRect's centre is 7, and 7 minus
      // 8 clamps to 0, so columns 0 to 15 are kept and still hold 1 to 14.
      const QRect kept(std::clamp(drawn.center().x() - width / 2, 0, image.width() - width),
                       std::clamp(drawn.center().y() - height / 2, 0, image.height() - height),
                       std::min(width, image.width()), std::min(height, image.height()));
      // The crop is applied only when no drawn pixel would be cut off.
      if (kept.contains(drawn)) image = image.copy(kept);
    }
  }
  if (image.width() != width || image.height() != height) {
    // The aspect ratio is kept, so a 32 by 24 picture in a 16 by 16 cell becomes 16 by 12 and is
    // painted at y 2 on a transparent cell.
    const QImage scaled =
        image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage cell(width, height, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    painter.drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
    painter.end();
    image = cell;
  }
  return QPixmap::fromImage(image);
}

// A menu item whose check mark is the program's state: choosing the item runs its handler and
// nothing else, so the handler decides what the mark becomes.
struct QtWindow::MenuBinding : MenuItem {
  QAction* action = nullptr;
  // This is the program's notion of the mark, restored after Qt toggles the action on a click.
  bool checked_ = false;
  QMenu* entries = nullptr;  // the submenu of an item of entries
  std::function<void(int)> chosen;
  bool checked() const override { return checked_; }
  void setChecked(bool on) override {
    checked_ = on;
    // Signals are blocked while the mark changes, so setting it from code emits no toggled signal
    // to listeners.
    QSignalBlocker quiet(action);
    action->setChecked(on);
  }
  void setEntries(const QStringList& texts) override {
    if (!entries) MenuItem::setEntries(texts);
    // Choosing an entry may set the entries anew while that entry is still being triggered: the
    // old ones go once it has returned.
    for (QAction* old : entries->actions()) {
      entries->removeAction(old);
      old->deleteLater();
    }
    for (int i = 0; i < texts.size(); ++i) {
      // Entries are often file names: an ampersand in one is text, not a mnemonic.
      QString shown = texts[i];
      shown.replace(u'&', u"&&"_s);
      // The first nine entries get the digits 1 to 9 as mnemonics: a third entry a.txt is shown as
      // &3 a.txt.
      if (i < 9) shown = u"&%1 %2"_s.arg(i + 1).arg(shown);
      QAction* entry = entries->addAction(shown);
      // The data keeps the text as given, without the escaped ampersands or the number.
      entry->setData(texts[i]);
      // The submenu is the connection's context, and the call goes through the binding's chosen
      // with the entry's position, not its text.
      QObject::connect(entry, &QAction::triggered, entries, [this, i] { chosen(i); });
    }
    // An empty list greys the item out, which is how buildMenus leaves every item of entries at
    // first.
    action->setEnabled(!texts.isEmpty());
  }
};

// A timer's enabled state is the QTimer's activity itself. enabledAtShow holds the row's initial
// setting, which only show applies when it starts the timers.
struct QtWindow::TimerBinding : Timer {
  QTimer* timer = nullptr;
  bool enabledAtShow = true;
  bool enabled() const override { return timer->isActive(); }
  void setEnabled(bool on) override {
    if (on)
      timer->start();
    else
      timer->stop();
  }
};

// Order matters here. The image list must exist before buildToolbar looks up icons. Menu actions
// and widgets must both exist before scopeShortcuts joins them. The layout form comes last because
// it needs every widget and the docked toolbar.
QtWindow::QtWindow(const WindowDescription& description)
    : description_(description), form_(new MainForm), client_(new ClientArea(form_)) {
  form_->setObjectName(text(description.name));
  // The form is not deleted on close; the destructor deletes it, and with it every widget, timer
  // and dialog parented to it.
  form_->setAttribute(Qt::WA_DeleteOnClose, false);
  form_->setWindowTitle(text(description.caption));
  QIcon icon;
  for (const Picture* picture : description.icons)
    icon.addPixmap(QPixmap::fromImage(pictureImage(*picture)));
  form_->setWindowIcon(icon);
  client_->setObjectName(u"clientArea"_s);
  form_->setCentralWidget(client_);
  for (const Picture& picture : description.imageList)
    imageList_.push_back(imageListCell(picture, description.imageWidth, description.imageHeight,
                                       description.imageMaskColor));
  buildMenus();
  buildControls();
  scopeShortcuts();
  applyStackingAndTabOrder();
  buildLayoutForm();
  // On each client resize the toolbar is redocked first, so the program's resize handler already
  // sees it at the new width.
  client_->resized = [this] {
    dockToolbar();
    if (resizeHandler_) resizeHandler_();
  };
  // The description gives the client size; the menu bar sits above the central widget, so its
  // height is added to the form's.
  form_->resize(pixels(description.clientWidth),
                pixels(description.clientHeight) + form_->menuBar()->sizeHint().height());
}

QtWindow::~QtWindow() { delete form_; }

// Families are tried in order: the named one first, then each fallback.
QFont paneFontOf(const PaneFont& description) {
  QFont font;
  QStringList families{text(description.family)};
  for (const char* fallback : description.fallbacks) families << text(fallback);
  font.setFamilies(families);
  font.setPointSize(description.points);
  font.setWeight(QFont::Normal);
  return font;
}

// Rows are built in order, each inside the client area or inside its container. The container must
// be an earlier row already in clickables_, or the build stops with logic_error. Every built
// widget is recorded in clickables_ by name, and also in the map for its kind.
void QtWindow::buildControls() {
  const QFont paneFont = paneFontOf(description_.paneFont);

  for (const ControlRow& row : description_.controls) {
    const std::string name = row.name;
    QWidget* parent = client_;
    if (row.container) {
      auto it = clickables_.find(std::string_view(row.container));
      if (it == clickables_.end())
        throw std::logic_error("container " + std::string(row.container) + " comes after " + name);
      parent = it->second;
    }
    QWidget* widget = nullptr;
    switch (row.kind) {
      case ControlKind::CommandButton: {
        auto* button = new QPushButton(text(row.caption), parent);
        // The name is captured by value because this local copy ends with the iteration.
        QObject::connect(button, &QPushButton::clicked, button,
                         [this, name] { fire(name, Event::Click); });
        widget = button;
        break;
      }
      case ControlKind::WebBrowser: {
        auto* browser = new BrowserWidget(parent);
        browsers_[name] = browser;
        widget = browser;
        break;
      }
      case ControlKind::Timer: {
        // A timer is not a widget. It belongs to form_, gets a binding and skips the widget steps
        // below, so it never enters clickables_.
        auto* timer = new QTimer(form_);
        timer->setObjectName(text(row.name));
        timer->setInterval(row.interval);
        QObject::connect(timer, &QTimer::timeout, timer,
                         [this, name] { fire(name, Event::Timer); });
        auto binding = std::make_unique<TimerBinding>();
        binding->timer = timer;
        binding->enabledAtShow = row.enabled;
        timerBindings_[name] = std::move(binding);
        continue;
      }
      case ControlKind::ImageList:
      case ControlKind::CommonDialog:
        continue;  // components without a window
      case ControlKind::Toolbar: {
        auto* toolbar = new QToolBar(parent);
        buildToolbar(*toolbar, row);
        widget = toolbar;
        break;
      }
      case ControlKind::TextBox: {
        auto* field = new LineField(parent);
        field->setText(text(row.caption));
        field->setReadOnly(row.locked);
        textFields_[name] = field;
        widget = field;
        break;
      }
      case ControlKind::RichTextBox: {
        auto* pane = new RichTextEdit(parent);
        pane->setPaneFont(paneFont);
        pane->setSyntax(row.syntax);
        // Each scroll bar appears as needed only when the row asks for that direction or for both;
        // otherwise it stays off.
        pane->setHorizontalScrollBarPolicy(row.scrollBars == ScrollBars::Both ||
                                                   row.scrollBars == ScrollBars::Horizontal
                                               ? Qt::ScrollBarAsNeeded
                                               : Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(row.scrollBars == ScrollBars::Both ||
                                                 row.scrollBars == ScrollBars::Vertical
                                             ? Qt::ScrollBarAsNeeded
                                             : Qt::ScrollBarAlwaysOff);
        // kDefaultColor leaves the style's base colour in place.
        if (row.backColor != kDefaultColor) {
          QPalette p = pane->palette();
          p.setColor(QPalette::Base, screenColor(row.backColor));
          pane->setPalette(p);
        }
        pane->onChange([this, name] { fire(name, Event::Change); });
        panes_[name] = pane;
        widget = pane;
        break;
      }
      case ControlKind::Label: {
        auto* label = new CaptionLabel(parent);
        label->setCaption(text(row.caption));
        if (row.backColor != kDefaultColor) label->setBackColor(row.backColor);
        if (row.toolTip) label->setToolTip(text(row.toolTip));
        if (row.cursor)
          label->setCursor(QCursor(QPixmap::fromImage(pictureImage(*row.cursor)),
                                   row.cursor->hotSpotX, row.cursor->hotSpotY));
        label->clicked = [this, name] { fire(name, Event::Click); };
        label->doubleClicked = [this, name] { fire(name, Event::DblClick); };
        labels_[name] = label;
        widget = label;
        break;
      }
    }
    widget->setObjectName(text(row.name));
    // A toolbar's geometry is not taken from its row; a docked toolbar is placed by dockToolbar.
    if (row.kind != ControlKind::Toolbar) widget->setGeometry(geometryOf(row));
    clickables_[name] = widget;
  }
}

// Grouped buttons are checkable members of one exclusive group, so checking one clears the others.
void QtWindow::buildToolbar(QToolBar& toolbar, const ControlRow& row) {
  const std::string name = row.name;
  toolbar.setMovable(false);
  toolbar.setFloatable(false);
  toolbar.setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolbar.setIconSize(QSize(description_.imageWidth, description_.imageHeight));
  toolbar.setFocusPolicy(Qt::NoFocus);
  // Outside a main window's dock area the toolbar paints no background of its own, so whatever
  // lies behind it would show through: at a small size, the row of labels.
  toolbar.setAutoFillBackground(true);
  auto* group = new QActionGroup(&toolbar);
  group->setExclusive(true);
  for (const ToolbarButtonRow& button : description_.toolbarButtons) {
    if (button.style == ButtonStyle::Separator) {
      toolbar.addSeparator();
      continue;
    }
    QAction* action = toolbar.addAction(QString());
    action->setData(text(button.key));
    action->setToolTip(text(button.toolTip));
    // Image numbers start at 1, so image 3 uses imageList_[2]. A 0, or a number past the end of
    // the list, gives no icon.
    if (button.image > 0 && size_t(button.image) <= imageList_.size())
      action->setIcon(QIcon(imageList_[size_t(button.image - 1)]));
    if (button.style == ButtonStyle::Grouped) {
      action->setCheckable(true);
      group->addAction(action);
    }
    // The fixed size goes on the tool button Qt made for the action, when there is one.
    if (QWidget* buttonWidget = toolbar.widgetForAction(action))
      buttonWidget->setFixedSize(description_.toolbarButtonWidth, description_.toolbarButtonHeight);
  }
  // The handler is looked up at each click, so onButtonClick may register it after the toolbar is
  // built; it receives the button's key, not its position.
  QObject::connect(&toolbar, &QToolBar::actionTriggered, &toolbar, [this, name](QAction* action) {
    const auto it = buttonHandlers_.find(name);
    if (it != buttonHandlers_.end() && it->second) it->second(action->data().toString());
  });
  toolbarBindings_.push_back(std::make_unique<ToolbarControl>(toolbar));
  toolbars_[name] = toolbarBindings_.back().get();
  // A toolbar with no container becomes the docked one, with its height taken from the row; if
  // several qualify, the last one wins.
  if (!row.container) {
    dockedToolbar_ = &toolbar;
    dockedToolbarHeight_ = pixels(row.height);
  }
}

// Each control row becomes one layout control in description order, followed by every menu row.
// Rows with no widget, and all menu rows, can only report their names.
void QtWindow::buildLayoutForm() {
  layoutForm_ = std::make_unique<QtLayoutForm>(description_.name, *client_);
  for (const ControlRow& row : description_.controls) {
    const auto it = clickables_.find(std::string_view(row.name));
    if (it == clickables_.end())
      layoutForm_->add(std::make_unique<NamedOnlyControl>(row.name));
    else if (it->second == dockedToolbar_)
      layoutForm_->add(
          std::make_unique<DockedToolbarControl>(row.name, *it->second, [this] { dockToolbar(); }));
    else
      layoutForm_->add(std::make_unique<WidgetControl>(row.name, *it->second));
  }
  for (const MenuRow& row : description_.menus)
    layoutForm_->add(std::make_unique<NamedOnlyControl>(row.name));
}

void QtWindow::dockToolbar() {
  // Spans the whole client width at the top and keeps the row's height.
  if (dockedToolbar_) dockedToolbar_->setGeometry(0, 0, client_->width(), dockedToolbarHeight_);
}

// A top-level row that some row names as its parent becomes a drop-down menu; any other top-level
// row is an action directly on the bar. Only drop-down menus enter the local map, so a child's
// parent must be such a row listed before it, or at throws. Drop-down menus get no binding, so on
// cannot reach them as menu items.
void QtWindow::buildMenus() {
  std::map<std::string, QMenu*, std::less<>> menus;
  QMenuBar* bar = form_->menuBar();
  for (const MenuRow& row : description_.menus) {
    const std::string name = row.name;
    const bool opensMenu =
        std::any_of(description_.menus.begin(), description_.menus.end(),
                    [&](const MenuRow& other) { return other.parent && name == other.parent; });
    if (!row.parent && opensMenu) {
      QMenu* menu = bar->addMenu(text(row.caption));
      menu->setObjectName(text(row.name));
      menu->menuAction()->setObjectName(text(row.name));
      menus[name] = menu;
      continue;
    }
    QAction* action = nullptr;
    QMenu* entries = nullptr;
    if (!row.parent) {
      action = bar->addAction(text(row.caption));
    } else if (row.entries) {
      entries = menus.at(row.parent)->addMenu(text(row.caption));
      entries->setObjectName(text(row.name));
      action = entries->menuAction();
    } else {
      QMenu* menu = menus.at(row.parent);
      // A caption of - makes a separator.
      action = std::string_view(row.caption) == "-" ? menu->addSeparator()
                                                    : menu->addAction(text(row.caption));
    }
    action->setObjectName(text(row.name));
    if (row.shortcut) action->setShortcut(QKeySequence(text(row.shortcut)));
    auto binding = std::make_unique<MenuBinding>();
    binding->action = action;
    if (entries) {
      binding->entries = entries;
      binding->chosen = [this, name](int index) { fireEntry(name, index); };
      // Starts with no entries, which disables the item until the program fills it.
      binding->setEntries({});
    }
    if (row.check != Check::None) {
      action->setCheckable(true);
      binding->setChecked(row.check == Check::On);
    }
    MenuBinding* raw = binding.get();
    // Qt has already flipped a checkable action's mark when triggered arrives. Restoring checked_
    // undoes that, and the click handler then sets the mark itself if it should change.
    QObject::connect(action, &QAction::triggered, action, [this, raw, name] {
      raw->setChecked(raw->checked_);
      fire(name, Event::Click);
    });
    menuItems_[name] = raw;
    menuBindings_.push_back(std::move(binding));
  }
}

// Each scope name must be a built widget, or at throws. The action is added to every scope widget,
// and its shortcut then works only while focus is inside one of them.
void QtWindow::scopeShortcuts() {
  for (const MenuRow& row : description_.menus) {
    if (!row.shortcutScope) continue;
    auto* action = form_->findChild<QAction*>(text(row.name));
    // The action still runs from its menu; its keys count only within the controls.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    for (const QString& scope : text(row.shortcutScope).split(u' ', Qt::SkipEmptyParts))
      clickables_.at(scope.toStdString())->addAction(action);
  }
}

void QtWindow::applyStackingAndTabOrder() {
  // The first row lies in front: raise from the last row to the first.
  for (auto row = description_.controls.rbegin(); row != description_.controls.rend(); ++row) {
    const auto it = clickables_.find(std::string_view(row->name));
    if (it != clickables_.end()) it->second->raise();
  }
  applyTabOrder();
}

void QtWindow::applyTabOrder() {
  // A view that hands its focus to an inner widget takes part through that widget.
  const auto focusTarget = [](QWidget* w) { return w->focusProxy() ? w->focusProxy() : w; };
  // Only built widgets with a tabIndex of zero or more whose focus target accepts Tab take part.
  std::vector<const ControlRow*> ordered;
  for (const ControlRow& row : description_.controls) {
    const auto it = clickables_.find(std::string_view(row.name));
    if (it != clickables_.end() && row.tabIndex >= 0 &&
        focusTarget(it->second)->focusPolicy() & Qt::TabFocus)
      ordered.push_back(&row);
  }
  // The sort is stable, so equal indices keep row order. Example: indices 2, 0, 1 on rows A, B, C
  // give B, C, A, which are then chained pairwise.
  std::stable_sort(ordered.begin(), ordered.end(), [](const ControlRow* a, const ControlRow* b) {
    return a->tabIndex < b->tabIndex;
  });
  for (size_t i = 1; i < ordered.size(); ++i)
    QWidget::setTabOrder(focusTarget(clickables_.at(ordered[i - 1]->name)),
                         focusTarget(clickables_.at(ordered[i]->name)));
}

// Shared lookup for the maps of each kind: a name not built as that kind throws logic_error naming
// the kind.
template <class T>
T& QtWindow::find(std::map<std::string, T*, std::less<>>& map, std::string_view name,
                  const char* kind) {
  const auto it = map.find(name);
  if (it == map.end())
    throw std::logic_error("the window has no " + std::string(kind) + " " + keyOf(name));
  return *it->second;
}

RichTextPane& QtWindow::pane(std::string_view name) { return find(panes_, name, "pane"); }
Label& QtWindow::label(std::string_view name) { return find(labels_, name, "label"); }
MenuItem& QtWindow::menuItem(std::string_view name) { return find(menuItems_, name, "menu item"); }
Toolbar& QtWindow::toolbar(std::string_view name) { return find(toolbars_, name, "toolbar"); }
TextField& QtWindow::textField(std::string_view name) {
  return find(textFields_, name, "text field");
}
BrowserView& QtWindow::browser(std::string_view name) {
  return find(browsers_, name, "browser view");
}
// Uses the same map as browser, so one widget serves both interfaces.
BrowserWidget& QtWindow::browserWidget(std::string_view name) {
  return find(browsers_, name, "browser view");
}
QTimer* QtWindow::qtTimer(std::string_view name) { return timerBinding(name).timer; }
Timer& QtWindow::timer(std::string_view name) { return timerBinding(name); }
QtWindow::TimerBinding& QtWindow::timerBinding(std::string_view name) {
  const auto it = timerBindings_.find(name);
  if (it == timerBindings_.end()) throw std::logic_error("the window has no timer " + keyOf(name));
  return *it->second;
}

// Created on first use as a child of the form. Its resolver maps an abstract pane back to this
// window's edit by comparing addresses, and throws for a pane from elsewhere.
FindReplace& QtWindow::findReplace() {
  if (!findReplace_) {
    findReplace_ = new FindReplaceDialog(form_, [this](RichTextPane& pane) -> RichTextEdit* {
      for (const auto& [name, edit] : panes_)
        if (static_cast<RichTextPane*>(edit) == &pane) return edit;
      throw std::logic_error("the pane is not one of this window's");
    });
  }
  return *findReplace_;
}

// A handler may be set for any widget, menu item or timer. There is one per name and event, and a
// later call replaces the earlier one.
void QtWindow::on(std::string_view control, Event event, std::function<void()> handler) {
  const bool known =
      clickables_.count(control) || menuItems_.count(control) || timerBindings_.count(control);
  if (!known) throw std::logic_error("the window has no control " + keyOf(control));
  handlers_[{keyOf(control), event}] = std::move(handler);
}

void QtWindow::onButtonClick(std::string_view toolbar,
                             std::function<void(const QString& key)> handler) {
  // Called only to throw for an unknown toolbar before anything is stored.
  find(toolbars_, toolbar, "toolbar");
  buttonHandlers_[keyOf(toolbar)] = std::move(handler);
}

void QtWindow::onEntryClick(std::string_view menuItem, std::function<void(int index)> handler) {
  find(menuItems_, menuItem, "menu item");
  entryHandlers_[keyOf(menuItem)] = std::move(handler);
}

void QtWindow::fireEntry(const std::string& menuItem, int index) {
  const auto it = entryHandlers_.find(menuItem);
  // With no handler, or an empty one, the choice is ignored; exceptions are logged as in fire.
  if (it == entryHandlers_.end() || !it->second) return;
  try {
    it->second(index);
  } catch (const std::exception& e) {
    qCritical("unhandled failure in %s: %s", menuItem.c_str(), e.what());
  }
}

void QtWindow::onQueryUnload(std::function<void(std::int16_t& cancel, int unloadMode)> handler) {
  form_->queryUnload = std::move(handler);
}

void QtWindow::onResize(std::function<void()> handler) { resizeHandler_ = std::move(handler); }

void QtWindow::fire(const std::string& control, Event event) {
  const auto it = handlers_.find({control, event});
  // An event with no handler, or an empty one, is dropped silently.
  if (it == handlers_.end() || !it->second) return;
  // Handlers report their own failures; nothing may escape into Qt's event loop.
  try {
    it->second();
  } catch (const std::exception& e) {
    qCritical("unhandled failure in %s: %s", control.c_str(), e.what());
  }
}

void QtWindow::show() {
  // Centred on the screen: placed before it is shown, so it does not jump, and placed again once
  // the frame the window manager adds is known.
  const auto centre = [this] {
    // Falls back to the primary screen before the window has one; with no screen at all, the
    // window is not moved.
    if (QScreen* screen = form_->screen() ? form_->screen() : QGuiApplication::primaryScreen()) {
      QRect frame = form_->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      form_->move(frame.topLeft());
    }
  };
  centre();
  form_->show();
  centre();
  // Timers whose row had them enabled start only now, so none fires before the window is shown.
  for (auto& [name, binding] : timerBindings_)
    if (binding->enabledAtShow) binding->timer->start();
}

// Callers get the window through the Window interface.
std::unique_ptr<Window> buildWindow(const WindowDescription& description) {
  return std::make_unique<QtWindow>(description);
}

}  // namespace tavelin::platform
