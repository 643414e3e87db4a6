/*
 * Describes the editor's main window as constant data: its controls with their places and stacking
 * order, its menu tree, its toolbar buttons, its icons and its pane font. frmMDescription gathers
 * these into one WindowDescription, built once and handed out by reference. The rows carry the
 * same names as frmM's members and handlers, such as RichTextBox1, Timer3, mnuViewSync and
 * tbToolBar. All positions share one coordinate space with the window's client size. For example,
 * the toolbar spans the full width of 15375, and the panes and preview end at 720 + 9375 = 10095,
 * the client height.
 */
#include "frmMDescription.h"

#include "pictures/Pictures.h"

namespace tavelin::editor {
namespace {

using platform::Check;
using platform::ControlKind;
using platform::ControlRow;
using platform::MenuRow;
using platform::ScrollBars;
using platform::Syntax;
using platform::ToolbarButtonRow;
using Style = platform::ButtonStyle;

// Only Label1, the HTML pane's label, takes this colour; the CSS and JS labels take kButtonFace.
constexpr std::uint32_t kInactiveTitleBar = 0x80000003u;
// The back colour of all three code panes.
constexpr std::uint32_t kWindowBackground = 0x80000005u;
// The back colour of every label except Label1.
constexpr std::uint32_t kButtonFace = 0x8000000Fu;
// The tooltip of the three pane labels (Label1, Label4 and Label5), whose double-clicks frmM
// handles through Label1_DblClick, Label4_DblClick and Label5_DblClick.
constexpr const char* kSaveTip = "双击保存此窗格";
// The pane zoom keys work in any of the three panes, the preview's in the preview.
constexpr const char* kPanes = "RichTextBox1 RichTextBox2 RichTextBox3";

// Tables are kept one row to an entry, aligned, so they read as tables.
// clang-format off

// In stacking order: each row lies in front of the rows after it.
const ControlRow kControls[] = {
    {.name = "Command1", .kind = ControlKind::CommandButton, .container = nullptr,
     .left = 9240, .top = 240, .width = 1455, .height = 375, .tabIndex = 6, .caption = "运行结果"},
    {.name = "WebBrowser1", .kind = ControlKind::WebBrowser, .container = nullptr,
     .left = 7200, .top = 720, .width = 8175, .height = 9375, .tabIndex = 2},
    {.name = "Timer1", .kind = ControlKind::Timer, .container = nullptr, .interval = 100},
    {.name = "Timer2", .kind = ControlKind::Timer, .container = nullptr, .interval = 300,
     .enabled = false},
    // Gathers the caret's moves into one question to the preview a frame later: a held arrow key
    // asks at most once a frame, and a single move is outlined within a frame and the page's answer.
    {.name = "Timer3", .kind = ControlKind::Timer, .container = nullptr, .interval = 16,
     .enabled = false},
    {.name = "imlToolbarIcons", .kind = ControlKind::ImageList, .container = nullptr},
    {.name = "dlgCommonDialog", .kind = ControlKind::CommonDialog, .container = nullptr},
    {.name = "tbToolBar", .kind = ControlKind::Toolbar, .container = nullptr,
     .left = 0, .top = 0, .width = 15375, .height = 405, .tabIndex = 0},
    {.name = "Text2", .kind = ControlKind::TextBox, .container = "tbToolBar",
     .left = 12120, .top = 120, .width = 2535, .height = 270, .tabIndex = 3, .caption = "Text2",
     .locked = true},
    {.name = "RichTextBox1", .kind = ControlKind::RichTextBox, .container = nullptr,
     .left = 0, .top = 720, .width = 7215, .height = 9375, .tabIndex = 1,
     .backColor = kWindowBackground, .scrollBars = ScrollBars::Both,
     .syntax = Syntax::Html},
    {.name = "RichTextBox2", .kind = ControlKind::RichTextBox, .container = nullptr,
     .left = 0, .top = 720, .width = 7215, .height = 9375, .tabIndex = 10,
     .backColor = kWindowBackground, .scrollBars = ScrollBars::Vertical,
     .syntax = Syntax::Css},
    {.name = "RichTextBox3", .kind = ControlKind::RichTextBox, .container = nullptr,
     .left = 0, .top = 720, .width = 7215, .height = 9375, .tabIndex = 11,
     .backColor = kWindowBackground, .scrollBars = ScrollBars::Vertical,
     .syntax = Syntax::JavaScript},
    {.name = "Label5", .kind = ControlKind::Label, .container = nullptr,
     .left = 4920, .top = 480, .width = 2175, .height = 255, .tabIndex = 9,
     .caption = "JS代码编辑区", .backColor = kButtonFace, .toolTip = kSaveTip},
    {.name = "Label4", .kind = ControlKind::Label, .container = nullptr,
     .left = 2520, .top = 480, .width = 2295, .height = 255, .tabIndex = 8,
     .caption = "CSS代码编辑区", .backColor = kButtonFace, .toolTip = kSaveTip},
    {.name = "Label3", .kind = ControlKind::Label, .container = nullptr,
     .left = 12840, .top = 480, .width = 2175, .height = 255, .tabIndex = 7,
     .caption = "向开发者提交建议以及错误", .backColor = kButtonFace, .cursor = &handCursor()},
    {.name = "Label2", .kind = ControlKind::Label, .container = nullptr,
     .left = 7440, .top = 480, .width = 1575, .height = 255, .tabIndex = 5,
     .caption = "结果显示区：", .backColor = kButtonFace},
    {.name = "Label1", .kind = ControlKind::Label, .container = nullptr,
     .left = 0, .top = 480, .width = 2415, .height = 255, .tabIndex = 4,
     .caption = "HTML代码编辑区", .backColor = kInactiveTitleBar, .toolTip = kSaveTip},
};

// A row names its parent menu, or nullptr for a top-level menu, followed by its caption and an
// optional shortcut; "-" makes a separator. The check marks are the starting state that frmM's
// defaults match. Sync is on, as syncHighlight is on by default, and the own-width row is on, as
// previewWidth_ starts at 0. Ctrl+=, Ctrl+- and Ctrl+0 each appear twice, and the last field tells
// them apart by where the focus is: the WebBrowser1 rows zoom the preview, and the kPanes rows
// zoom the code.
const MenuRow kMenus[] = {
    {"mnuFile", nullptr, "文件(&F)"},
    {"mnuFileNew", "mnuFile", "新建(&N)", "Ctrl+N"},
    {"mnuFileOpen", "mnuFile", "打开(&O)...", "F1"},
    {"mnuFileSave", "mnuFile", "保存(&S)", "F2"},
    {"mnuFileSaveAs", "mnuFile", "另存为(&A)...", "F3"},
    {"mnuFileSaveAll", "mnuFile", "全部保存(&L)", "Ctrl+Shift+S"},
    {"mnuFilePrint", "mnuFile", "打印(&P)..."},
    {"mnuFileBar0", "mnuFile", "-"},
    {"mnuFileRecent", "mnuFile", "最近打开的文件(&R)", nullptr, Check::None, nullptr, true},
    {"mnuFileLastPage", "mnuFile", "重新打开上次的网页(&W)"},
    {"mnuFileBar2", "mnuFile", "-"},
    {"mnuFileExport", "mnuFile", "导出为单个网页(&E)..."},
    {"mnuFileBrowser", "mnuFile", "在浏览器中打开(&B)"},
    {"mnuFileBar1", "mnuFile", "-"},
    {"mnuFileExit", "mnuFile", "退出(&X)"},
    {"mnuEdit", nullptr, "编辑(&E)"},
    {"mnuEditCut", "mnuEdit", "剪贴(&T)"},
    {"mnuEditCopy", "mnuEdit", "复制(&C)"},
    {"mnuEditPaste", "mnuEdit", "粘贴(&P)"},
    {"mnuEditBar0", "mnuEdit", "-"},
    {"mnuEditUndo", "mnuEdit", "撤销(&U)", "Ctrl+Z"},
    {"mnuEditRedo", "mnuEdit", "重做(&Y)", "Ctrl+Y"},
    {"mnuEditSelectAll", "mnuEdit", "全选(&A)", "Ctrl+A"},
    {"mnuEditFind", "mnuEdit", "查找(&F)...", "Ctrl+F"},
    {"mnuEditReplace", "mnuEdit", "替换(&R)...", "Ctrl+H"},
    {"mnuEditGoTo", "mnuEdit", "转到行(&G)...", "Ctrl+G"},
    {"mnuView", nullptr, "视图(&V)"},
    {"mnuViewToolbar", "mnuView", "工具栏(&T)", nullptr, Check::On},
    {"mnuViewLive", "mnuView", "实时预览(&L)", nullptr, Check::Off},
    {"mnuViewLineNumbers", "mnuView", "行号(&N)", nullptr, Check::On},
    {"mnuViewBar0", "mnuView", "-"},
    {"mnuViewSync", "mnuView", "同步高亮(&H)", nullptr, Check::On},
    {"mnuViewInspect", "mnuView", "检查元素(&E)", nullptr, Check::Off},
    {"mnuViewDevTools", "mnuView", "开发者工具(&D)", "F12"},
    {"mnuViewBar1", "mnuView", "-"},
    {"mnuViewWidthOwn", "mnuView", "预览区宽度(&W)", nullptr, Check::On},
    {"mnuViewWidthPhone", "mnuView", "手机 375 像素(&1)", nullptr, Check::Off},
    {"mnuViewWidthTablet", "mnuView", "平板 768 像素(&2)", nullptr, Check::Off},
    {"mnuViewWidthLaptop", "mnuView", "笔记本 1280 像素(&3)", nullptr, Check::Off},
    {"mnuViewBar2", "mnuView", "-"},
    {"mnuViewZoomIn", "mnuView", "放大预览(&I)", "Ctrl+=", Check::None, "WebBrowser1"},
    {"mnuViewZoomOut", "mnuView", "缩小预览(&O)", "Ctrl+-", Check::None, "WebBrowser1"},
    {"mnuViewZoomReset", "mnuView", "预览实际大小(&R)", "Ctrl+0", Check::None, "WebBrowser1"},
    {"mnuViewBar3", "mnuView", "-"},
    {"mnuViewPaneZoomIn", "mnuView", "放大代码(&G)", "Ctrl+=", Check::None, kPanes},
    {"mnuViewPaneZoomOut", "mnuView", "缩小代码(&S)", "Ctrl+-", Check::None, kPanes},
    {"mnuViewPaneZoomReset", "mnuView", "代码实际大小(&A)", "Ctrl+0", Check::None, kPanes},
    {"mnuTxt", nullptr, "文字(&T)"},
    {"mnuTxtFont", "mnuTxt", "字体(&F)"},
    {"mnuTxtColor", "mnuTxt", "颜色(&A)"},
    {"mnuTxtBar0", "mnuTxt", "-"},
    {"mnuTxtBold", "mnuTxt", "粗体(&B)"},
    {"mnuTxtItalic", "mnuTxt", "斜体(&I)"},
    {"mnuTxtUnderline", "mnuTxt", "下划线(&U)"},
    {"mnuTxtBar1", "mnuTxt", "-"},
    {"mnuTxtL", "mnuTxt", "左对齐(&L)", nullptr, Check::Off},
    {"mnuTxtC", "mnuTxt", "置中(&C)", nullptr, Check::Off},
    {"mnuTxtR", "mnuTxt", "右对齐(&R)", nullptr, Check::Off},
    {"qzone", nullptr, "Qzone"},
};

// Each row gives a key, its tooltip, a picture number in the image list, and a style. The keys are
// the strings tbToolBar_ButtonClick receives. The separator row has no key and picture 0. The
// three alignment buttons share the Grouped style and match mnuTxtL, mnuTxtC and mnuTxtR.
const ToolbarButtonRow kToolbarButtons[] = {
    {"新建", "新建", 1, Style::Normal},
    {"打开", "打开", 2, Style::Normal},
    {"保存", "保存", 3, Style::Normal},
    {"打印", "打印", 4, Style::Normal},
    {"剪切", "剪切", 5, Style::Normal},
    {"复制", "复制", 6, Style::Normal},
    {"粘贴", "粘贴", 7, Style::Normal},
    {"字体", "字体", 14, Style::Normal},
    {"字体颜色", "字体颜色", 15, Style::Normal},
    {"粗体", "粗体", 8, Style::Normal},
    {"斜体", "斜体", 9, Style::Normal},
    {"下划线", "下划线", 10, Style::Normal},
    {nullptr, nullptr, 0, Style::Separator},
    {"左对齐", "左对齐", 11, Style::Grouped},
    {"置中", "置中", 12, Style::Grouped},
    {"右对齐", "右对齐", 13, Style::Grouped},
};

// clang-format on

// Families that show Chinese text where the pane's own font is not installed.
const char* const kPaneFontFallbacks[] = {"Microsoft YaHei", "Noto Sans CJK SC",
                                          "WenQuanYi Micro Hei", "Droid Sans Fallback"};

}  // namespace

// Returns the same description on every call, because it is a function-local static built on the
// first call; C++ makes that first construction run once even if several threads call together.
const platform::WindowDescription& frmMDescription() {
  // The icon array is static so that the description can keep pointing at it for the whole run.
  // The 32-pixel icon comes before the 16-pixel one.
  static const platform::Picture* const icons[] = {&windowIcon32(), &windowIcon16()};
  // Designated initializers must follow the order of WindowDescription's fields. The client size
  // matches the tables: the preview's left of 7200 plus its width of 8175 gives 15375. The
  // toolbar's 23 by 21 buttons hold 16 by 15 pictures. The pane font has a size of 12 and tries
  // the families of kPaneFontFallbacks after its first one.
  static const platform::WindowDescription description{
      .name = "frmM",
      .caption = "Tavelin 2.0",
      .clientWidth = 15375,
      .clientHeight = 10095,
      .icons = icons,
      .controls = kControls,
      .menus = kMenus,
      .toolbarName = "tbToolBar",
      .toolbarButtonWidth = 23,
      .toolbarButtonHeight = 21,
      .toolbarButtons = kToolbarButtons,
      .imageList = toolbarPictures(),
      .imageWidth = 16,
      .imageHeight = 15,
      .imageMaskColor = 0xC0C0C0,
      .paneFont = {"微软雅黑", kPaneFontFallbacks, 12},
  };
  // Callers may keep this reference for as long as the program runs.
  return description;
}

}  // namespace tavelin::editor
