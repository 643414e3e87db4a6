#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <climits>
#include <memory>
#include <optional>

namespace tavelin::platform {

// The layout of a rich-text pane whose lines are never wrapped: each paragraph is one line (more
// only at explicit line breaks), so a paragraph's height depends on its own characters alone.
//
// The toolkit's own document layout walks every paragraph after an edit to find the positions
// below it, which makes each key press cost time in proportion to the text after the caret. Here
// each paragraph's height in pixels is kept in the document's per-paragraph line count, a tree the
// document maintains across every insertion and removal: the y of a paragraph, the paragraph at a
// y and the total height are then logarithmic look-ups, and an edit lays out only the paragraphs
// it touched.
//
// Only what is shown, and what an edit or a caret movement touches, is ever shaped. A paragraph
// never shaped carries an estimated height (that of the first paragraph of the change that brought
// it) and an estimated width (its characters times the font's average advance), so a page of any
// size is ready as soon as the document holds it; the estimates give way to the real figures as
// paragraphs are shaped. Shaped paragraphs far from what was painted last give their shapes back.
//
// The toolkit keeps glyph positions in 26.6 fixed point, which runs out at a few million pixels:
// a paragraph longer than kRowCharacters characters therefore continues on a further row, so that
// even a page of one 10 MB line draws and places its caret correctly to its end. Such a paragraph
// is shaped whole once; an edit then shapes only the rows it touched, and the others keep their
// measures, so that a key in a line of megabytes costs about what it costs in a short one.
//
// Paragraph formats honoured: alignment (within the viewport's width), left and right margins,
// indent, first-line indent, space before and after, background. Frames, tables and images are
// not laid out; the pane never holds them.
class UnwrappedDocumentLayout : public QAbstractTextDocumentLayout {
  Q_OBJECT

 public:
  // Characters of one paragraph on one row; a longer paragraph goes on below.
  static constexpr int kRowCharacters = 4096;

  // Formats laid over a paragraph's own for display only, such as syntax colours: they never enter
  // the document, its undo history or its files.
  class Decorator {
   public:
    virtual ~Decorator() = default;
    // A number that changes whenever the paragraph's decorations would; negative when it cannot
    // be known without work and `work` is false.
    virtual int decorationKey(const QTextBlock& block, bool work) = 0;
    virtual QList<QTextLayout::FormatRange> decorations(const QTextBlock& block) = 0;
  };

  explicit UnwrappedDocumentLayout(QTextDocument* document);
  ~UnwrappedDocumentLayout() override;

  void draw(QPainter* painter, const PaintContext& context) override;
  int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override;
  QRectF frameBoundingRect(QTextFrame* frame) const override;
  QRectF blockBoundingRect(const QTextBlock& block) const override;

  // The width centred and right-aligned paragraphs are placed in: the viewport's, less the
  // document's margins.
  void setAlignmentWidth(qreal width);

  // Decorations for every paragraph painted from now on; nullptr for none. Not owned.
  void setDecorator(Decorator* decorator);
  // The decorations a paragraph was last shaped with.
  QList<QTextLayout::FormatRange> decorationsOf(const QTextBlock& block) const;
  // Whether the document is being told of a change of decorations alone, which is no edit.
  bool isRedecorating() const { return redecorating_; }

  // Shapes every paragraph still estimated, now: what the pane would know once every paragraph
  // had been shown.
  void finishLayout();
  bool layoutIsFinished() const { return !mayHaveEstimates_ && !widestStale_; }

  // Document coordinates: the paragraph at a height (the nearest one above or below the text
  // when outside it) and the top of a paragraph's box.
  QTextBlock blockAt(qreal y) const;
  qreal blockTop(const QTextBlock& block) const;

 Q_SIGNALS:
  // Around a pass that may change the heights of paragraphs anywhere: a view keeps what it shows
  // in place by noting its top paragraph before and scrolling back to it after.
  void blocksAboutToMove();
  void blocksMoved();

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

 private:
  class Mark;
  struct MarkList {
    Mark* head = nullptr;
    Mark* tail = nullptr;
    std::size_t size = 0;
  };
  struct Laid {
    int height;
    int width;
  };
  // What besides the text decides how paragraphs are laid out.
  struct Inputs {
    QFont font;
    qreal margin;
    qreal indentWidth;
    qreal tabStopDistance;
    QList<QTextOption::Tab> tabs;
    int flags;
    bool designMetrics;
    bool operator==(const Inputs&) const = default;
  };
  enum class Colour { IfKnown, Always };
  // How a paragraph's characters differ from those its lines were made for: `removed` characters
  // at `at` (counted from its start) replaced by `added` ones, or anything at all.
  struct Changed {
    int at;
    int removed;
    int added;
    bool all;
  };
  static constexpr Changed kAllChanged{0, 0, 0, true};
  static constexpr Changed kNoneChanged{0, 0, 0, false};
  // Characters of a paragraph, from its start.
  struct Span {
    int from;
    int to;
  };

