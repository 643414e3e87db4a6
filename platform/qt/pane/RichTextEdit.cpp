#include "RichTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

#include "AutoIndent.h"
#include "CodeKeys.h"
#include "FileWriter.h"
#include "MatchHighlighting.h"
#include "PagePrinter.h"
#include "PaneCheck.h"
#include "PaneCheckers.h"
#include "PlatformFailure.h"
#include "PrinterDevice.h"
#include "RegularFile.h"
#include "RtfIntoDocument.h"
#include "SyntaxColouring.h"
#include "formats/TextFileDecoder.h"
#include "formats/TextFileEncoder.h"
#include "formats/rtf/RtfDocument.h"
#include "platform/qt/Twips.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

// Larger files would take the pane's memory many times over; nobody edits such a page by hand.
constexpr qint64 kLargestFile = 256LL * 1024 * 1024;

// Formatting the selection changes no character, and neither does changing how the text is laid
// out, so neither must look like an edit to the pane's change handling.
class QuietFormatting {
 public:
  explicit QuietFormatting(bool& flag) : flag_(flag) { flag_ = true; }
  ~QuietFormatting() { flag_ = false; }

 private:
  bool& flag_;
};

// The characters as a file holds them: paragraph separators become line ends and everything
// else stays as typed. (The toolkit's plain text also turns a non-breaking space into an ordinary
// one and U+2028 into a line end, which would change the page on every save; U+2028 is legal in
// a script's strings.)
QString plainTextOf(QString text) {
  for (QChar& ch : text) {
    switch (ch.unicode()) {
      case QChar::ParagraphSeparator:
      case 0xFDD0:  // start and end of a frame
      case 0xFDD1:
        ch = u'\n';
        break;
      default:
        break;
    }
  }
  return text;
}

}  // namespace

RichTextEdit::RichTextEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  // Tab walks the window's controls like everywhere else in it; Ctrl+Tab types the tab.
  setTabChangesFocus(true);
  gutter_ = new LineNumberGutter(this, [this](int width) { setViewportMargins(width, 0, 0, 0); });
  connect(this, &QTextEdit::cursorPositionChanged, this,
          [this] { highlights_.setLayer(PaneHighlights::CaretLine, {caretLineSelection(*this)}); });
  matching_ = new MatchHighlighting(*this);
  connect(document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
    // Colours shown over the text are not a change of it.
    const bool redecorating = unwrapped_ && unwrapped_->isRedecorating();
    if (formatting_ || redecorating) return;
    if (check_) check_->textChanged();
    if (changed_) changed_();
  });
  // The document settles whether it is modified only after it reported the change, so Undo back
  // to the file's text, or Redo away from it, is reported again once it has.
  connect(document(), &QTextDocument::modificationChanged, this, [this](bool) {
    if (!formatting_ && changed_) changed_();
  });
}

void RichTextEdit::setPaneFont(const QFont& font) {
  paneFont_ = font;
  rtfFormat_ = QTextCharFormat();
  rtfFormat_.setFont(font);
  paneFormat_ = rtfFormat_;
  paneFormat_.clearProperty(QTextFormat::FontPointSize);
  paneFormat_.clearProperty(QTextFormat::FontPixelSize);
  setZoom(zoom_);
  setCurrentCharFormat(paneFormat_);
}

void RichTextEdit::setZoom(double factor) {
  zoom_ = factor;
  QFont shown = paneFont_;
  if (paneFont_.pointSizeF() > 0) shown.setPointSizeF(paneFont_.pointSizeF() * factor);
  // The gutter follows the widget's font; the text follows the document's default.
  setFont(shown);
  document()->setDefaultFont(shown);
}

void RichTextEdit::switchWordWrapOff() {
  setLineWrapMode(QTextEdit::NoWrap);
  if (unwrapped_) return;
  // The toolkit's layout walks every paragraph after an edit; without wrapping a paragraph's
  // height is its own business, which the unwrapped layout turns into cost per edit that does not
  // grow with the text. Installing it reports the whole text as changed, which it is not.
  QuietFormatting quiet(formatting_);
  auto* layout = new UnwrappedDocumentLayout(document());
  document()->setDocumentLayout(layout);
  unwrapped_ = layout;
  // Background layout steps settle estimated heights, possibly above the view: keep the
  // paragraph at the top of the view where it is rather than let the text jump.
  connect(layout, &UnwrappedDocumentLayout::blocksAboutToMove, this, [this] {
    const int y = verticalScrollBar()->value();
    anchorPosition_ = -1;
    if (y == 0 || !unwrapped_) return;
    const QTextBlock top = unwrapped_->blockAt(y);
    anchorPosition_ = top.position();
    anchorOffset_ = y - unwrapped_->blockTop(top);
  });
  connect(layout, &UnwrappedDocumentLayout::blocksMoved, this, [this] {
    if (anchorPosition_ < 0 || !unwrapped_) return;
    const QTextBlock top = document()->findBlock(anchorPosition_);
    anchorPosition_ = -1;
    if (top.isValid())
      verticalScrollBar()->setValue(int(std::lround(unwrapped_->blockTop(top) + anchorOffset_)));
  });
  updateAlignmentWidth();
  installColouring();
}

