#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "formats/FileStamp.h"
#include "formats/TextFileEncoder.h"
#include "formats/TextFileFormat.h"
#include "language/Problem.h"

namespace tavelin::platform {

class PrinterDevice;

// What the editor relies on of the rich-text control behind each code pane. Every operation may
// raise PlatformFailure.
class RichTextPane {
 public:
  enum FileType { RichText = 0, PlainText = 1 };
  enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

  virtual ~RichTextPane() = default;

  // Lines run on to the right instead of breaking at the pane's edge.
  virtual void switchWordWrapOff() = 0;
  virtual bool wordWrapIsOff() const = 0;

  // Twips; 0 collapses the pane so it is not seen.
  virtual void setHeightTwips(float twips) = 0;
  virtual float heightTwips() const = 0;

  // The characters as a file holds them, every line end as "\n". U+2028 and U+2029 are characters
  // like any other, not line ends.
  virtual QString text() const = 0;
  virtual void setText(const QString& text) = 0;

  // The selected characters as plain text, empty when nothing is selected. Writing replaces the
  // selection (or inserts at the caret); an empty string deletes the selection.
  virtual QString selText() const = 0;
  virtual void setSelText(const QString& text) = 0;
  virtual int selLength() const = 0;

  // A selection that is only partly formatted reads as not formatted, so a toggle formats all of
  // it.
  virtual bool selBold() const = 0;
  virtual void setSelBold(bool on) = 0;
  virtual bool selItalic() const = 0;
  virtual void setSelItalic(bool on) = 0;
  virtual bool selUnderline() const = 0;
  virtual void setSelUnderline(bool on) = 0;
  virtual void setSelStrikeThru(bool on) = 0;
  virtual void setSelColor(std::uint32_t bgr) = 0;  // 0x00BBGGRR
  // The font of the selection's first character, or the one typing at the caret gets.
  virtual QString selFontName() const = 0;
  virtual float selFontSize() const = 0;
  virtual void setSelFontName(const QString& family) = 0;
  virtual void setSelFontSize(float points) = 0;
  virtual void setSelAlignment(Alignment alignment) = 0;

  // How saveFile writes the text: the format loadFile read it in, each line with its own line end,
  // or UTF-8 without BOM with LF for new text. Setting it gives the text's lines the ends it lists.
  virtual formats::TextFileFormat fileFormat() const = 0;
  virtual void setFileFormat(const formats::TextFileFormat& format) = 0;
  // The first character of the text that the file format's encoding cannot hold, with its line;
  // saveFile refuses to write such text rather than put a stand-in in its place.
  virtual std::optional<formats::Unencodable> unencodableCharacter() const = 0;

  // Writes the whole content as plain text in the pane's file format; only PlainText is
  // supported. A failed write leaves the old file whole. The file stays itself: a symbolic link
  // has its target written, and mode, owner, group and hard links are kept. Only a regular file
  // is replaced: a FIFO or a device is refused.
  virtual void saveFile(const QString& path, FileType type) = 0;
  // What loadFile found in the file.
  struct LoadedFile {
    // Read as an RTF document: its formatting is in the pane, which saveFile would not write.
    bool richText = false;
    // Bytes the file's encoding could not read: each shows as U+FFFD; saveFile keeps them in
    // the lines nobody edited.
    qsizetype unreadableBytes = 0;
  };
  // The window's part of what binds the content to a file: the file Save writes, or none, and
  // what the window shows of it.
  struct FileBinding {
    QString file;
    bool hasFile = false;
    QString caption;
  };
  // Open and New replace the content as one undoable edit, and the binding must follow the text
  // through Undo and Redo of that edit, or Save would write the earlier text over the opened file.
  // Each edit that replaces the whole content (loadFile, setText) keeps the binding in effect on
  // its other side: Undo of it puts back the binding from before, Redo the one from after. The
  // pane keeps the format and the file's stamp itself; `current` tells the window's part as it
  // is now, and `restore` puts one back.
  virtual void keepBindingWithText(std::function<FileBinding()> current,
                                   std::function<void(const FileBinding&)> restore) = 0;
  // Replaces the content with the file's, as one undoable edit. Rich text when the file starts with
  // "{\rtf", else decoded text, whose format fileFormat then gives. Only a regular file is read
  // (a FIFO or a device is refused before it is opened), and none larger than the pane can hold;
  // a file that is not text is refused. A refused file leaves the pane as it was.
  virtual LoadedFile loadFile(const QString& path) = 0;
  // Whether another program changed the file since this pane last read it or wrote it: its size,
  // time and content are no longer what they were then. False for a file the pane has not read or
  // written, and for one that is gone.
  virtual bool fileChangedOnDisk(const QString& path) const = 0;
  // What the file was when this pane last read or wrote it; none when it has not. Kept with unsaved
  // text against a crash and given back with it, so that fileChangedOnDisk still tells another
  // program's change after a restart.
  virtual std::optional<formats::FileStamp> fileStamp(const QString& path) const = 0;
  virtual void setFileStamp(const QString& path, const formats::FileStamp& stamp) = 0;
  // Prints the selection, or the whole content when nothing is selected.
  virtual void selPrint(PrinterDevice& printer) = 0;

  // Puts the caret at the start of the line (1-based, counted as text() splits on "\n"; clamped
  // to the text) and the focus in the pane, scrolled so that the line is seen.
  virtual void setCaretLine(int line) = 0;
  // The caret's place as an offset into text(); setting it also gives the pane the focus and
  // scrolls the caret into sight.
  virtual int caretPosition() const = 0;
  virtual void setCaretPosition(int position) = 0;
  // Raised when the caret moves, by the user or by an edit.
  virtual void onCaretMove(std::function<void()> handler) = 0;

  // Whether the text differs from the one last marked as its file's, as Undo and Redo walk: Undo
  // back to that text makes it unmodified again, Redo away modified.
  virtual bool modified() const = 0;
  // The text as it stands is its file's: just read from it or written to it.
  virtual void setUnmodified() = 0;

  // Gives the pane the keyboard focus, where the user's typing goes.
  virtual void takeFocus() = 0;

  // Completion offers, besides the names of the pane's own language, the names the page's three
  // panes define (this pane among them).
  virtual void completeAcross(RichTextPane& html, RichTextPane& css, RichTextPane& js) = 0;
  // Off, no completion list shows and every key is the pane's own.
  virtual void setCompletionOn(bool on) = 0;

  // Raised after every change of the content, by the user or the program, Undo and Redo
  // included, and again when such a change makes the text modified or unmodified.
  virtual void onChange(std::function<void()> handler) = 0;

  // The pane's language is checked as the user types (see PaneCheck): the handler gets each
  // check's problems, or, with none, a note why the pane is not checked.
  virtual void onCheck(
      std::function<void(const language::Problems& problems, const QString& note)> handler) = 0;

  // Line numbers beside the text, inside the pane's own rectangle.
  virtual void setLineNumbersShown(bool shown) = 0;
  virtual bool lineNumbersShown() const = 0;

  // The size the pane shows its text and line numbers at, 1 being the described font's: a way
  // of looking, no change of the text (nothing unsaved, nothing to undo). A size the user gave
  // characters with the font command stays as given.
  virtual void setZoom(double factor) = 0;
  virtual double zoom() const = 0;

  // The pane's own undo history, and selecting its whole text.
  virtual void undoEdit() = 0;
  virtual void redoEdit() = 0;
  virtual void selectAllText() = 0;
};

}  // namespace tavelin::platform
