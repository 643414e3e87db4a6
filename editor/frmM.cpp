#include "frmM.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "CommonDialog.h"
#include "FileFilters.h"
#include "Links.h"
#include "PageExport.h"
#include "PaneForFile.h"
#include "PaneRecovery.h"
#include "PanesPreview.h"
#include "PlatformFailure.h"
#include "PreviewLayout.h"
#include "PrivateFile.h"
#include "Remembered.h"
#include "WholeFile.h"
#include "formats/FileName.h"
#include "frmMDescription.h"
#include "layout/LayoutEngine.h"

using namespace Qt::StringLiterals;

namespace tavelin::editor {
namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kUnsavedMark = u"(未保存)"_s;
constexpr std::uint32_t kHighlighted = 0x80000003u;  // inactive title bar
constexpr std::uint32_t kPlain = 0x8000000Fu;        // button face
constexpr float kPaneHeight = 9375;

}  // namespace

// Everything the window keeps of one pane: the pane's row of the pane table.
struct frmM::Pane {
  platform::RichTextPane& box;
  platform::Label& label;
  QString cleanCaption;
  QString& file;
  Boolean& hasFile;
  Boolean& dirty;
  const char* filter;
};

frmM::frmM(platform::Services services, layout::LayoutEngine& layoutEngine)
    : services_(services),
      layoutEngine_(layoutEngine),
      dlgCommonDialog(services.dialog),
      window_(platform::buildWindow(frmMDescription())),
      RichTextBox1(window_->pane("RichTextBox1")),
      RichTextBox2(window_->pane("RichTextBox2")),
      RichTextBox3(window_->pane("RichTextBox3")),
      Label1(window_->label("Label1")),
      Label4(window_->label("Label4")),
      Label5(window_->label("Label5")),
      Text2(window_->textField("Text2")),
      WebBrowser1(window_->browser("WebBrowser1")),
      tbToolBar(window_->toolbar("tbToolBar")),
      mnuViewToolbar(window_->menuItem("mnuViewToolbar")),
      mnuViewLive(window_->menuItem("mnuViewLive")),
      mnuViewLineNumbers(window_->menuItem("mnuViewLineNumbers")),
      Timer2(window_->timer("Timer2")),
      Timer3(window_->timer("Timer3")),
      mnuViewSync(window_->menuItem("mnuViewSync")),
      mnuViewInspect(window_->menuItem("mnuViewInspect")),
      mnuTxtL(window_->menuItem("mnuTxtL")),
      mnuTxtC(window_->menuItem("mnuTxtC")),
      mnuTxtR(window_->menuItem("mnuTxtR")) {
  panes_[0].reset(new Pane{RichTextBox1, Label1, u"HTML代码编辑区"_s, strHtmlFile, blnHtmlHasFile,
                           blnHtmlDirty, kHtmlFilter});
  panes_[1].reset(new Pane{RichTextBox2, Label4, u"CSS代码编辑区"_s, strCssFile, blnCssHasFile,
                           blnCssDirty, kCssFilter});
  panes_[2].reset(new Pane{RichTextBox3, Label5, u"JS代码编辑区"_s, strJsFile, blnJsHasFile,
                           blnJsDirty, kJsFilter});
  std::vector<PaneRecovery::Pane> recovered;
  for (const char* key : {"html", "css", "js"}) {
    Pane& pane = *panes_[recovered.size()];
    recovered.push_back({QString::fromLatin1(key), pane.cleanCaption, pane.box, pane.file,
                         pane.hasFile, pane.dirty, [this, &pane] { restored(pane); },
                         [this, &pane](const QString& file) { reopen(pane, file); }});
  }
  for (auto& pane : panes_) pane->box.completeAcross(RichTextBox1, RichTextBox2, RichTextBox3);
  for (auto& pane : panes_)
    pane->box.keepBindingWithText(
        [this, &pane = *pane] {
          return platform::RichTextPane::FileBinding{pane.file, pane.hasFile == vbTrue,
                                                     window_->form().caption()};
        },
        [this, &pane = *pane](const platform::RichTextPane::FileBinding& binding) {
          rebound(pane, binding);
        });
  recovery_ =
      std::make_unique<PaneRecovery>(services.snapshots, services.messageBox, std::move(recovered));
  bindEvents();
}

frmM::~frmM() {
  guarded([this] { rememberPage(); });
  // A normal exit: the snapshots go first, and nothing the window does while it is torn down
  // reaches recovery any more.
  recovery_.reset();
}

void frmM::setCompletion(bool on) {
  completion_ = on;
  for (auto& pane : panes_) pane->box.setCompletionOn(on);
  remember(keys::kCompletion, on);
}

