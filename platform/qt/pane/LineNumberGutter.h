#pragma once

#include <QPixmap>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <vector>

namespace tavelin::platform {

// The band that marks the caret's line across the whole width of the pane.
QTextEdit::ExtraSelection caretLineSelection(const QTextEdit& edit);

// Line numbers down the left of a code pane, inside the pane's own rectangle: the pane gives the
// gutter a margin of its viewport, so the window's layout never changes. Only the paragraphs in
// view are looked at, through the document layout's own look-ups, so the gutter costs the same on
// a 50 MB page as on a small one. The numbers are drawn in the pane's text font and follow it.
// Most keys change no number, no line's place and not the caret's line, yet the gutter is
// painted with the text: it keeps what it drew and draws again only when a row differs.
class LineNumberGutter : public QWidget {
 public:
  // setMargin gives the pane's viewport its left margin (0 while the gutter is hidden).
  LineNumberGutter(QTextEdit* edit, std::function<void(int)> setMargin);

  void setShown(bool shown);
  bool isShown() const { return shown_; }
  // Lays the gutter beside the viewport; the pane calls it whenever it is resized.
  void place();
  // The line number (from 1) drawn at the top of the gutter, and the last one drawn: what a
  // reader of the gutter sees.
  int firstLineShown() const { return firstShown_; }
  int lastLineShown() const { return lastShown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    int number;
    qreal top;
    bool current;
    bool operator==(const Row&) const = default;
  };
  // The numbered rows from the gutter's top to its bottom.
  std::vector<Row> rowsInView() const;
  // Whether what was drawn last is what the rows, size, font and colours would draw now.
  bool drawnIsCurrent(const std::vector<Row>& rows) const;
  void draw(std::vector<Row> rows);
  int wantedWidth() const;
  void updateWidth();

  QTextEdit* edit_;
  std::function<void(int)> setMargin_;
  bool shown_ = true;
  int width_ = 0;
  int digits_ = 0;
  int caretBlock_ = -1;
  int firstShown_ = 0;
  int lastShown_ = 0;
  QPixmap drawn_;
  std::vector<Row> drawnRows_;
  QFont drawnFont_;
  QPalette drawnColours_;
};

}  // namespace tavelin::platform
