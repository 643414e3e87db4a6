#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "PanesPreview.h"
#include "RichTextPane.h"
#include "Services.h"
#include "VbTypes.h"
#include "Window.h"
#include "preview/PreviewSite.h"
#include "preview/SourceLines.h"

namespace tavelin::platform {
class CommonDialog;
}
namespace tavelin::layout {
class LayoutEngine;
LayoutEngine& processEngine();
}  // namespace tavelin::layout

namespace tavelin::editor {

class PaneRecovery;

// The editor's main window: three code panes (HTML, CSS, JS), a preview and the commands behind
// its menus, toolbar, labels and button. Every command acts on the HTML pane; the CSS and JS panes
// are saved through their labels.
class frmM {
 public:
  // The layout engine keeps the controls in proportion; the program has one for the process.
  explicit frmM(platform::Services services,
                layout::LayoutEngine& layoutEngine = layout::processEngine());
  ~frmM();

  // Runs Form_Load, shows the window centred, opens the last page when asked to and the files
  // named on the command line, then offers back the unsaved text a program that did not end
  // normally left behind.
  void Show(const QStringList& files = {}, bool lastPage = false);
  // Opens files named on the command line, each into the pane of its type and bound to it as Open
  // binds the HTML pane. A file that cannot be opened is reported like Open's failures.
  void openFiles(const QStringList& paths);
  platform::Window& window() { return *window_; }

  // Completion in the three panes (on by default); a switch remembered between runs.
  void setCompletion(bool on);
  bool completion() const { return completion_; }
  // How the preview lays the page out: its width in CSS pixels (0: the preview's own) and its
  // zoom (1 is 100%). Kept here, shown by the View menu's marks and the preview.
  int previewWidth() const { return previewWidth_; }
  void setPreviewWidth(int cssPixels);
  double previewZoom() const { return previewZoom_; }
  void setPreviewZoom(double zoom);

  // Pane state.
  QString strHtmlFile, strCssFile, strJsFile;
  Boolean blnHtmlHasFile = vbFalse, blnCssHasFile = vbFalse, blnJsHasFile = vbFalse;
  Boolean blnHtmlDirty = vbFalse, blnCssDirty = vbFalse, blnJsDirty = vbFalse;

  // Window events.
  void Form_Load();
  void Form_Resize();
  void Form_QueryUnload(Boolean& Cancel, int UnloadMode);

  // Panes.
  void RichTextBox1_Change();
  void RichTextBox2_Change();
  void RichTextBox3_Change();
  void Label1_Click();
  void Label4_Click();
  void Label5_Click();

  // File commands.
  void mnuFileNew_Click();
  void mnuFileOpen_Click();
  void mnuFileSave_Click();
  void mnuFileSaveAs_Click();
  void mnuFilePrint_Click();
  void mnuFileExport_Click();
  void mnuFileBrowser_Click();
  void mnuFileExit_Click();
  void mnuFileSaveAll_Click();
  void mnuFileLastPage_Click();
  void mnuFileRecent_Click(int Index);
  void SaveCss();
  void SaveCssAs();
  void SaveJs();
  void SaveJsAs();
  void Label1_DblClick();
  void Label4_DblClick();
  void Label5_DblClick();

  // Edit and format commands.
  void mnuEditCut_Click();
  void mnuEditCopy_Click();
  void mnuEditPaste_Click();
  void mnuEditFind_Click();
  void mnuEditReplace_Click();
  void mnuEditGoTo_Click();
  void mnuEditUndo_Click();
  void mnuEditRedo_Click();
  void mnuEditSelectAll_Click();
  void mnuTxtFont_Click();
  void mnuTxtColor_Click();
  void mnuTxtBold_Click();
  void mnuTxtItalic_Click();
  void mnuTxtUnderline_Click();
  void mnuTxtL_Click();
  void mnuTxtC_Click();
  void mnuTxtR_Click();
  void mnuViewToolbar_Click();
  void mnuViewLive_Click();
  void mnuViewDevTools_Click();
  void mnuViewWidthOwn_Click();
  void mnuViewWidthPhone_Click();
  void mnuViewWidthTablet_Click();
  void mnuViewWidthLaptop_Click();
  void mnuViewZoomIn_Click();
  void mnuViewZoomOut_Click();
  void mnuViewZoomReset_Click();
  void mnuViewLineNumbers_Click();
  void mnuViewPaneZoomIn_Click();
  void mnuViewPaneZoomOut_Click();
  void mnuViewPaneZoomReset_Click();
  // The size of the three panes' text and line numbers together, 1 being the described font's;
  // a switch remembered between runs.
  void setPaneZoom(double zoom);
  double paneZoom() const { return paneZoom_; }
  // Whether the panes show line numbers (View's check follows).
  void setLineNumbersShown(bool shown);
  bool lineNumbersShown() const;
  void tbToolBar_ButtonClick(const QString& Key);

  // Preview, links and clock.
  void Command1_Click();
  void Label3_Click();
  void qzone_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  void WebBrowser1_SourceClick(preview::SourceLine Source);
  void WebBrowser1_LeavePage(const QUrl& Address, std::int16_t& Cancel);

