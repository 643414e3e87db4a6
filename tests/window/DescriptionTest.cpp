// The built window against the window's description, written out here a second time from the
// design so that a wrong row in the description table or a builder fault shows.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>

#include "EditorFixture.h"
#include "QtControls.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// Fifteen twips make one pixel here, so every design value below is divided by it: the client
// width of 15375 twips is 1025 pixels.
constexpr int kTwips = 15;

struct ExpectedControl {
  const char* name;
  const char* qtClass;
  const char* parent;  // objectName of the parent widget
  // Position and size in twips, relative to the parent. Every value in the table is a whole
  // multiple of 15, so a pixel geometry times kTwips must give it back exactly.
  int left, top, width, height;
};

// In front-to-back order.
const ExpectedControl kControls[] = {
    {"Command1", "QPushButton", "clientArea", 9240, 240, 1455, 375},
    {"WebBrowser1", "tavelin::platform::BrowserWidget", "clientArea", 7200, 720, 8175, 9375},
    {"tbToolBar", "QToolBar", "clientArea", 0, 0, 15375, 405},
    {"Text2", "QLineEdit", "tbToolBar", 12120, 120, 2535, 270},
    {"RichTextBox1", "QTextEdit", "clientArea", 0, 720, 7215, 9375},
    {"RichTextBox2", "QTextEdit", "clientArea", 0, 720, 7215, 9375},
    {"RichTextBox3", "QTextEdit", "clientArea", 0, 720, 7215, 9375},
    {"Label5", "QLabel", "clientArea", 4920, 480, 2175, 255},
    {"Label4", "QLabel", "clientArea", 2520, 480, 2295, 255},
    {"Label3", "QLabel", "clientArea", 12840, 480, 2175, 255},
    {"Label2", "QLabel", "clientArea", 7440, 480, 1575, 255},
    {"Label1", "QLabel", "clientArea", 0, 480, 2415, 255},
};

using WindowDescription = EditorFixture;

// The client area is checked rather than the window, since the window's outer size also holds the
// frame, menu bar and title.
TEST_F(WindowDescription, WindowHasItsCaptionClientSizeAndIcons) {
  EXPECT_EQ(mainWindow().windowTitle(), u"Tavelin 2.0"_s);
  QWidget* client = widget("clientArea");
  ASSERT_TRUE(client);
  // 15375 / 15 = 1025 and 10095 / 15 = 673, so the client area must be exactly 1025 x 673 pixels.
  EXPECT_EQ(client->size(), QSize(15375 / kTwips, 10095 / kTwips));
  // The icon must offer both the small and the large size, each by itself.
  const QList<QSize> iconSizes = mainWindow().windowIcon().availableSizes();
  EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
  EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
  EXPECT_FALSE(mainWindow().isMinimized());
  EXPECT_FALSE(mainWindow().isMaximized());
}

// inherits() lets a subclass of the named Qt class pass. The parent is matched by its objectName,
// so a control placed on the wrong widget fails even at the right coordinates.
TEST_F(WindowDescription, EveryControlHasItsKindPlaceAndSizeInTwips) {
  for (const ExpectedControl& c : kControls) {
    SCOPED_TRACE(c.name);
    QWidget* w = widget(c.name);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->inherits(c.qtClass)) << w->metaObject()->className();
    EXPECT_EQ(w->parentWidget()->objectName(), QString::fromUtf8(c.parent));
    const QRect g = w->geometry();
    // Multiplying pixels back up, rather than dividing twips down, makes any rounding in the
    // builder show: Command1 at x 616 gives 9240, but 617 would give 9255.
    EXPECT_EQ(g.x() * kTwips, c.left);
    EXPECT_EQ(g.y() * kTwips, c.top);
    EXPECT_EQ(g.width() * kTwips, c.width);
    EXPECT_EQ(g.height() * kTwips, c.height);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isEnabled());
  }
}