void frmM::Show(const QStringList& files, bool lastPage) {
  guarded([this] { Form_Load(); });
  window_->show();
  // Files named beside --last are the newer wish: they open after the last page, each into the
  // pane of its type.
  if (lastPage) guarded([this] { reopenLastPage(); });
  // Files first: text recovered from a crash is newer than any file, and the user chooses it.
  openFiles(files);
  guarded([this] { recovery_->offer(); });
}

void frmM::guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const platform::PlatformFailure& failure) {
    services_.messageBox.reportFailure(failure.describe(), u"Tavelin"_s);
  } catch (const std::exception& failure) {
    services_.messageBox.reportFailure(u"操作没有完成："_s + QString::fromLocal8Bit(failure.what()),
                                       u"Tavelin"_s);
  }
  // Whatever the command did to the panes, their snapshots follow: a saved pane's goes at once.
  if (recovery_) recovery_->settle();
}

// ---- Window events ----

void frmM::Form_Load() {
  blnHtmlDirty = vbFalse;
  strHtmlFile.clear();
  blnHtmlHasFile = vbFalse;
  for (auto& pane : panes_) pane->box.switchWordWrapOff();
  recallSettings();
}

void frmM::Form_Resize() {
  // A resize never troubles the user: whatever the engine cannot do stays as it is.
  try {
    layoutEngine_.ResizeForm(window_->layoutForm());
  } catch (...) {
  }
}

void frmM::Form_QueryUnload(Boolean& Cancel, int /*UnloadMode*/) {
  // Unsaved CSS or JS text is lost on closing just as surely as HTML text, so any dirty pane asks,
  // and the question names them: the user may not have looked at that pane for a while.
  QStringList unsaved;
  for (auto& pane : panes_)
    if (pane->dirty == vbTrue) unsaved << pane->cleanCaption;
  if (unsaved.isEmpty()) return;
  if (services_.messageBox.askYesNo(
          u"当前记录尚未保存（%1），确认要退出?"_s.arg(unsaved.join(u"、"_s)), u"提示"_s) ==
      platform::MessageBox::No)
    Cancel = vbTrue;
}

// ---- Panes ----

void frmM::markChanged(Pane& pane) {
  pane.dirty = vbTrue;
  pane.label.setCaption(pane.cleanCaption + kUnsavedMark);
  for (std::size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].get() == &pane && recovery_) recovery_->changed(i);
}

void frmM::markSaved(Pane& pane) {
  pane.box.setUnmodified();
  showSaved(pane);
}

void frmM::showSaved(Pane& pane) {
  pane.dirty = vbFalse;
  pane.label.setCaption(pane.cleanCaption);
}

void frmM::restored(Pane& pane) {
  markChanged(pane);
  // The caption names the page the menus and the toolbar act on, as Open shows it: the HTML
  // pane's file. Put there after a restore, a CSS or JS file would read as the file Save writes.
  if (&pane == panes_[0].get() && pane.hasFile == vbTrue) window_->form().setCaption(pane.file);
  rememberPage();
}

void frmM::reopen(Pane& pane, const QString& path) {
  const QString caption = window_->form().caption();
  openInto(pane, path);
  showSaved(pane);
  // The caption names the HTML pane's file, as after a restore of unsaved text.
  if (&pane != panes_[0].get()) window_->form().setCaption(caption);
}

void frmM::rebound(Pane& pane, const platform::RichTextPane::FileBinding& binding) {
  pane.file = binding.hasFile ? binding.file : QString();
  pane.hasFile = binding.hasFile ? vbTrue : vbFalse;
  // The window's caption names the HTML pane's file.
  if (&pane == panes_[0].get()) window_->form().setCaption(binding.caption);
  rememberPage();
}

void frmM::switchTo(Pane& shown) {
  shown.label.setBackColor(kHighlighted);
  for (auto& other : panes_)
    if (other.get() != &shown) other->label.setBackColor(kPlain);
  for (auto& other : panes_)
    if (other.get() != &shown) other->box.setHeightTwips(0);
  shown.box.setHeightTwips(kPaneHeight);
}

void frmM::changed(Pane& pane) {
  // Undo back to the text the pane's file holds leaves nothing unsaved; Redo away from it does.
  if (pane.box.modified())
    markChanged(pane);
  else
    showSaved(pane);
  if (&pane == panes_[0].get() || &pane == panes_[1].get()) ++editions_[&pane == panes_[1].get()];
  paneTyped();
}

void frmM::RichTextBox1_Change() { changed(*panes_[0]); }
void frmM::RichTextBox2_Change() { changed(*panes_[1]); }
void frmM::RichTextBox3_Change() { changed(*panes_[2]); }

// The label shows its pane, and the typing goes where the user now looks.
void frmM::Label1_Click() {
  switchTo(*panes_[0]);
  RichTextBox1.takeFocus();
}
void frmM::Label4_Click() {
  switchTo(*panes_[1]);
  RichTextBox2.takeFocus();
}
void frmM::Label5_Click() {
  switchTo(*panes_[2]);
  RichTextBox3.takeFocus();
}