  // The link between the panes and the preview's elements.
  void mnuViewSync_Click();
  void mnuViewInspect_Click();
  void Timer3_Timer();
  void WebBrowser1_ElementPick(const preview::PickedElement& Element);
  // A check of a pane's text is done: its problems go to the console strip.
  void RichTextBox_Checked(preview::Source Pane, const language::Problems& Problems,
                           const QString& Note);
  // Whether the preview outlines what the caret is in (View › 同步高亮); on by default.
  bool syncHighlight() const { return mnuViewSync.checked(); }
  void setSyncHighlight(bool on);

  // The files opened or saved under a new name, newest first, as File's submenu lists them.
  QStringList recentFiles() const { return recentFiles_; }

 private:
  struct Pane;
  void bindEvents();
  // What the window remembers between runs (Remembered.cpp): the switches are read once at
  // Form_Load and written as each changes.
  void recallSettings();
  void remember(const char* key, bool on);
  void rememberNumber(const char* key, double value);
  // A file was opened or saved under a new name: it heads the recent files.
  void rememberRecent(const QString& path);
  void showRecentFiles();
  // The files the three panes are bound to, written whenever a binding changes and at exit.
  void rememberPage();
  // Opens the files of the page last remembered; those that are gone are named in one report.
  void reopenLastPage();
  // The event boundary: a failure ends the command and is reported; it never ends the program.
  void guarded(const std::function<void()>& command);
  // A change of the pane's text, Undo and Redo included, leaves it unsaved or as its file holds it.
  void changed(Pane& pane);
  void markChanged(Pane& pane);
  // The pane's text is its file's, as just read or written.
  void markSaved(Pane& pane);
  void showSaved(Pane& pane);
  // Recovery put the pane's unsaved text and binding back.
  void restored(Pane& pane);
  // Recovery opens the file a clean pane held, as it is now, and leaves the pane clean.
  void reopen(Pane& pane, const QString& path);
  // Undo or Redo of an Open or New took the pane's text back to a side with another binding.
  void rebound(Pane& pane, const platform::RichTextPane::FileBinding& binding);
  void switchTo(Pane& pane);
  // Loads the file into the pane and binds the pane to a text file: Save writes it again.
  void openInto(Pane& pane, const QString& path);
  // The pane the user sees: the first with a height, the HTML pane lying in front.
  Pane& shownPane();
  void save(Pane& pane);
  void saveAs(Pane& pane);
  // Save asks before it writes over what another program changed; false when the user keeps it.
  bool mayOverwrite(Pane& pane);
  // Save asks before it writes text the file's encoding cannot hold: in UTF-8 then, or not at
  // all; false when the user cancels.
  bool mayEncode(Pane& pane);
  // Save asks once before it writes a file whose bytes it cannot keep as they were read (Open
  // named the line); false when the user declines.
  bool mayRewrite(Pane& pane);
  void showPanes();
  PreviewPanes previewPanes() const;
  void paneTyped();
  // Writes the HTML pane to the preview file as its own file would hold it, or as UTF-8 where
  // that encoding cannot hold a character typed into it.
  void writePreview(const QString& preview);
  // The caret moved in the pane: the outline follows once it rests.
  void caretMoved(int pane);
  // Where the caret of the pane stands in the text the page shown was made from; -1 when in
  // text typed since.
  qsizetype servedCaret(int pane);

  platform::Services services_;
  layout::LayoutEngine& layoutEngine_;
  platform::CommonDialog& dlgCommonDialog;
  std::unique_ptr<platform::Window> window_;
  platform::RichTextPane& RichTextBox1;
  platform::RichTextPane& RichTextBox2;
  platform::RichTextPane& RichTextBox3;
  platform::Label& Label1;
  platform::Label& Label4;
  platform::Label& Label5;
  platform::TextField& Text2;
  platform::BrowserView& WebBrowser1;
  platform::Toolbar& tbToolBar;
  platform::MenuItem& mnuViewToolbar;
  platform::MenuItem& mnuViewLive;
  platform::MenuItem& mnuViewLineNumbers;
  platform::Timer& Timer2;
  platform::Timer& Timer3;
  platform::MenuItem& mnuViewSync;
  platform::MenuItem& mnuViewInspect;
  platform::MenuItem& mnuTxtL;
  platform::MenuItem& mnuTxtC;
  platform::MenuItem& mnuTxtR;
  std::array<std::unique_ptr<Pane>, 3> panes_;
  bool completion_ = true;
  std::unique_ptr<PaneRecovery> recovery_;
  QStringList recentFiles_;
  // While the remembered switches are put in place, writing them back would only repeat them.
  bool recalling_ = false;
  // The preview serves the page's folder: said once when that folder is the whole home folder.
  bool homeFolderNoticed_ = false;
  int previewWidth_ = 0;
  double previewZoom_ = 1;
  double paneZoom_ = 1;
  std::shared_ptr<const preview::PreviewSite> shownSite_;
  int caretPane_ = -1;             // the pane whose caret the outline follows: 0 HTML, 1 CSS
  std::array<int, 2> editions_{};  // counts the HTML and CSS panes' edits
  // The edit between the text a page was served from and the pane's text now, found once per
  // edition of the pane rather than at every move of the caret.
  struct ServedOffsets {
    const preview::PreviewSite* site = nullptr;
    int pane = -1, edition = -1;
    std::optional<preview::EditedOffsets> offsets;
  };
  std::unique_ptr<ServedOffsets> servedOffsets_;
  // Held while the window is: what reports to it later checks that it still is.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace tavelin::editor