// Components with no widget of their own still exist as children of the main window, found by name
// with findChild.
TEST_F(WindowDescription, WindowlessComponentsExistWithoutAWidget) {
  auto* timer = mainWindow().findChild<QTimer*>(u"Timer1"_s);
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->interval(), 100);
  EXPECT_TRUE(timer->isActive());
  // The live preview's pause: it ticks only once typing has started it.
  auto* pause = mainWindow().findChild<QTimer*>(u"Timer2"_s);
  ASSERT_TRUE(pause);
  EXPECT_EQ(pause->interval(), 300);
  EXPECT_FALSE(pause->isActive());
  // An image list and a common dialog are not widgets, so a widget child under either name fails
  // the test.
  EXPECT_FALSE(mainWindow().findChild<QWidget*>(u"imlToolbarIcons"_s));
  EXPECT_FALSE(mainWindow().findChild<QWidget*>(u"dlgCommonDialog"_s));
}

// Only rows whose parent is the client area are compared; Text2 lies in the toolbar's own child
// list and is skipped.
TEST_F(WindowDescription, EarlierRowsLieInFrontOfLaterOnes) {
  QWidget* client = widget("clientArea");
  // Qt paints a parent's children in the order of its child list: the last lies in front.
  const QObjectList children = client->children();
  // Starts above every index, so the first row always passes. Each later row must sit earlier in
  // the child list than the row before, which means behind it.
  int previous = INT_MAX;
  for (const ExpectedControl& c : kControls) {
    if (std::string_view(c.parent) != "clientArea") continue;
    SCOPED_TRACE(c.name);
    // indexOf gives -1 for a widget that is not a direct child of the client area, and the ASSERT
    // then stops the row.
    const int position = int(children.indexOf(widget(c.name)));
    ASSERT_GE(position, 0);
    EXPECT_LT(position, previous);
    previous = position;
  }
}

// The control a widget belongs to: itself or the named control it is an inner part of (the
// browser view's render widget, say).
QString controlOf(QWidget* w, QWidget* client) {
  // Climbs the parent chain until the next parent is the client area or the toolbar, and returns
  // the name of the widget reached. For example, the browser's inner render widget climbs to
  // WebBrowser1. A null widget gives an empty name, and a widget with no parent gives its own
  // name.
  while (w && w->parentWidget() && w->parentWidget() != client &&
         w->parentWidget()->objectName() != u"tbToolBar"_s)
    w = w->parentWidget();
  return w ? w->objectName() : QString();
}

TEST_F(WindowDescription, RunButtonReceivesClicksWhereItCoversTheToolbar) {
  QWidget* client = widget("clientArea");
  // The Run button covers the toolbar's lower 165 twips: pixel rows 16 to 26 of the client area.
  for (int y : {16, 20, 26}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(client->childAt(QPoint(9240 / kTwips + 10, y)), widget("Command1"));
  }
  // Row 10 is above the button's top of 16, so the toolbar must be what is hit there. Below, x 480
  // is the browser's left edge and also the last column of the panes (0 to 481 pixels), so the
  // browser must lie in front of them.
  EXPECT_EQ(client->childAt(QPoint(9240 / kTwips + 10, 10)), widget("tbToolBar"));
  // The browser view covers the panes' right-most pixel.
  EXPECT_EQ(controlOf(client->childAt(QPoint(7200 / kTwips, 300)), client), u"WebBrowser1"_s);
}