// ---- File commands ----

void frmM::mnuFileNew_Click() {
  RichTextBox1.setText(QString());
  // The new page is no file's text: Save asks for a file rather than write over the last one,
  // and writes new text as UTF-8.
  RichTextBox1.setFileFormat(formats::TextFileFormat());
  strHtmlFile.clear();
  blnHtmlHasFile = vbFalse;
  window_->form().setCaption(u"Tavelin"_s);
}

void frmM::mnuFileOpen_Click() {
  dlgCommonDialog.DialogTitle = text(kOpenTitle);
  dlgCommonDialog.Filter = text(kOpenFilter);
  dlgCommonDialog.ShowOpen();
  if (dlgCommonDialog.FileName.isEmpty()) return;
  openInto(*panes_[0], dlgCommonDialog.FileName);
}

void frmM::openInto(Pane& pane, const QString& path) {
  const platform::RichTextPane::LoadedFile loaded = pane.box.loadFile(path);
  // Save writes plain text: written over an RTF file it would drop the formatting, so an RTF
  // file is read only, and the pane's Save asks for a file of its own.
  pane.file = loaded.richText ? QString() : path;
  pane.hasFile = loaded.richText ? vbFalse : vbTrue;
  window_->form().setCaption(path);
  // The pane holds exactly the file it is now bound to: nothing in it is unsaved.
  if (!loaded.richText) markSaved(pane);
  rememberRecent(path);
  rememberPage();
  const formats::TextFileFormat format = pane.box.fileFormat();
  if (loaded.unreadableBytes > 0)
    services_.messageBox.inform(
        u"“%1”中有 %2 个字节不是有效的 %3，无法读出，显示为 U+FFFD（\uFFFD）。没有改动的行保存时"
        u"原样写回；改动过的行里，这些位置将写入 U+FFFD。"_s.arg(formats::shownName(path))
            .arg(loaded.unreadableBytes)
            .arg(QString::fromLatin1(format.encoding)),
        u"提示"_s);
  if (format.changesFromLine > 0)
    services_.messageBox.inform(
        u"“%1”用 %2 读出后无法按原样写回：保存时从第 %3 行起写出的字节将与原文件不同。"
        u"第一次保存之前会再问您。"_s
            .arg(formats::shownName(path), QString::fromLatin1(format.encoding))
            .arg(format.changesFromLine),
        u"提示"_s);
}

void frmM::openFiles(const QStringList& paths) {
  for (const QString& path : paths)
    guarded([&] {
      Pane& pane = *panes_[size_t(paneForFile(path))];
      openInto(pane, path);
      // At start the pane holds the file as it is on disk: nothing in it is unsaved yet.
      markSaved(pane);
    });
}

void frmM::save(Pane& pane) {
  // A pane without a file gets one through Save As; if the user closes that dialog without a
  // choice the pane stays as it was, unsaved text and all.
  if (pane.hasFile == vbFalse) {
    saveAs(pane);
    return;
  }
  if (!mayOverwrite(pane) || !mayEncode(pane) || !mayRewrite(pane)) return;
  pane.box.saveFile(pane.file, platform::RichTextPane::PlainText);
  markSaved(pane);
}

void frmM::saveAs(Pane& pane) {
  dlgCommonDialog.DialogTitle = text(kSaveAsTitle);
  dlgCommonDialog.Filter = text(pane.filter);
  dlgCommonDialog.ShowSave();
  const QString chosen = dlgCommonDialog.FileName;
  if (chosen.isEmpty() || !mayEncode(pane) || !mayRewrite(pane)) return;
  pane.box.saveFile(chosen, platform::RichTextPane::PlainText);
  pane.file = chosen;
  window_->form().setCaption(chosen);
  pane.hasFile = vbTrue;
  markSaved(pane);
  rememberRecent(chosen);
  rememberPage();
}

bool frmM::mayOverwrite(Pane& pane) {
  if (!pane.box.fileChangedOnDisk(pane.file)) return true;
  return services_.messageBox.askYesNo(
             u"“%1”在读入或上次保存之后已被其他程序修改。\n\n要用这里的内容覆盖它吗？"
             u"选“否”保留其他程序的修改，不保存。"_s.arg(formats::shownName(pane.file)),
             u"提示"_s) == platform::MessageBox::Yes;
}