void RichTextEdit::setSyntax(Syntax syntax) {
  if (syntax == syntax_) return;
  syntax_ = syntax;
  installColouring();
  installCheck();
}

void RichTextEdit::installCheck() {
  delete check_;
  check_ = nullptr;
  highlights_.setLayer(PaneHighlights::Problems, {});
  PaneCheck::Checker checker = checkerFor(syntax_);
  if (!checker) return;
  check_ = new PaneCheck(
      *this, highlights_, [this] { return text(); }, std::move(checker));
  check_->setReported([this](const language::Problems& problems, const QString& note) {
    if (checked_) checked_(problems, note);
  });
  if (!document()->isEmpty()) check_->textChanged();
}

void RichTextEdit::onCheck(std::function<void(const language::Problems&, const QString&)> handler) {
  checked_ = std::move(handler);
}

std::optional<lexers::Language> RichTextEdit::language() const {
  if (!colouring_) return std::nullopt;
  return colouring_->language();
}

std::optional<lexers::Language> RichTextEdit::languageOf(Syntax syntax) {
  switch (syntax) {
    case Syntax::Html:
      return lexers::Language::Html;
    case Syntax::Css:
      return lexers::Language::Css;
    case Syntax::JavaScript:
      return lexers::Language::JavaScript;
    default:
      return std::nullopt;
  }
}

std::optional<lexers::LexState> RichTextEdit::lexStateAt(const QTextBlock& block, bool lex) {
  if (!colouring_) return std::nullopt;
  return colouring_->startStateOf(block, lex);
}

void RichTextEdit::installColouring() {
  if (!unwrapped_) return;
  unwrapped_->setDecorator(nullptr);
  delete colouring_;
  colouring_ = nullptr;
  const std::optional<lexers::Language> language = languageOf(syntax_);
  if (!language) return;
  auto* colouring = new SyntaxColouring(document(), *language, *unwrapped_);
  connect(colouring, &SyntaxColouring::recoloured, viewport(), qOverload<>(&QWidget::update));
  connect(colouring, &SyntaxColouring::recoloured, this, &RichTextEdit::lexStatesCaughtUp);
  unwrapped_->setDecorator(colouring);
  colouring_ = colouring;
}

void RichTextEdit::keyPressEvent(QKeyEvent* event) {
  // As in the multi-line fields of dialogs: with Tab taken by the focus, Ctrl+Tab indents.
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
    insertPlainText(u"\t"_s);
    event->accept();
    return;
  }
  // Shift+Enter would put U+2028 into the paragraph: it looks like a line end but is written as
  // that character, which nobody wants in a page's source. Here it ends the line as Enter does.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & Qt::ShiftModifier)) {
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                    event->text(), event->isAutoRepeat(), ushort(event->count()));
    keyPressEvent(&plain);
    event->setAccepted(plain.isAccepted());
    return;
  }
  if (insertIndentedParagraph(*this, *event)) return;
  if (handleCodeKey(*this, *event)) return;
  QTextEdit::keyPressEvent(event);
}

void RichTextEdit::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  gutter_->place();
  updateAlignmentWidth();
}

void RichTextEdit::setLineNumbersShown(bool shown) { gutter_->setShown(shown); }

bool RichTextEdit::lineNumbersShown() const { return gutter_->isShown(); }

void RichTextEdit::setMatchMarking(bool on) { matching_->setEnabled(on); }

void RichTextEdit::undoEdit() { undo(); }

void RichTextEdit::redoEdit() { redo(); }

void RichTextEdit::selectAllText() { selectAll(); }

void RichTextEdit::updateAlignmentWidth() {
  if (unwrapped_)
    unwrapped_->setAlignmentWidth(viewport()->width() - 2 * document()->documentMargin());
}

bool RichTextEdit::wordWrapIsOff() const { return lineWrapMode() == QTextEdit::NoWrap; }