// The focus chain is walked directly rather than by sending Tab keys, so the test depends on no
// key handling.
TEST_F(WindowDescription, TabMovesFocusInTabIndexOrder) {
  const QStringList expected{u"RichTextBox1"_s, u"WebBrowser1"_s,  u"Text2"_s,
                             u"Command1"_s,     u"RichTextBox2"_s, u"RichTextBox3"_s};
  QWidget* client = widget("clientArea");
  // Tab moves the focus from where it is; start in the HTML pane.
  widget("RichTextBox1")->setFocus();
  QApplication::processEvents();
  QStringList order;
  QWidget* w = widget("RichTextBox1");
  // The 200-step limit ends the walk if the chain loops back without ever showing all six
  // controls.
  for (int steps = 0; steps < 200 && order.size() < expected.size();
       ++steps, w = w->nextInFocusChain()) {
    // Widgets outside the client area, such as the menu bar or the toolbar's own buttons, and
    // widgets Tab cannot reach are skipped. Text2 still counts, because it lies in the client area
    // through the toolbar.
    if (!(w->focusPolicy() & Qt::TabFocus) || !client->isAncestorOf(w)) continue;
    const QString control = controlOf(w, client);
    // A control made of several focusable widgets, such as the browser, adds its name only once,
    // while its inner parts follow one another.
    if (order.isEmpty() || order.last() != control) order << control;
  }
  EXPECT_EQ(order, expected);
  // Labels must never take focus, so Tab passes over them.
  for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label5"})
    EXPECT_EQ(widget(label)->focusPolicy(), Qt::NoFocus) << label;
}

TEST_F(WindowDescription, LabelsHaveCaptionsColoursTooltipsAndCursors) {
  struct Expected {
    const char* name;
    const char* caption;
    std::uint32_t backColor;
    const char* toolTip;
    bool handCursor;
  };
  // Each label keeps the raw back-colour value it was given. The palette check below ties that
  // value to the colour actually painted.
  const Expected labels[] = {
      {"Label1", "HTML代码编辑区", 0x80000003u, "双击保存此窗格", false},
      {"Label4", "CSS代码编辑区", 0x8000000Fu, "双击保存此窗格", false},
      {"Label5", "JS代码编辑区", 0x8000000Fu, "双击保存此窗格", false},
      {"Label2", "结果显示区：", 0x8000000Fu, "", false},
      {"Label3", "向开发者提交建议以及错误", 0x8000000Fu, "", true},
  };
  for (const Expected& e : labels) {
    SCOPED_TRACE(e.name);
    auto* label = widget<platform::CaptionLabel>(e.name);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->caption(), QString::fromUtf8(e.caption));
    EXPECT_EQ(label->backColor(), e.backColor);
    EXPECT_EQ(label->palette().color(QPalette::Window), platform::screenColor(e.backColor));
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(label->toolTip(), QString::fromUtf8(e.toolTip));
    EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
    if (e.handCursor) {
      const QCursor cursor = label->cursor();
      // Only Label3 has a custom cursor: a 32 x 32 bitmap with its hot spot at (12, 1). Every
      // other label keeps the plain arrow.
      EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
      EXPECT_EQ(cursor.hotSpot(), QPoint(12, 1));
      EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    } else {
      EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
    }
  }
  // Label1 uses the other value, so screenColor must map the two values apart.
  EXPECT_NE(platform::screenColor(0x80000003u), platform::screenColor(0x8000000Fu))
      << "the highlighted label must look different";
}

TEST_F(WindowDescription, PanesRunButtonAndClockFieldStartAsDescribed) {
  EXPECT_EQ(widget<QPushButton>("Command1")->text(), u"运行结果"_s);
  EXPECT_EQ(widget<QLineEdit>("Text2")->text(), u"Text2"_s);
  EXPECT_TRUE(widget<QLineEdit>("Text2")->isReadOnly()) << "the clock is for reading";
  struct Expected {
    const char* name;
    Qt::ScrollBarPolicy horizontal;
  };
  // Only the HTML pane may scroll sideways. The CSS and JS panes never show a horizontal bar, and
  // all three show a vertical bar as needed.
  for (const Expected& e : {Expected{"RichTextBox1", Qt::ScrollBarAsNeeded},
                            Expected{"RichTextBox2", Qt::ScrollBarAlwaysOff},
                            Expected{"RichTextBox3", Qt::ScrollBarAlwaysOff}}) {
    SCOPED_TRACE(e.name);
    auto* pane = widget<QTextEdit>(e.name);
    EXPECT_TRUE(pane->toPlainText().isEmpty());
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), e.horizontal);
    EXPECT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // The font is read from currentCharFormat, which is the format new typing gets, not from the
    // widget font.
    const QFont font = pane->currentCharFormat().font();
    EXPECT_EQ(font.families().value(0), u"微软雅黑"_s);
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(font.italic() || font.underline() || font.strikeOut());
    EXPECT_EQ(pane->palette().color(QPalette::Base), platform::screenColor(0x80000005u));
  }
  // Blank until the first page: the engine's view is made by the first navigation.
  EXPECT_FALSE(qtWindow().browserWidget("WebBrowser1").hasView());
  // No engine view may exist anywhere in the window before the first navigation.
  EXPECT_FALSE(mainWindow().findChild<QWebEngineView*>());
}