bool frmM::mayEncode(Pane& pane) {
  const std::optional<formats::Unencodable> unencodable = pane.box.unencodableCharacter();
  if (!unencodable) return true;
  formats::TextFileFormat format = pane.box.fileFormat();
  const QString codePoint = QString::number(unencodable->character.toUcs4().value(0), 16)
                                .toUpper()
                                .rightJustified(4, u'0');
  if (services_.messageBox.askYesNo(
          u"第 %1 行的字符“%2”（U+%3）无法用这个文件的编码 %4 保存。\n\n改用 UTF-8 保存吗？"
          u"选“否”不保存。"_s.arg(unencodable->line)
              .arg(unencodable->character, codePoint, QString::fromLatin1(format.encoding)),
          u"提示"_s) == platform::MessageBox::No)
    return false;
  pane.box.setFileFormat(format.inEncoding("UTF-8", false));
  return true;
}

bool frmM::mayRewrite(Pane& pane) {
  formats::TextFileFormat format = pane.box.fileFormat();
  if (format.changesFromLine == 0) return true;
  if (services_.messageBox.askYesNo(
          u"这个文件用 %1 无法按原样写回：从第 %2 行起，写出的字节将与原文件不同。\n\n仍要保存吗？"
          u"选“否”不保存。"_s.arg(QString::fromLatin1(format.encoding))
              .arg(format.changesFromLine),
          u"提示"_s) == platform::MessageBox::No)
    return false;
  format.changesFromLine = 0;
  pane.box.setFileFormat(format);
  return true;
}

void frmM::mnuFileSave_Click() { save(*panes_[0]); }
void frmM::mnuFileSaveAs_Click() { saveAs(*panes_[0]); }
void frmM::SaveCss() { save(*panes_[1]); }
void frmM::SaveCssAs() { saveAs(*panes_[1]); }
void frmM::SaveJs() { save(*panes_[2]); }
void frmM::SaveJsAs() { saveAs(*panes_[2]); }
void frmM::Label1_DblClick() { mnuFileSave_Click(); }
void frmM::Label4_DblClick() { SaveCss(); }
void frmM::Label5_DblClick() { SaveJs(); }

void frmM::mnuFilePrint_Click() {
  dlgCommonDialog.Flags = kPrintFlags;
  if (RichTextBox1.selLength() != 0) dlgCommonDialog.Flags += platform::CommonDialog::PD_SELECTION;
  platform::PrinterDevice* printer = dlgCommonDialog.ShowPrinter();
  if (!printer) return;  // closed without a choice: nothing to print on
  RichTextBox1.selPrint(*printer);
}

void frmM::mnuFileExport_Click() {
  dlgCommonDialog.DialogTitle = text(kExportTitle);
  dlgCommonDialog.Filter = text(kHtmlFilter);
  dlgCommonDialog.ShowSave();
  const QString chosen = dlgCommonDialog.FileName;
  if (chosen.isEmpty()) return;
  try {
    platform::writeWholeFile(chosen, standalonePageOfPanes(previewPanes(), false));
  } catch (const platform::PlatformFailure& failure) {
    throw platform::PlatformFailure(u"导出"_s, failure.file(), failure.reason());
  }
}

void frmM::mnuFileBrowser_Click() {
  // The browser reads the page from a file of the user's alone, whose relative addresses lead
  // to the page's folder as in the preview.
  const QString file = BrowserPageFile();
  platform::preparePrivateFile(file);
  platform::writeWholeFile(file, standalonePageOfPanes(previewPanes(), true));
  services_.programStarter.shell(
      BrowserCommandLine(file),
      [this, alive = std::weak_ptr<const bool>(alive_), file](const QString& reason) {
        if (alive.expired()) return;
        services_.messageBox.reportFailure(
            platform::PlatformFailure(u"在浏览器中打开"_s, file, reason).describe(), u"Tavelin"_s);
      });
}

void frmM::mnuFileExit_Click() { window_->form().unload(); }

void frmM::mnuFileSaveAll_Click() {
  // Each pane on its own: a pane whose Save As is cancelled or whose write fails keeps its text
  // and is reported, and the panes after it are saved all the same.
  for (auto& pane : panes_)
    if (pane->dirty == vbTrue) guarded([&] { save(*pane); });
}

// ---- Edit and format commands ----

void frmM::mnuEditCopy_Click() { services_.clipboard.setText(RichTextBox1.selText()); }

void frmM::mnuEditCut_Click() {
  mnuEditCopy_Click();
  RichTextBox1.setSelText(QString());
}

void frmM::mnuEditPaste_Click() { RichTextBox1.setSelText(services_.clipboard.text()); }

// Find and replace work in the pane the user sees, unlike the other edit commands.
frmM::Pane& frmM::shownPane() {
  for (auto& pane : panes_)
    if (pane->box.heightTwips() > 0) return *pane;
  return *panes_[0];
}

void frmM::mnuEditFind_Click() {
  window_->findReplace().showFor(shownPane().box, platform::FindReplace::Page::Find);
}

void frmM::mnuEditReplace_Click() {
  window_->findReplace().showFor(shownPane().box, platform::FindReplace::Page::Replace);
}

