/*
 * Paints line numbers in a widget placed in the left margin of a QTextEdit, one for each visible
 * block from the first in view down to the bottom, with the caret's block in bold. updateWidth
 * sizes the gutter for the digits of the block count and passes that width to setMargin_, and
 * place puts the gutter into the margin. paintEvent works out the rows and redraws a cached pixmap
 * only when the rows, size, pixel ratio, font or palette differ from what it holds, then copies
 * the requested area out of it. Scrolling, edits and moving the caret to another block ask for a
 * repaint. Changes in block count or font size the gutter again.
 */
#include "LineNumberGutter.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include "UnwrappedDocumentLayout.h"

namespace tavelin::platform {
namespace {

constexpr int kPadding = 4;  // pixels either side of the numbers

// Counts decimal digits: 1234 gives 4, and 0 or any negative number gives 1.
int digitsOf(int number) {
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

// Where the paragraph's first line starts, in document coordinates. The unwrapped layout knows it
// without shaping the paragraph, which for a line of megabytes is the whole cost of a paint.
qreal topOf(QAbstractTextDocumentLayout& layout, const QTextBlock& block) {
  const qreal margin = block.blockFormat().topMargin();
  if (auto* unwrapped = qobject_cast<UnwrappedDocumentLayout*>(&layout))
    return unwrapped->blockTop(block) + margin;
  return layout.blockBoundingRect(block).top() + margin;
}

// hitTest returns -1 where it finds no position; std::max turns that into the first block.
QTextBlock blockAt(QAbstractTextDocumentLayout& layout, qreal y) {
  if (auto* unwrapped = qobject_cast<UnwrappedDocumentLayout*>(&layout))
    return unwrapped->blockAt(y);
  return layout.document()->findBlock(std::max(0, layout.hitTest(QPointF(0, y), Qt::FuzzyHit)));
}

}  // namespace

// Highlights the caret's whole line at alpha 28 of 255. The cursor's selection is cleared, so the
// format covers the line and not a selected range.
QTextEdit::ExtraSelection caretLineSelection(const QTextEdit& edit) {
  QTextEdit::ExtraSelection line;
  QColor colour = edit.palette().color(QPalette::Highlight);
  colour.setAlpha(28);
  line.format.setBackground(colour);
  line.format.setProperty(QTextFormat::FullWidthSelection, true);
  line.cursor = edit.textCursor();
  line.cursor.clearSelection();
  return line;
}

// A child of the edit, so it lives and moves with it. The event filter passes the edit's font
// changes on to the gutter.
LineNumberGutter::LineNumberGutter(QTextEdit* edit, std::function<void(int)> setMargin)
    : QWidget(edit), edit_(edit), setMargin_(std::move(setMargin)) {
  setAutoFillBackground(false);
  // Every paint covers the whole rectangle asked for, so what lies beneath need not be painted.
  setAttribute(Qt::WA_OpaquePaintEvent);
  edit_->installEventFilter(this);
  connect(edit_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
  connect(edit_, &QTextEdit::cursorPositionChanged, this, [this] {
    const int block = edit_->textCursor().blockNumber();
    // A move within the same block repaints nothing.
    if (block == caretBlock_) return;
    caretBlock_ = block;
    update();
  });
  QTextDocument* document = edit_->document();
  connect(document, &QTextDocument::blockCountChanged, this, [this] { updateWidth(); });
  connect(document, &QTextDocument::contentsChange, this, [this] { update(); });
  updateWidth();
}

void LineNumberGutter::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  setVisible(shown);
  // -1 makes updateWidth's width differ from the stored one, so the margin and the gutter's
  // geometry are always set again.
  width_ = -1;
  updateWidth();
}

int LineNumberGutter::wantedWidth() const {
  if (!shown_) return 0;
  // Two digits with a '9' 8 pixels wide give 2 * 8 + 2 * 4 = 24 pixels.
  return digits_ * fontMetrics().horizontalAdvance(u'9') + 2 * kPadding;
}

void LineNumberGutter::updateWidth() {
  // A room for at least two digits keeps the text from moving while a short page grows.
  digits_ = std::max(2, digitsOf(edit_->document()->blockCount()));
  const int width = wantedWidth();
  if (width == width_) {
    update();
    return;
  }
  width_ = width;
  setMargin_(width);
  place();
  update();
}

void LineNumberGutter::place() {
  const QRect viewport = edit_->viewport()->geometry();
  // Just left of the viewport, in the margin that setMargin_ made, as tall as the viewport.
  setGeometry(viewport.left() - width_, viewport.top(), width_, viewport.height());
}

bool LineNumberGutter::eventFilter(QObject* watched, QEvent* event) {
  // Numbers are measured and drawn in the edit's font; the event still reaches the base filter.
  if (watched == edit_ && event->type() == QEvent::FontChange) {
    setFont(edit_->font());
    width_ = -1;
    updateWidth();
  }
  return QWidget::eventFilter(watched, event);
}

// Starts at the block under the scroll offset and stops at the first block whose top is below the
// gutter. Hidden blocks get no number. Numbers are block numbers plus one.
std::vector<LineNumberGutter::Row> LineNumberGutter::rowsInView() const {
  std::vector<Row> rows;
  QTextDocument* document = edit_->document();
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  const int scrolled = edit_->verticalScrollBar()->value();
  const int caret = edit_->textCursor().blockNumber();
  for (QTextBlock block = blockAt(*layout, scrolled); block.isValid(); block = block.next()) {
    if (!block.isVisible()) continue;
    const qreal top = topOf(*layout, block) - scrolled;
    if (top >= height()) break;
    rows.push_back({block.blockNumber() + 1, top, block.blockNumber() == caret});
  }
  return rows;
}

// Compares every input that draw uses, so a paint with none of them changed reuses the pixmap.
bool LineNumberGutter::drawnIsCurrent(const std::vector<Row>& rows) const {
  return !drawn_.isNull() && rows == drawnRows_ && drawn_.size() == size() * devicePixelRatio() &&
         drawn_.devicePixelRatio() == devicePixelRatio() && font() == drawnFont_ &&
         edit_->palette() == drawnColours_;
}

// The pixmap is in device pixels, with its ratio set, so the digits stay sharp at any scale.
// Filling it whole is what allows WA_OpaquePaintEvent. Numbers are right-aligned kPadding from the
// right edge.
void LineNumberGutter::draw(std::vector<Row> rows) {
  const qreal ratio = devicePixelRatio();
  if (drawn_.size() != size() * ratio || drawn_.devicePixelRatio() != ratio) {
    drawn_ = QPixmap(size() * ratio);
    drawn_.setDevicePixelRatio(ratio);
  }
  const QPalette& colours = edit_->palette();
  drawn_.fill(colours.color(QPalette::Window));
  QPainter painter(&drawn_);
  const QFontMetrics metrics = fontMetrics();
  QFont bold = font();
  bold.setBold(true);
  for (const Row& row : rows) {
    painter.setFont(row.current ? bold : font());
    painter.setPen(colours.color(row.current ? QPalette::WindowText : QPalette::PlaceholderText));
    painter.drawText(QRectF(0, row.top, width() - kPadding, metrics.height()),
                     Qt::AlignRight | Qt::AlignTop, QString::number(row.number));
  }
  drawnRows_ = std::move(rows);
  drawnFont_ = font();
  drawnColours_ = colours;
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
  std::vector<Row> rows = rowsInView();
  // The first and last numbers shown are recorded on every paint, even when the pixmap is reused;
  // 0 means none.
  firstShown_ = rows.empty() ? 0 : rows.front().number;
  lastShown_ = rows.empty() ? 0 : rows.back().number;
  if (!drawnIsCurrent(rows)) draw(std::move(rows));
  const QRect area = event->rect();
  const qreal ratio = drawn_.devicePixelRatio();
  // The source rectangle is scaled by the pixmap's ratio, because the pixmap counts device pixels
  // and the event's area counts logical ones.
  QPainter(this).drawPixmap(
      area, drawn_,
      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

}  // namespace tavelin::platform