struct ExpectedMenu {
  const char* name;
  const char* caption;
  const char* shortcut;
  int checked;  // -1: no check mark, 0: off, 1: on
  // Defaults to enabled; only mnuFileRecent sets it false in the tables below.
  bool enabled = true;
};

// The top-level menu bar entries, left to right. Qzone is the last and has no menu below it.
const ExpectedMenu kBar[] = {
    {"mnuFile", "文件(&F)", "", -1}, {"mnuEdit", "编辑(&E)", "", -1},
    {"mnuView", "视图(&V)", "", -1}, {"mnuTxt", "文字(&T)", "", -1},
    {"qzone", "Qzone", "", -1},
};

// Each menu's items in order, with a separator written as the caption "-". A row's position must
// match the action's index exactly.
const std::pair<const char*, std::vector<ExpectedMenu>> kMenus[] = {
    {"mnuFile",
     {{"mnuFileNew", "新建(&N)", "Ctrl+N", -1},
      {"mnuFileOpen", "打开(&O)...", "F1", -1},
      {"mnuFileSave", "保存(&S)", "F2", -1},
      {"mnuFileSaveAs", "另存为(&A)...", "F3", -1},
      {"mnuFileSaveAll", "全部保存(&L)", "Ctrl+Shift+S", -1},
      {"mnuFilePrint", "打印(&P)...", "", -1},
      {"mnuFileBar0", "-", "", -1},
      // Nothing remembered in this window: the list of recent files is empty.
      {"mnuFileRecent", "最近打开的文件(&R)", "", -1, false},
      {"mnuFileLastPage", "重新打开上次的网页(&W)", "", -1},
      {"mnuFileBar2", "-", "", -1},
      {"mnuFileExport", "导出为单个网页(&E)...", "", -1},
      {"mnuFileBrowser", "在浏览器中打开(&B)", "", -1},
      {"mnuFileBar1", "-", "", -1},
      {"mnuFileExit", "退出(&X)", "", -1}}},
    {"mnuEdit",
     {{"mnuEditCut", "剪贴(&T)", "", -1},
      {"mnuEditCopy", "复制(&C)", "", -1},
      {"mnuEditPaste", "粘贴(&P)", "", -1},
      {"mnuEditBar0", "-", "", -1},
      {"mnuEditUndo", "撤销(&U)", "Ctrl+Z", -1},
      {"mnuEditRedo", "重做(&Y)", "Ctrl+Y", -1},
      {"mnuEditSelectAll", "全选(&A)", "Ctrl+A", -1},
      {"mnuEditFind", "查找(&F)...", "Ctrl+F", -1},
      {"mnuEditReplace", "替换(&R)...", "Ctrl+H", -1},
      {"mnuEditGoTo", "转到行(&G)...", "Ctrl+G", -1}}},
    {"mnuView",
     {{"mnuViewToolbar", "工具栏(&T)", "", 1},
      {"mnuViewLive", "实时预览(&L)", "", 0},
      {"mnuViewLineNumbers", "行号(&N)", "", 1},
      {"mnuViewBar0", "-", "", -1},
      {"mnuViewSync", "同步高亮(&H)", "", 1},
      {"mnuViewInspect", "检查元素(&E)", "", 0},
      {"mnuViewDevTools", "开发者工具(&D)", "F12", -1},
      {"mnuViewBar1", "-", "", -1},
      {"mnuViewWidthOwn", "预览区宽度(&W)", "", 1},
      {"mnuViewWidthPhone", "手机 375 像素(&1)", "", 0},
      {"mnuViewWidthTablet", "平板 768 像素(&2)", "", 0},
      {"mnuViewWidthLaptop", "笔记本 1280 像素(&3)", "", 0},
      {"mnuViewBar2", "-", "", -1},
      {"mnuViewZoomIn", "放大预览(&I)", "Ctrl+=", -1},
      {"mnuViewZoomOut", "缩小预览(&O)", "Ctrl+-", -1},
      {"mnuViewZoomReset", "预览实际大小(&R)", "Ctrl+0", -1},
      {"mnuViewBar3", "-", "", -1},
      {"mnuViewPaneZoomIn", "放大代码(&G)", "Ctrl+=", -1},
      {"mnuViewPaneZoomOut", "缩小代码(&S)", "Ctrl+-", -1},
      {"mnuViewPaneZoomReset", "代码实际大小(&A)", "Ctrl+0", -1}}},
    {"mnuTxt",
     {{"mnuTxtFont", "字体(&F)", "", -1},
      {"mnuTxtColor", "颜色(&A)", "", -1},
      {"mnuTxtBar0", "-", "", -1},
      {"mnuTxtBold", "粗体(&B)", "", -1},
      {"mnuTxtItalic", "斜体(&I)", "", -1},
      {"mnuTxtUnderline", "下划线(&U)", "", -1},
      {"mnuTxtBar1", "-", "", -1},
      {"mnuTxtL", "左对齐(&L)", "", 0},
      {"mnuTxtC", "置中(&C)", "", 0},
      {"mnuTxtR", "右对齐(&R)", "", 0}}},
};