void frmM::mnuEditGoTo_Click() {
  window_->findReplace().showFor(shownPane().box, platform::FindReplace::Page::GoToLine);
}

// Undo, Redo and Select All act where the user looks, as Find does; a pane with the focus takes
// their keys itself.
void frmM::mnuEditUndo_Click() { shownPane().box.undoEdit(); }
void frmM::mnuEditRedo_Click() { shownPane().box.redoEdit(); }
void frmM::mnuEditSelectAll_Click() { shownPane().box.selectAllText(); }

void frmM::mnuTxtBold_Click() { RichTextBox1.setSelBold(!RichTextBox1.selBold()); }
void frmM::mnuTxtItalic_Click() { RichTextBox1.setSelItalic(!RichTextBox1.selItalic()); }
void frmM::mnuTxtUnderline_Click() { RichTextBox1.setSelUnderline(!RichTextBox1.selUnderline()); }

void frmM::mnuTxtColor_Click() {
  // A colour dialog closed without a choice formats nothing.
  if (!dlgCommonDialog.ShowColor()) return;
  RichTextBox1.setSelColor(dlgCommonDialog.Color);
}

void frmM::mnuTxtFont_Click() {
  dlgCommonDialog.Flags = kFontFlags;
  // The dialog opens at the font the selection has, which the user means to change.
  dlgCommonDialog.FontName = RichTextBox1.selFontName();
  dlgCommonDialog.FontSize = RichTextBox1.selFontSize();
  dlgCommonDialog.FontBold = RichTextBox1.selBold();
  dlgCommonDialog.FontItalic = RichTextBox1.selItalic();
  dlgCommonDialog.FontUnderline = RichTextBox1.selUnderline();
  // A font dialog closed without a choice formats nothing.
  if (!dlgCommonDialog.ShowFont()) return;
  RichTextBox1.setSelFontName(dlgCommonDialog.FontName);
  RichTextBox1.setSelFontSize(dlgCommonDialog.FontSize);
  RichTextBox1.setSelBold(dlgCommonDialog.FontBold);
  RichTextBox1.setSelItalic(dlgCommonDialog.FontItalic);
  RichTextBox1.setSelUnderline(dlgCommonDialog.FontUnderline);
  RichTextBox1.setSelStrikeThru(dlgCommonDialog.FontStrikethru);
}

void frmM::mnuTxtL_Click() {
  mnuTxtR.setChecked(false);
  mnuTxtL.setChecked(true);
  mnuTxtC.setChecked(false);
  RichTextBox1.setSelAlignment(platform::RichTextPane::AlignLeft);
}

void frmM::mnuTxtC_Click() {
  mnuTxtR.setChecked(false);
  mnuTxtL.setChecked(false);
  mnuTxtC.setChecked(true);
  RichTextBox1.setSelAlignment(platform::RichTextPane::AlignCenter);
}

void frmM::mnuTxtR_Click() {
  mnuTxtR.setChecked(true);
  mnuTxtL.setChecked(false);
  mnuTxtC.setChecked(false);
  RichTextBox1.setSelAlignment(platform::RichTextPane::AlignRight);
}

void frmM::mnuViewToolbar_Click() {
  mnuViewToolbar.setChecked(!mnuViewToolbar.checked());
  tbToolBar.setVisible(mnuViewToolbar.checked());
}

void frmM::mnuViewLive_Click() {
  mnuViewLive.setChecked(!mnuViewLive.checked());
  if (!mnuViewLive.checked()) Timer2.setEnabled(false);
  remember(keys::kLivePreview, mnuViewLive.checked());
}

void frmM::mnuViewDevTools_Click() { WebBrowser1.showDeveloperTools(); }

void frmM::setPreviewWidth(int cssPixels) {
  previewWidth_ = std::max(0, cssPixels);
  for (const PageWidthItem& row : kPageWidths)
    window_->menuItem(row.item).setChecked(row.width == previewWidth_);
  WebBrowser1.setPageWidth(previewWidth_, previewZoom_);
  rememberNumber(keys::kPreviewWidth, previewWidth_);
}

void frmM::setPreviewZoom(double zoom) {
  previewZoom_ = std::clamp(zoom, kZoomSteps[0], std::end(kZoomSteps)[-1]);
  WebBrowser1.setPageWidth(previewWidth_, previewZoom_);
  rememberNumber(keys::kPreviewZoom, previewZoom_);
}

void frmM::mnuViewWidthOwn_Click() { setPreviewWidth(0); }
void frmM::mnuViewWidthPhone_Click() { setPreviewWidth(375); }
void frmM::mnuViewWidthTablet_Click() { setPreviewWidth(768); }
void frmM::mnuViewWidthLaptop_Click() { setPreviewWidth(1280); }
void frmM::mnuViewZoomIn_Click() { setPreviewZoom(nextZoom(previewZoom_, true)); }
void frmM::mnuViewZoomOut_Click() { setPreviewZoom(nextZoom(previewZoom_, false)); }
void frmM::mnuViewZoomReset_Click() { setPreviewZoom(1); }
void frmM::mnuViewLineNumbers_Click() { setLineNumbersShown(!lineNumbersShown()); }

