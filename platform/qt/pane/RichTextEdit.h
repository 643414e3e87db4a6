#pragma once

#include <QHash>
#include <QPointer>
#include <QTextEdit>
#include <optional>

#include "BindingUndo.h"
#include "FileStamp.h"
#include "KeptLineMarks.h"
#include "LineNumberGutter.h"
#include "PaneHighlights.h"
#include "RichTextPane.h"
#include "SeparatorMarks.h"
#include "UnwrappedDocumentLayout.h"
#include "WindowDescription.h"
#include "formats/lexers/Lexer.h"

namespace tavelin::platform {

class SyntaxColouring;

// The code pane: a QTextEdit that keeps every rich-text operation the editor uses. Once word wrap
// is off it lays its text out with UnwrappedDocumentLayout, so an edit costs the same at the top
// of a 10 MB page as at its end, and replacing the whole text stays quick enough to be one
// ordinary undoable edit of the document.
class RichTextEdit : public QTextEdit, public RichTextPane {
  Q_OBJECT

 public:
  explicit RichTextEdit(QWidget* parent = nullptr);

  void switchWordWrapOff() override;
  bool wordWrapIsOff() const override;
  void setHeightTwips(float twips) override;
  float heightTwips() const override;
  QString text() const override;
  void setText(const QString& text) override;
  QString selText() const override;
  void setSelText(const QString& text) override;
  int selLength() const override;
  bool selBold() const override;
  void setSelBold(bool on) override;
  bool selItalic() const override;
  void setSelItalic(bool on) override;
  bool selUnderline() const override;
  void setSelUnderline(bool on) override;
  void setSelStrikeThru(bool on) override;
  void setSelColor(std::uint32_t bgr) override;
  QString selFontName() const override;
  float selFontSize() const override;
  void setSelFontName(const QString& family) override;
  void setSelFontSize(float points) override;
  void setSelAlignment(Alignment alignment) override;
  formats::TextFileFormat fileFormat() const override;
  void setFileFormat(const formats::TextFileFormat& format) override;
  std::optional<formats::Unencodable> unencodableCharacter() const override;
  void saveFile(const QString& path, FileType type) override;
  LoadedFile loadFile(const QString& path) override;
  bool fileChangedOnDisk(const QString& path) const override;
  std::optional<formats::FileStamp> fileStamp(const QString& path) const override;
  void setFileStamp(const QString& path, const formats::FileStamp& stamp) override;
  void selPrint(PrinterDevice& printer) override;
  void setCaretLine(int line) override;
  int caretPosition() const override;
  void setCaretPosition(int position) override;
  void onCaretMove(std::function<void()> handler) override;
  void keepBindingWithText(std::function<FileBinding()> current,
                           std::function<void(const FileBinding&)> restore) override;
  bool modified() const override;
  void setUnmodified() override;
  void takeFocus() override;
  void completeAcross(RichTextPane& html, RichTextPane& css, RichTextPane& js) override;
  void setCompletionOn(bool on) override;
  void onChange(std::function<void()> handler) override;
  void onCheck(std::function<void(const language::Problems&, const QString&)> handler) override;
  void setLineNumbersShown(bool shown) override;
  bool lineNumbersShown() const override;
  void setZoom(double factor) override;
  double zoom() const override { return zoom_; }
  void undoEdit() override;
  void redoEdit() override;
  void selectAllText() override;

  // The format typed and plain-loaded text appears in.
  void setPaneFont(const QFont& font);
  // The language the pane colours once word wrap is off (the colours need its own layout).
  void setSyntax(Syntax syntax);
  // The extra selections shown over the text, a layer for each thing that marks it.
  PaneHighlights& highlights() { return highlights_; }
  LineNumberGutter& gutter() { return *gutter_; }
  // The check of the pane's language as the user types; none for a pane without one.
  class PaneCheck* check() const {
    return check_;
  }
  // Whether the partner of the bracket or tag at the caret is marked (on unless turned off).
  void setMatchMarking(bool on);
  // The language the pane colours, and the lexer state a line starts in: what the pane's keys and
  // marks read the text with. With `lex` the colouring lexes up to the line when that is a short
  // way; without, only a state already known is given.
  std::optional<lexers::Language> language() const;
  // The language a pane of the syntax is coloured, completed and checked in; none for plain text.
  static std::optional<lexers::Language> languageOf(Syntax syntax);
  std::optional<lexers::LexState> lexStateAt(const QTextBlock& block, bool lex = true);

 Q_SIGNALS:
  // The colouring learnt the states of lines it did not know before.
  void lexStatesCaughtUp();

 public:
 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // Whether every character of the selection (or the caret's format) satisfies test.
  bool wholeSelection(const std::function<bool(const QTextCharFormat&)>& test) const;
  void mergeSelection(const QTextCharFormat& format);
  // The format of the selection's first character, or the caret's typing format.
  QTextCharFormat selectionStartFormat() const;
  // Replaces the whole content with what fill writes through the cursor, as one undoable edit that
  // raises one change. The cursor starts in an empty paragraph of default format and the pane's
  // character format; a reader of formatted files sets its own formats through it.
  void replaceContent(const std::function<void(QTextCursor&)>& fill);
  // What binds the text to a file now, and a binding put back: see keepBindingWithText.
  PaneBinding binding() const;
  void rebind(const PaneBinding& binding);
  void updateAlignmentWidth();
  void installColouring();
  void installCheck();

  std::function<void()> changed_;
  std::function<void()> caretMoved_;
  std::function<FileBinding()> windowBinding_;
  std::function<void(const FileBinding&)> restoreWindowBinding_;
  // Less its other line ends, which separators_ holds, and its kept lines, which keptLines_ holds.
  formats::TextFileFormat fileFormat_;
  SeparatorMarks separators_;
  KeptLineMarks keptLines_;
  // What each file was when this pane last read or wrote it, by its resolved path.
  QHash<QString, FileStamp> stamps_;
  bool formatting_ = false;
  // The pane's text carries the described font without a size, so that it takes the document's
  // default size, which zoom scales; RTF text, shown as formatted, has its sizes of its own.
  QTextCharFormat paneFormat_;
  QTextCharFormat rtfFormat_;
  QFont paneFont_;  // as described, unzoomed
  double zoom_ = 1;
  QPointer<UnwrappedDocumentLayout> unwrapped_;
  Syntax syntax_ = Syntax::None;
  QPointer<SyntaxColouring> colouring_;
  PaneHighlights highlights_{this};
  LineNumberGutter* gutter_;
  class MatchHighlighting* matching_;
  class PaneCheck* check_ = nullptr;
  std::function<void(const language::Problems&, const QString&)> checked_;
  // The paragraph at the top of the view while a background layout step moves paragraphs.
  int anchorPosition_ = -1;
  qreal anchorOffset_ = 0;
};

}  // namespace tavelin::platform