// A separator row checks only its name and the separator flag; captions, keys and check marks
// apply to real items.
void expectItem(QAction* action, const ExpectedMenu& e) {
  SCOPED_TRACE(e.name);
  ASSERT_TRUE(action);
  EXPECT_EQ(action->objectName(), QString::fromUtf8(e.name));
  if (std::string_view(e.caption) == "-") {
    EXPECT_TRUE(action->isSeparator());
    return;
  }
  EXPECT_FALSE(action->isSeparator());
  EXPECT_EQ(action->text(), QString::fromUtf8(e.caption));
  // An empty shortcut string makes an empty QKeySequence, so an item listed without a key must
  // have none.
  EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf8(e.shortcut)));
  // checked -1 means the item must not be checkable at all; 0 and 1 require a check mark, in the
  // off or on state.
  EXPECT_EQ(action->isCheckable(), e.checked >= 0);
  if (e.checked >= 0) {
    EXPECT_EQ(action->isChecked(), e.checked == 1);
  }
  EXPECT_TRUE(action->isVisible());
  EXPECT_EQ(action->isEnabled(), e.enabled);
}

TEST_F(WindowDescription, MenuTreeHasCaptionsShortcutsAndCheckMarks) {
  auto* bar = static_cast<QMainWindow&>(mainWindow()).menuBar();
  const QList<QAction*> top = bar->actions();
  // The count is asserted before the items are compared, so indexing top never runs past its end.
  ASSERT_EQ(top.size(), qsizetype(std::size(kBar)));
  for (size_t i = 0; i < std::size(kBar); ++i) expectItem(top[qsizetype(i)], kBar[i]);
  EXPECT_EQ(top.last()->menu(), nullptr) << "Qzone is a command, not a menu";
  for (const auto& [menuName, items] : kMenus) {
    SCOPED_TRACE(menuName);
    auto* menu = mainWindow().findChild<QMenu*>(QString::fromUtf8(menuName));
    ASSERT_TRUE(menu);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), qsizetype(items.size()));
    for (size_t i = 0; i < items.size(); ++i) expectItem(actions[qsizetype(i)], items[i]);
    // Alt, the menu's key, then the item's: every item has a key of its own in its menu.
    QSet<QChar> keys;
    for (const QAction* action : actions) {
      if (action->isSeparator()) continue;
      const qsizetype amp = action->text().indexOf(u'&');
      // Every non-separator item must carry an '&'. The assertion also keeps at(amp + 1) from
      // reading with amp at -1.
      ASSERT_GE(amp, 0) << action->text().toStdString();
      EXPECT_FALSE(keys.contains(action->text().at(amp + 1))) << action->text().toStdString();
      keys.insert(action->text().at(amp + 1));
    }
  }
}