void frmM::setPaneZoom(double zoom) {
  // Below half the text is unreadable, beyond three times a pane holds a few words a line.
  paneZoom_ = std::clamp(zoom, kPaneZoomLeast, kPaneZoomMost);
  for (auto& pane : panes_) pane->box.setZoom(paneZoom_);
  rememberNumber(keys::kPaneZoom, paneZoom_);
}

void frmM::mnuViewPaneZoomIn_Click() { setPaneZoom(nextZoom(paneZoom_, true)); }
void frmM::mnuViewPaneZoomOut_Click() { setPaneZoom(nextZoom(paneZoom_, false)); }
void frmM::mnuViewPaneZoomReset_Click() { setPaneZoom(1); }

void frmM::setLineNumbersShown(bool shown) {
  mnuViewLineNumbers.setChecked(shown);
  for (auto& pane : panes_) pane->box.setLineNumbersShown(shown);
  remember(keys::kLineNumbers, shown);
}

bool frmM::lineNumbersShown() const { return mnuViewLineNumbers.checked(); }

void frmM::tbToolBar_ButtonClick(const QString& Key) {
  struct Dispatch {
    const char* key;
    void (frmM::*command)();
  };
  static constexpr Dispatch kDispatch[] = {
      {"新建", &frmM::mnuFileNew_Click},      {"打开", &frmM::mnuFileOpen_Click},
      {"保存", &frmM::mnuFileSave_Click},     {"打印", &frmM::mnuFilePrint_Click},
      {"剪切", &frmM::mnuEditCut_Click},      {"复制", &frmM::mnuEditCopy_Click},
      {"粘贴", &frmM::mnuEditPaste_Click},    {"字体", &frmM::mnuTxtFont_Click},
      {"字体颜色", &frmM::mnuTxtColor_Click}, {"粗体", &frmM::mnuTxtBold_Click},
      {"斜体", &frmM::mnuTxtItalic_Click},    {"下划线", &frmM::mnuTxtUnderline_Click},
      {"左对齐", &frmM::mnuTxtL_Click},       {"置中", &frmM::mnuTxtC_Click},
      {"右对齐", &frmM::mnuTxtR_Click},
  };
  for (const Dispatch& row : kDispatch) {
    if (Key == text(row.key)) {
      (this->*row.command)();
      return;
    }
  }
}

// ---- Preview, links and clock ----

void frmM::Command1_Click() {
  const QString preview = PreviewFile();
  platform::preparePrivateFile(preview);
  writePreview(preview);
  showPanes();
}

void frmM::writePreview(const QString& preview) {
  // Only Save asks about a character the page's encoding cannot hold; Run shows the page anyway.
  if (!RichTextBox1.unencodableCharacter()) {
    RichTextBox1.saveFile(preview, platform::RichTextPane::PlainText);
    return;
  }
  struct FormatKept {
    platform::RichTextPane& pane;
    formats::TextFileFormat format;
    ~FormatKept() { pane.setFileFormat(format); }
  } kept{RichTextBox1, RichTextBox1.fileFormat()};
  RichTextBox1.setFileFormat(kept.format.inEncoding("UTF-8", false));
  RichTextBox1.saveFile(preview, platform::RichTextPane::PlainText);
}

// The preview is the panes' text as it is now, whatever their files hold.
PreviewPanes frmM::previewPanes() const {
  return {RichTextBox1, RichTextBox2, RichTextBox3, strHtmlFile, strCssFile, strJsFile};
}

void frmM::showPanes() {
  const auto site = previewOfPanes(previewPanes());
  if (!homeFolderNoticed_ && site->root() == preview::cleanAbsolute(QDir::homePath())) {
    homeFolderNoticed_ = true;
    services_.messageBox.inform(
        u"这个页面在你的主文件夹里。预览会把页面所在的文件夹提供给页面，页面中的脚本可以读取"
        u"其中的文件并把它们发送出去（以点开头的文件和文件夹除外）。"
        u"把页面放进一个单独的文件夹会更安全。"_s,
        u"运行结果"_s);
  }
  WebBrowser1.showPreview(site);
  shownSite_ = site;
  if (caretPane_ >= 0) Timer3.setEnabled(true);
}

// Live preview waits for a pause in the typing: each change starts the wait anew and reads
// nothing, so typing costs the same with it on. A refresh still loading when typing goes on is
// out of date already; stopping it keeps the engine from competing with the typing (a large page
// takes seconds to load), and the next pause brings the page up to date.
void frmM::paneTyped() {
  if (!mnuViewLive.checked()) return;
  WebBrowser1.stop();
  Timer2.setEnabled(true);
}