void RichTextEdit::setHeightTwips(float twips) {
  if (!std::isfinite(twips) || twips < 0)
    throw PlatformFailure(u"设置代码编辑区的高度"_s, QString(), u"高度无效"_s);
  resize(width(), int(std::lround(twips / kTwipsPerPixel)));
}

float RichTextEdit::heightTwips() const { return float(QWidget::height() * kTwipsPerPixel); }

QString RichTextEdit::text() const {
  QString text = plainTextOf(document()->toRawText());
  separators_.restoreParagraphSeparators(*document(), text);
  return text;
}

void RichTextEdit::setText(const QString& text) {
  replaceContent([&](QTextCursor& cursor) { cursor.insertText(text, paneFormat_); });
  separators_.markParagraphSeparators(*document(), text);
}

QString RichTextEdit::selText() const {
  // The document's paragraph separators read as line ends, as in the plain text.
  return plainTextOf(textCursor().selectedText());
}

QMimeData* RichTextEdit::createMimeDataFromSelection() const {
  // What the Copy command puts on the clipboard: the characters themselves, where the toolkit
  // would turn U+2028 into a line end and a non-breaking space into a space.
  auto* data = new QMimeData;
  data->setText(selText());
  return data;
}

void RichTextEdit::setSelText(const QString& text) {
  QTextCursor cursor = textCursor();
  cursor.insertText(text);
  setTextCursor(cursor);
}

int RichTextEdit::selLength() const {
  const QTextCursor cursor = textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

bool RichTextEdit::wholeSelection(const std::function<bool(const QTextCharFormat&)>& test) const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return test(cursor.charFormat());
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int from = fragment.position();
      const int to = from + fragment.length();
      if (to <= start || from >= end) continue;
      if (!test(fragment.charFormat())) return false;
    }
  }
  return true;
}

void RichTextEdit::mergeSelection(const QTextCharFormat& format) {
  QuietFormatting quiet(formatting_);
  // Formats the selection, or the caret's typing format when nothing is selected. Once only: a
  // second pass over the selection cost the time again and left a second undo step that did
  // nothing, so Undo seemed not to work after Bold.
  mergeCurrentCharFormat(format);
}