TEST_F(WindowDescription, ToolbarHasItsButtonsKeysPicturesAndGroup) {
  struct Expected {
    const char* key;  // nullptr: separator
    bool grouped;
  };
  // The toolbar actions in order. The thirteenth is a separator, and only the three alignment
  // buttons belong to a group.
  const Expected buttons[] = {
      {"新建", false},     {"打开", false},  {"保存", false}, {"打印", false},
      {"剪切", false},     {"复制", false},  {"粘贴", false}, {"字体", false},
      {"字体颜色", false}, {"粗体", false},  {"斜体", false}, {"下划线", false},
      {nullptr, false},    {"左对齐", true}, {"置中", true},  {"右对齐", true},
  };
  // The image each button shows, as an index into the image list.
  const int images[] = {1, 2, 3, 4, 5, 6, 7, 14, 15, 8, 9, 10, 0, 11, 12, 13};
  auto* toolbar = widget<QToolBar>("tbToolBar");
  const QList<QAction*> actions = toolbar->actions();
  ASSERT_EQ(actions.size(), qsizetype(std::size(buttons)));
  const auto& imageList = qtWindow().imageList();
  ASSERT_EQ(imageList.size(), 15u);
  QActionGroup* group = nullptr;
  for (size_t i = 0; i < std::size(buttons); ++i) {
    QAction* action = actions[qsizetype(i)];
    SCOPED_TRACE(i + 1);
    if (!buttons[i].key) {
      EXPECT_TRUE(action->isSeparator());
      continue;
    }
    const QString key = QString::fromUtf8(buttons[i].key);
    EXPECT_EQ(action->data().toString(), key);
    EXPECT_EQ(action->toolTip(), key);
    EXPECT_TRUE(action->text().isEmpty());
    // images holds 1-based indexes, so 1 is subtracted for the vector. For example, the font
    // button, the eighth, must show image 14, which is imageList[13]. The separator's 0 is never
    // used, because its row continues before this line.
    EXPECT_EQ(action->icon().pixmap(16, 15).toImage(), imageList[size_t(images[i] - 1)].toImage());
    EXPECT_EQ(action->isCheckable(), buttons[i].grouped);
    EXPECT_FALSE(action->isChecked());
    if (buttons[i].grouped) {
      ASSERT_TRUE(action->actionGroup());
      // The first grouped button records the group, and each later grouped button must share it.
      // All three therefore form one exclusive group.
      if (group) {
        EXPECT_EQ(action->actionGroup(), group);
      }
      group = action->actionGroup();
      EXPECT_TRUE(group->isExclusive());
    }
    QWidget* button = toolbar->widgetForAction(action);
    ASSERT_TRUE(button);
    // Each button, separators aside, must be exactly 23 x 21 pixels.
    EXPECT_EQ(button->size(), QSize(23, 21));
  }
  EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(WindowDescription, ImageListMakesSilverTransparent) {
  const auto& imageList = qtWindow().imageList();
  for (size_t i = 0; i < imageList.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QImage image = imageList[i].toImage();
    EXPECT_EQ(image.size(), QSize(16, 15));
    // ASSERT stops at the first opaque silver pixel of an image (0xFFC0C0C0 as ARGB), so one bad
    // image reports once, not for every pixel.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_NE(image.pixel(x, y), 0xFFC0C0C0u) << "silver left at " << x << "," << y;
    // The last picture is larger than a cell and is scaled down smoothly, so its edge blends.
    if (i + 1 < imageList.size()) {
      // Every image but the last must have a fully transparent top-left corner.
      EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is background";
    }
  }
}

}  // namespace
}  // namespace tavelin::testing