void frmM::Timer2_Timer() {
  Timer2.setEnabled(false);
  showPanes();
}

void frmM::RichTextBox_Checked(preview::Source Pane, const language::Problems& Problems,
                               const QString& Note) {
  WebBrowser1.showCheck(Pane, Problems, Note);
}

void frmM::WebBrowser1_SourceClick(preview::SourceLine Source) {
  switch (Source.source) {
    case preview::Source::Html:
      Label1_Click();
      RichTextBox1.setCaretLine(Source.line);
      break;
    case preview::Source::Css:
      Label4_Click();
      RichTextBox2.setCaretLine(Source.line);
      break;
    case preview::Source::Js:
      Label5_Click();
      RichTextBox3.setCaretLine(Source.line);
      break;
    case preview::Source::None:
      break;
  }
}

// A link, a new window or a script of the page would take the preview away from the page, or
// have the desktop start whatever program claims the address (`vscode:`, `ssh:`, `mailto:`).
void frmM::WebBrowser1_LeavePage(const QUrl& Address, std::int16_t& Cancel) {
  const QString question =
      u"预览中的页面要打开页面以外的地址：\n\n%1\n\n"
      u"网页地址会在预览中打开；其他地址会交给系统，可能启动别的程序。要打开吗？"_s.arg(
          Address.toDisplayString());
  if (services_.messageBox.askCaution(question, u"打开链接"_s) == platform::MessageBox::Yes)
    Cancel = 0;
}

void frmM::Label3_Click() { WebBrowser1.navigate(FeedbackUrl()); }

void frmM::qzone_Click() {
  // The launcher may give up after this handler returned: the window, if still there, says so.
  services_.programStarter.shell(
      PersonalPageCommandLine(),
      [this, alive = std::weak_ptr<const bool>(alive_)](const QString& reason) {
        if (alive.expired()) return;
        services_.messageBox.reportFailure(
            platform::PlatformFailure(u"打开网页"_s, PersonalPageUrl(), reason).describe(),
            u"Tavelin"_s);
      });
}

void frmM::Timer1_Timer() { Text2.setText(ClockText(services_.clock.now())); }

// ---- Events to handlers ----