  Inputs inputsNow() const;
  void measureFont();
  // Shapes one paragraph and records its height and width in the paragraph.
  Laid layoutBlock(QTextBlock& block, Colour colour, Changed changed = kAllChanged) const;
  // Lays out the rows of a paragraph that goes on in further rows from the lines it had, shaping
  // only the rows that changed: false when it has no such lines.
  bool relayRows(QTextLayout& layout, Mark& mark, qreal indent, Changed changed, Span newFormats,
                 qreal& height, qreal& right) const;
  // Lays out a paragraph that goes on in further rows from nothing, shaping one row at a time:
  // false when left to the toolkit.
  bool layRowsAfresh(QTextLayout& layout, Mark& mark, qreal indent, qreal& height,
                     qreal& right) const;
  // Keeps the analysis of a paragraph on several rows (text, items, character attributes) across
  // edits, and gives it to its layout.
  void carryAnalysis(QTextLayout& layout, Mark& mark, Changed changed) const;
  std::unique_ptr<QTextLayout> makePiece(const QTextLayout& paragraph,
                                         const QList<QTextLayout::FormatRange>& decorations,
                                         int from, const QString& text) const;
  QTextLayout& pieceOf(Mark& mark, const QTextBlock& block, int row) const;
  void drawRows(QPainter* painter, QTextBlock& block, QPointF origin,
                const QList<QTextLayout::FormatRange>& selections, const QRectF& clip, int caret,
                int cursorWidth);
  // Shapes a paragraph that is estimated or whose shape was given back; paints need colours too.
  void ensureLaidOut(QTextBlock& block, Colour colour = Colour::IfKnown) const;
  // Places the lines of an aligned paragraph in the current alignment width.
  void alignLines(const QTextBlock& block, QTextLayout& layout) const;
  QPointF blockOrigin(const QTextBlock& block) const;
  void noteWidth(int oldWidth, int newWidth) const;
  int widthOf(const QTextBlock& block) const;
  int estimatedWidth(const QTextBlock& block) const;
  int estimatedHeight(const QTextBlock& block) const;
  void estimateRange(QTextBlock first, int endPosition);
  void rescanWidest() const;
  void reportSizeChange() const;
  void queueSizeCheck() const;
  // Decorations set on a paragraph's shape are reported by the toolkit as a change of the
  // document; it is passed on at once as no change, while no edit is under way.
  void settleRedecoration() const;

  Mark* markOf(const QTextBlock& block) const;
  Mark& ensureMark(QTextBlock& block) const;
  void unlink(Mark* mark) const;
  void pushFront(MarkList& list, Mark* mark) const;
  // Recently painted paragraphs keep their glyphs, recently laid out ones their lines; the rest
  // give theirs back, after the paint or edit that went past them.
  void keepPainted(QTextBlock& block);
  void dropOldShapes();
  void dropShape(Mark* mark) const;

  qreal alignmentWidth_ = 0;
  Decorator* decorator_ = nullptr;
  mutable bool redecorating_ = false;
  mutable bool redecorationPending_ = false;
  // The document's revision when it last finished an edit: while it still is, no edit is under way.
  int quietRevision_ = -1;
  mutable int widest_ = 0;            // the widest paragraph's width, pixels
  mutable bool widestStale_ = false;  // the widest paragraph may have gone or shrunk
  mutable bool sizeCheckQueued_ = false;
  mutable QSizeF reportedSize_;
  mutable bool mayHaveAlignment_ = false;
  bool mayHaveEstimates_ = false;
  std::optional<Inputs> laidWith_;
  // The document's revision and length at the last change followed.
  int laidRevision_ = -1;
  int laidCharacterCount_ = -1;
  int blockCount_ = 0;
  int estimatedHeight_ = 1;
  qreal averageAdvance_ = 1;
  mutable QTimer widestTimer_;
  mutable MarkList painted_;
  mutable MarkList laid_;
  mutable QTimer dropTimer_;
};

}  // namespace tavelin::platform