bool RichTextEdit::selBold() const {
  return wholeSelection([](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
}

void RichTextEdit::setSelBold(bool on) {
  QTextCharFormat format;
  format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  mergeSelection(format);
}

bool RichTextEdit::selItalic() const {
  return wholeSelection([](const QTextCharFormat& f) { return f.fontItalic(); });
}

void RichTextEdit::setSelItalic(bool on) {
  QTextCharFormat format;
  format.setFontItalic(on);
  mergeSelection(format);
}

bool RichTextEdit::selUnderline() const {
  return wholeSelection([](const QTextCharFormat& f) { return f.fontUnderline(); });
}

void RichTextEdit::setSelUnderline(bool on) {
  QTextCharFormat format;
  format.setFontUnderline(on);
  mergeSelection(format);
}

void RichTextEdit::setSelStrikeThru(bool on) {
  QTextCharFormat format;
  format.setFontStrikeOut(on);
  mergeSelection(format);
}

void RichTextEdit::setSelColor(std::uint32_t bgr) {
  QTextCharFormat format;
  format.setForeground(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
  mergeSelection(format);
}

QTextCharFormat RichTextEdit::selectionStartFormat() const {
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return currentCharFormat();
  // A cursor reads the format of the character before it: just after the selection's first.
  cursor.setPosition(cursor.selectionStart());
  cursor.movePosition(QTextCursor::NextCharacter);
  return cursor.charFormat();
}

QString RichTextEdit::selFontName() const {
  const QTextCharFormat format = selectionStartFormat();
  const QStringList families = format.fontFamilies().toStringList();
  return families.isEmpty() ? format.font().family() : families.constFirst();
}

float RichTextEdit::selFontSize() const {
  // Text of the pane's own size has none of its own: its size is the described font's, whatever
  // the zoom.
  return float(selectionStartFormat().font().resolve(paneFont_).pointSizeF());
}

void RichTextEdit::setSelFontName(const QString& family) {
  if (family.isEmpty()) return;  // no font chosen: keep what the selection has
  QTextCharFormat format;
  format.setFontFamilies(QStringList{family});
  mergeSelection(format);
}

void RichTextEdit::setSelFontSize(float points) {
  if (!(points > 0) || !std::isfinite(points)) return;  // no size chosen
  QTextCharFormat format;
  format.setFontPointSize(points);
  mergeSelection(format);
}

void RichTextEdit::setSelAlignment(Alignment alignment) {
  QuietFormatting quiet(formatting_);
  QTextBlockFormat format;
  switch (alignment) {
    case AlignLeft:
      format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
      break;
    case AlignRight:
      format.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
      break;
    case AlignCenter:
      format.setAlignment(Qt::AlignHCenter);
      break;
    default:
      throw PlatformFailure(u"对齐所选文字"_s, QString(),
                            u"未知的对齐方式 %1"_s.arg(int(alignment)));
  }
  textCursor().mergeBlockFormat(format);
}

formats::TextFileFormat RichTextEdit::fileFormat() const {
  formats::TextFileFormat format = fileFormat_;
  for (const auto& other : separators_.otherLineEnds(*document()))
    if (other.end != format.lineEnd) format.otherLineEnds.append(other);
  format.keptLines = keptLines_.keptLines(*document(), separators_);
  return format;
}

void RichTextEdit::setFileFormat(const formats::TextFileFormat& format) {
  fileFormat_ = format;
  fileFormat_.otherLineEnds.clear();
  fileFormat_.keptLines.clear();
  separators_.markLineEnds(*document(), format);
  keptLines_.mark(*document(), format.keptLines, separators_);
}

std::optional<formats::Unencodable> RichTextEdit::unencodableCharacter() const {
  // Not read out to be searched when the encoding writes every character: for a large page that
  // would be a second copy of its text at every Save.
  if (formats::holdsEveryCharacter(fileFormat_)) return std::nullopt;
  // A kept line is written as its own bytes, whatever characters it reads as.
  if (keptLines_.isEmpty()) return formats::firstUnencodable(text(), fileFormat_);
  return formats::firstUnencodable(text(), fileFormat());
}

void RichTextEdit::saveFile(const QString& path, FileType type) {
  if (type != PlainText) throw PlatformFailure(u"保存"_s, path, u"只能写入纯文本"_s);
  if (path.isEmpty()) throw PlatformFailure(u"保存"_s, path, u"没有给出文件名"_s);
  const QString content = text();
  const formats::TextFileFormat format = fileFormat();
  const auto bytes = formats::encodeTextFile(content, format);
  if (!bytes) {
    const auto unencodable = formats::firstUnencodable(content, format);
    throw PlatformFailure(
        u"保存"_s, path,
        unencodable ? u"第 %1 行的字符“%2”无法用 %3 编码写出"_s.arg(unencodable->line)
                          .arg(unencodable->character, QString::fromLatin1(format.encoding))
                    : u"不认识的编码 %1"_s.arg(QString::fromLatin1(format.encoding)));
  }
  stamps_.insert(resolvedPath(path), writeFileKeepingIdentity(path, *bytes));
}

void RichTextEdit::setCaretLine(int line) {
  // The line as the page counts it, in the text as the pane hands it out: a U+2029 of the file
  // ends a paragraph of the document but no line of the page.
  const int first = separators_.firstBlockOfLine(*document(), std::max(line, 1) - 1);
  QTextCursor caret(document()->findBlockByNumber(first));
  setTextCursor(caret);
  ensureCursorVisible();
  setFocus(Qt::OtherFocusReason);
}

RichTextPane::LoadedFile RichTextEdit::loadFile(const QString& path) {
  // The file's bytes go as soon as their text is read out of them: the document takes as much
  // room again while the text goes in, and a large file's bytes would only add to that peak.
  FileContent file = readRegularFile(path, kLargestFile, u"打开"_s);
  const QByteArray& bytes = file.bytes;
  if (rtf::looksLikeRtf(std::string_view(bytes.constData(), size_t(bytes.size())))) {
    // RTF is text throughout; only a picture's \bin data carries raw bytes. NUL bytes anywhere
    // else mean a binary file that merely starts with the signature.
    if (bytes.contains('\0') && !bytes.contains("\\bin"))
      throw PlatformFailure(u"打开"_s, path, u"文件开头像 RTF 文档，却含有二进制数据"_s);
    rtf::Document document;
    try {
      document = rtf::readRtf(std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const std::exception& e) {
      throw PlatformFailure(u"打开"_s, path,
                            u"RTF 文档无法读取（"_s + QString::fromUtf8(e.what()) + u"）"_s);
    }
    file.bytes = QByteArray();
    replaceContent([&](QTextCursor& cursor) { insertRtf(cursor, document, rtfFormat_); });
    setFileFormat(formats::TextFileFormat());
    stamps_.insert(resolvedPath(path), file.stamp);
    return {true, 0};
  }
  auto decoded = formats::decodeTextFile(bytes, path);
  if (!decoded) throw PlatformFailure(u"打开"_s, path, u"这不是文本文件"_s);
  file.bytes = QByteArray();
  setText(decoded->text);
  setFileFormat(decoded->format);
  stamps_.insert(resolvedPath(path), file.stamp);
  return {false, decoded->unreadableBytes};
}

bool RichTextEdit::fileChangedOnDisk(const QString& path) const {
  const auto stamp = stamps_.constFind(resolvedPath(path));
  return stamp != stamps_.cend() && changedSince(path, *stamp);
}

std::optional<formats::FileStamp> RichTextEdit::fileStamp(const QString& path) const {
  const auto stamp = stamps_.constFind(resolvedPath(path));
  if (stamp == stamps_.cend()) return std::nullopt;
  return *stamp;
}

void RichTextEdit::setFileStamp(const QString& path, const formats::FileStamp& stamp) {
  stamps_.insert(resolvedPath(path), stamp);
}

void RichTextEdit::keepBindingWithText(std::function<FileBinding()> current,
                                       std::function<void(const FileBinding&)> restore) {
  windowBinding_ = std::move(current);
  restoreWindowBinding_ = std::move(restore);
}

PaneBinding RichTextEdit::binding() const {
  PaneBinding binding;
  if (windowBinding_) binding.window = windowBinding_();
  binding.format = fileFormat();
  binding.paragraphSeparators = separators_.paragraphSeparatorPositions(*document());
  if (binding.window.hasFile) binding.stamp = fileStamp(binding.window.file);
  return binding;
}

void RichTextEdit::rebind(const PaneBinding& binding) {
  // The U+2029 first: the format's other line ends count lines without them.
  separators_.clear();
  separators_.markParagraphSeparatorsAt(*document(), binding.paragraphSeparators);
  setFileFormat(binding.format);
  if (binding.window.hasFile) {
    if (binding.stamp)
      setFileStamp(binding.window.file, *binding.stamp);
    else
      stamps_.remove(resolvedPath(binding.window.file));
  }
  if (restoreWindowBinding_) restoreWindowBinding_(binding.window);
}

void RichTextEdit::replaceContent(const std::function<void(QTextCursor&)>& fill) {
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  const bool hadText = cursor.hasSelection();
  // Undo of this edit brings back the earlier text, and with it the file it belongs to; Redo
  // brings back the new text's.
  BindingUndo bindingUndo(
      *document(), [this] { return binding(); },
      [this](const PaneBinding& other) { rebind(other); }, hadText);
  separators_.clear();
  keptLines_.clear();
  cursor.removeSelectedText();
  // What is left is the old first paragraph, emptied: it must not lend its alignment or font to
  // the new text. An untouched empty pane has nothing to lend, and stays without an edit.
  if (cursor.blockFormat() != QTextBlockFormat()) cursor.setBlockFormat(QTextBlockFormat());
  if (hadText && cursor.blockCharFormat() != paneFormat_) cursor.setBlockCharFormat(paneFormat_);
  cursor.setCharFormat(paneFormat_);
  fill(cursor);
  bindingUndo.finish();
  cursor.endEditBlock();
  cursor.movePosition(QTextCursor::Start);
  setTextCursor(cursor);
}

void RichTextEdit::selPrint(PrinterDevice& device) {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) {
    // Paper gets the described size, not the one the pane is zoomed to.
    const QFont shown = document()->defaultFont();
    document()->setDefaultFont(paneFont_);
    struct Restore {
      QTextDocument& document;
      QFont font;
      ~Restore() { document.setDefaultFont(font); }
    } restore{*document(), shown};
    printPages(*document(), device.printer());
    return;
  }
  QTextDocument selection;
  selection.setDefaultFont(paneFont_);
  QTextCursor(&selection).insertFragment(cursor.selection());
  printPages(selection, device.printer());
}

bool RichTextEdit::modified() const { return document()->isModified(); }

void RichTextEdit::setUnmodified() {
  // Marked by the program, not changed by the user: nothing to report.
  QuietFormatting quiet(formatting_);
  document()->setModified(false);
}

int RichTextEdit::caretPosition() const { return textCursor().position(); }

void RichTextEdit::setCaretPosition(int position) {
  QTextCursor caret(document());
  caret.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
  setTextCursor(caret);
  ensureCursorVisible();
  setFocus(Qt::OtherFocusReason);
}

void RichTextEdit::onCaretMove(std::function<void()> handler) {
  if (!caretMoved_)
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
      if (caretMoved_) caretMoved_();
    });
  caretMoved_ = std::move(handler);
}

void RichTextEdit::takeFocus() { setFocus(Qt::OtherFocusReason); }

void RichTextEdit::onChange(std::function<void()> handler) { changed_ = std::move(handler); }

}  // namespace tavelin::platform