void frmM::bindEvents() {
  using Event = platform::Window::Event;
  struct Binding {
    const char* control;
    Event event;
    void (frmM::*handler)();
  };
  static constexpr Binding kBindings[] = {
      {"RichTextBox1", Event::Change, &frmM::RichTextBox1_Change},
      {"RichTextBox2", Event::Change, &frmM::RichTextBox2_Change},
      {"RichTextBox3", Event::Change, &frmM::RichTextBox3_Change},
      {"Label1", Event::Click, &frmM::Label1_Click},
      {"Label4", Event::Click, &frmM::Label4_Click},
      {"Label5", Event::Click, &frmM::Label5_Click},
      {"Label1", Event::DblClick, &frmM::Label1_DblClick},
      {"Label4", Event::DblClick, &frmM::Label4_DblClick},
      {"Label5", Event::DblClick, &frmM::Label5_DblClick},
      {"Label3", Event::Click, &frmM::Label3_Click},
      {"Command1", Event::Click, &frmM::Command1_Click},
      {"Timer1", Event::Timer, &frmM::Timer1_Timer},
      {"Timer2", Event::Timer, &frmM::Timer2_Timer},
      {"Timer3", Event::Timer, &frmM::Timer3_Timer},
      {"mnuViewSync", Event::Click, &frmM::mnuViewSync_Click},
      {"mnuViewInspect", Event::Click, &frmM::mnuViewInspect_Click},
      {"mnuFileNew", Event::Click, &frmM::mnuFileNew_Click},
      {"mnuFileOpen", Event::Click, &frmM::mnuFileOpen_Click},
      {"mnuFileSave", Event::Click, &frmM::mnuFileSave_Click},
      {"mnuFileSaveAs", Event::Click, &frmM::mnuFileSaveAs_Click},
      {"mnuFilePrint", Event::Click, &frmM::mnuFilePrint_Click},
      {"mnuFileExport", Event::Click, &frmM::mnuFileExport_Click},
      {"mnuFileBrowser", Event::Click, &frmM::mnuFileBrowser_Click},
      {"mnuFileExit", Event::Click, &frmM::mnuFileExit_Click},
      {"mnuFileSaveAll", Event::Click, &frmM::mnuFileSaveAll_Click},
      {"mnuFileLastPage", Event::Click, &frmM::mnuFileLastPage_Click},
      {"mnuEditCut", Event::Click, &frmM::mnuEditCut_Click},
      {"mnuEditCopy", Event::Click, &frmM::mnuEditCopy_Click},
      {"mnuEditPaste", Event::Click, &frmM::mnuEditPaste_Click},
      {"mnuEditFind", Event::Click, &frmM::mnuEditFind_Click},
      {"mnuEditReplace", Event::Click, &frmM::mnuEditReplace_Click},
      {"mnuEditGoTo", Event::Click, &frmM::mnuEditGoTo_Click},
      {"mnuEditUndo", Event::Click, &frmM::mnuEditUndo_Click},
      {"mnuEditRedo", Event::Click, &frmM::mnuEditRedo_Click},
      {"mnuEditSelectAll", Event::Click, &frmM::mnuEditSelectAll_Click},
      {"mnuViewToolbar", Event::Click, &frmM::mnuViewToolbar_Click},
      {"mnuViewLive", Event::Click, &frmM::mnuViewLive_Click},
      {"mnuViewDevTools", Event::Click, &frmM::mnuViewDevTools_Click},
      {"mnuViewWidthOwn", Event::Click, &frmM::mnuViewWidthOwn_Click},
      {"mnuViewWidthPhone", Event::Click, &frmM::mnuViewWidthPhone_Click},
      {"mnuViewWidthTablet", Event::Click, &frmM::mnuViewWidthTablet_Click},
      {"mnuViewWidthLaptop", Event::Click, &frmM::mnuViewWidthLaptop_Click},
      {"mnuViewZoomIn", Event::Click, &frmM::mnuViewZoomIn_Click},
      {"mnuViewZoomOut", Event::Click, &frmM::mnuViewZoomOut_Click},
      {"mnuViewZoomReset", Event::Click, &frmM::mnuViewZoomReset_Click},
      {"mnuViewLineNumbers", Event::Click, &frmM::mnuViewLineNumbers_Click},
      {"mnuViewPaneZoomIn", Event::Click, &frmM::mnuViewPaneZoomIn_Click},
      {"mnuViewPaneZoomOut", Event::Click, &frmM::mnuViewPaneZoomOut_Click},
      {"mnuViewPaneZoomReset", Event::Click, &frmM::mnuViewPaneZoomReset_Click},
      {"mnuTxtFont", Event::Click, &frmM::mnuTxtFont_Click},
      {"mnuTxtColor", Event::Click, &frmM::mnuTxtColor_Click},
      {"mnuTxtBold", Event::Click, &frmM::mnuTxtBold_Click},
      {"mnuTxtItalic", Event::Click, &frmM::mnuTxtItalic_Click},
      {"mnuTxtUnderline", Event::Click, &frmM::mnuTxtUnderline_Click},
      {"mnuTxtL", Event::Click, &frmM::mnuTxtL_Click},
      {"mnuTxtC", Event::Click, &frmM::mnuTxtC_Click},
      {"mnuTxtR", Event::Click, &frmM::mnuTxtR_Click},
      {"qzone", Event::Click, &frmM::qzone_Click},
  };
  for (const Binding& b : kBindings)
    window_->on(b.control, b.event,
                [this, handler = b.handler] { guarded([&] { (this->*handler)(); }); });
  window_->onButtonClick(
      "tbToolBar", [this](const QString& key) { guarded([&] { tbToolBar_ButtonClick(key); }); });
  window_->onEntryClick("mnuFileRecent",
                        [this](int index) { guarded([&] { mnuFileRecent_Click(index); }); });
  window_->onQueryUnload(
      [this](std::int16_t& cancel, int mode) { guarded([&] { Form_QueryUnload(cancel, mode); }); });
  window_->onResize([this] { Form_Resize(); });
  WebBrowser1.onSourceClick(
      [this](preview::SourceLine source) { guarded([&] { WebBrowser1_SourceClick(source); }); });
  WebBrowser1.onElementPick([this](const preview::PickedElement& element) {
    guarded([&] { WebBrowser1_ElementPick(element); });
  });
  WebBrowser1.setFollowCaret(mnuViewSync.checked());
  const std::pair<platform::RichTextPane*, preview::Source> checked[] = {
      {&RichTextBox1, preview::Source::Html},
      {&RichTextBox2, preview::Source::Css},
      {&RichTextBox3, preview::Source::Js}};
  for (auto [box, source] : checked)
    box->onCheck([this, source](const language::Problems& problems, const QString& note) {
      guarded([&] { RichTextBox_Checked(source, problems, note); });
    });
  RichTextBox1.onCaretMove([this] { caretMoved(0); });
  RichTextBox2.onCaretMove([this] { caretMoved(1); });
  WebBrowser1.onLeavePage([this](const QUrl& address) {
    std::int16_t cancel = vbTrue;  // a failure keeps the page where it is
    guarded([&] { WebBrowser1_LeavePage(address, cancel); });
    return cancel == 0;
  });
}

}  // namespace tavelin::editor
