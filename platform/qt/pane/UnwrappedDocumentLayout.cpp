#include "UnwrappedDocumentLayout.h"

#include <QtCore/private/qunicodetools_p.h>
#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextengine_p.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "CarriedAnalysis.h"

namespace tavelin::platform {
namespace {

// Changes that touch more paragraphs than this only estimate them; fewer are shaped at once,
// which is what typing, a small paste or a format on a few lines costs.
constexpr int kLaidAtOnce = 64;
// Removing or shortening the widest paragraph is followed by a search for the new widest one,
// after a pause, so that a run of deletions is followed by one search only.
constexpr int kWidestRescanDelayMs = 100;

// How many painted paragraphs keep their glyphs (a few screens' worth), and how many paragraphs
// laid out but not painted (for caret movement, say) keep their lines.
constexpr std::size_t kPaintedKept = 256;
constexpr std::size_t kLaidKept = 1024;
// A paragraph this long keeps no glyphs even while shown: they would take hundreds of
// megabytes for a file of one long line, and are shaped again for each paint instead.
constexpr int kLongestCachedParagraph = 65536;

constexpr int kUncoloured = -1;

// Glyphs room is made for at once when the analysis is handed over: a few rows' worth, which the
// caret's row shapes at once. The toolkit would grow it by copying everything before it.
constexpr int kGlyphsAtOnce = 8 * UnwrappedDocumentLayout::kRowCharacters;

// Everything below the given top, across the whole width.
QRectF everythingFrom(qreal top) { return QRectF(0, top, qreal(INT_MAX), qreal(INT_MAX)); }

qreal indentOf(const QTextDocument& document, const QTextBlockFormat& format) {
  return format.indent() * document.indentWidth();
}

enum class HorizontalPlace { Left, Centre, Right };

HorizontalPlace placeOf(const QTextDocument& document, const QTextBlock& block,
                        const QTextBlockFormat& format) {
  Qt::Alignment align = format.hasProperty(QTextFormat::BlockAlignment)
                            ? format.alignment()
                            : document.defaultTextOption().alignment();
  align &= Qt::AlignHorizontal_Mask;
  if (align & Qt::AlignHCenter) return HorizontalPlace::Centre;
  const bool rightToLeft = block.textDirection() == Qt::RightToLeft;
  if (align & Qt::AlignRight)
    return rightToLeft && !(align & Qt::AlignAbsolute) ? HorizontalPlace::Left
                                                       : HorizontalPlace::Right;
  if (align & Qt::AlignLeft)
    return rightToLeft && !(align & Qt::AlignAbsolute) ? HorizontalPlace::Right
                                                       : HorizontalPlace::Left;
  return HorizontalPlace::Left;
}

int rowsOf(const QTextBlock& block) {
  const int characters = qMax(0, block.length() - 1);
  return qMax(1, (characters + UnwrappedDocumentLayout::kRowCharacters - 1) /
                     UnwrappedDocumentLayout::kRowCharacters);
}

}  // namespace

// What the layout knows of a shaped paragraph. It lives in the paragraph, so the document deletes
// it with the paragraph, which takes it off the layout's lists.
class UnwrappedDocumentLayout::Mark : public QTextBlockUserData {
 public:
  Mark(const UnwrappedDocumentLayout* owner, const QTextBlock& block)
      : owner(owner), block(block) {}
  ~Mark() override {
    if (owner) owner->unlink(this);
  }

  const UnwrappedDocumentLayout* owner;
  QTextBlock block;
  int width = 0;                // pixels, once shaped
  bool estimated = true;        // the height in the paragraph, and the width, are only estimates
  int colourKey = kUncoloured;  // the decorations its shape carries
  Mark* previous = nullptr;
  Mark* next = nullptr;
  MarkList* list = nullptr;  // painted_, laid_, or none: its shape was given back
  // For a paragraph on several rows, a shape of each row recently painted or measured.
  std::vector<std::unique_ptr<QTextLayout>> pieces;
  // For a paragraph on several rows, the decorations its rows are shaped with.
  QList<QTextLayout::FormatRange> decorations;
  bool decorationsHeld = false;
  // For a paragraph on several rows, the toolkit's analysis of its whole text, carried across
  // edits.
  CarriedAnalysis analysis;
};

UnwrappedDocumentLayout::UnwrappedDocumentLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document) {
  // Tells QTextEdit that the content does not depend on the page width, so resizing the view
  // relays nothing out.
  setProperty("contentHasAlignment", false);
  widestTimer_.setSingleShot(true);
  widestTimer_.setInterval(kWidestRescanDelayMs);
  connect(&widestTimer_, &QTimer::timeout, this, [this] {
    rescanWidest();
    reportSizeChange();
  });
  dropTimer_.setSingleShot(true);
  dropTimer_.setInterval(0);
  connect(&dropTimer_, &QTimer::timeout, this, &UnwrappedDocumentLayout::dropOldShapes);
  // An edit that ends without changing anything reaches no layout, but is over all the same.
  connect(document, &QTextDocument::contentsChanged, this,
          [this] { quietRevision_ = this->document()->revision(); });
  measureFont();
  blockCount_ = document->blockCount();
  quietRevision_ = document->revision();
}

UnwrappedDocumentLayout::~UnwrappedDocumentLayout() {
  // The marks stay in their paragraphs, which may outlive this layout.
  for (MarkList* list : {&painted_, &laid_}) {
    for (Mark* mark = list->head; mark; mark = mark->next) mark->list = nullptr;
    *list = MarkList{};
  }
  for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
    if (Mark* mark = markOf(block)) mark->owner = nullptr;
}

void UnwrappedDocumentLayout::measureFont() {
  const QFontMetricsF metrics(document()->defaultFont());
  estimatedHeight_ = qMax(1, qCeil(metrics.height() + qMax<qreal>(metrics.leading(), 0)));
  averageAdvance_ = qMax<qreal>(1, metrics.averageCharWidth());
}

// ---- Marks ----

UnwrappedDocumentLayout::Mark* UnwrappedDocumentLayout::markOf(const QTextBlock& block) const {
  return dynamic_cast<Mark*>(block.userData());
}

UnwrappedDocumentLayout::Mark& UnwrappedDocumentLayout::ensureMark(QTextBlock& block) const {
  if (Mark* mark = markOf(block)) return *mark;
  auto* mark = new Mark(this, block);
  block.setUserData(mark);  // replaces (deletes) anything else kept there
  return *mark;
}

void UnwrappedDocumentLayout::unlink(Mark* mark) const {
  MarkList* list = mark->list;
  if (!list) return;
  (mark->previous ? mark->previous->next : list->head) = mark->next;
  (mark->next ? mark->next->previous : list->tail) = mark->previous;
  mark->previous = mark->next = nullptr;
  mark->list = nullptr;
  --list->size;
}

void UnwrappedDocumentLayout::pushFront(MarkList& list, Mark* mark) const {
  unlink(mark);
  mark->next = list.head;
  (list.head ? list.head->previous : list.tail) = mark;
  list.head = mark;
  mark->list = &list;
  ++list.size;
}

void UnwrappedDocumentLayout::keepPainted(QTextBlock& block) {
  Mark& mark = ensureMark(block);
  if (mark.list != &painted_ && block.length() <= kLongestCachedParagraph)
    block.layout()->setCacheEnabled(true);
  pushFront(painted_, &mark);
}

void UnwrappedDocumentLayout::dropShape(Mark* mark) const {
  unlink(mark);
  mark->pieces.clear();
  mark->decorations = {};
  mark->decorationsHeld = false;
  QTextLayout* layout = mark->block.layout();
  layout->setCacheEnabled(false);
  // For a paragraph's layout, a new text only clears the lines and frees the glyphs: the layout
  // always reads its text from the paragraph. It also lets go of the analysis it was lent.
  layout->setText(QString());
  mark->analysis.release(*layout->engine());
}

void UnwrappedDocumentLayout::dropOldShapes() {
  while (painted_.size > kPaintedKept) dropShape(painted_.tail);
  while (laid_.size > kLaidKept) dropShape(laid_.tail);
}

// ---- Laying out one paragraph ----

UnwrappedDocumentLayout::Laid UnwrappedDocumentLayout::layoutBlock(QTextBlock& block, Colour colour,
                                                                   Changed changed) const {
  QTextDocument& doc = *document();
  QTextLayout* layout = block.layout();
  Mark& mark = ensureMark(block);
  const QTextBlockFormat format = block.blockFormat();
  const QList<QTextLayout::FormatRange> oldFormats =
      mark.decorationsHeld ? mark.decorations : layout->formats();
  QList<QTextLayout::FormatRange> formatsNow;
  if (decorator_) {
    const int key = decorator_->decorationKey(block, colour == Colour::Always);
    if (key >= 0) formatsNow = decorator_->decorations(block);
    mark.colourKey = key;
  }
  // A paragraph on several rows keeps its decorations itself, for the shapes of its rows. On the
  // paragraph's own layout the toolkit would split its text at each of them, every one a search
  // and an insertion among all the items after it, on every key: seconds for a line of megabytes.
  const bool held = rowsOf(block) >= 2;
  const QList<QTextLayout::FormatRange> onLayout =
      held ? QList<QTextLayout::FormatRange>() : formatsNow;
  if (layout->formats() != onLayout) {
    layout->setFormats(onLayout);
    redecorationPending_ = true;
  }
  mark.decorations = held ? formatsNow : QList<QTextLayout::FormatRange>();
  mark.decorationsHeld = held;

  QTextOption option = doc.defaultTextOption();
  // Lines break only after kRowCharacters characters (setNumColumns below): a row never gets
  // wider than the toolkit can place glyphs in, and no ordinary line breaks at all. At any
  // grapheme, not at a word's end: for each row the toolkit would first look for the end of the
  // word, as far as the end of a line that has none (digits, a data URL).
  option.setWrapMode(QTextOption::WrapAnywhere);
  option.setTextDirection(block.textDirection());
  option.setTabs(format.tabPositions());
  // Alignment is placed by alignLines, against the viewport's width rather than the line's.
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout->setTextOption(option);

  // New decorations change the rows they cover, and so do the old ones they replace.
  Span newFormats{INT_MAX, INT_MIN};
  if (formatsNow != oldFormats) {
    for (const QList<QTextLayout::FormatRange>* formats : {&oldFormats, &std::as_const(formatsNow)})
      for (const QTextLayout::FormatRange& range : *formats)
        newFormats = {qMin(newFormats.from, range.start),
                      qMax(newFormats.to, range.start + range.length)};
  }
  qreal y = 0;
  qreal right = 0;
  mark.pieces.resize(layout->lineCount());
  const bool onRows = rowsOf(block) >= 2;
  bool relaid =
      onRows && relayRows(*layout, mark, format.textIndent(), changed, newFormats, y, right);
  // Rows made afresh come with their analysis made afresh too.
  if (!relaid && onRows && layRowsAfresh(*layout, mark, format.textIndent(), y, right)) {
    relaid = true;
    changed = kAllChanged;
  }
  if (!relaid) {
    mark.pieces.clear();
    layout->beginLayout();
    for (bool first = true;; first = false) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      line.setLeadingIncluded(true);
      line.setNumColumns(kRowCharacters);
      const qreal x = first ? format.textIndent() : 0;
      line.setPosition(QPointF(x, y));
      y += line.height();
      right = qMax(right, x + line.naturalTextWidth());
    }
    layout->endLayout();
  }
  if (layout->lineCount() > 1 && layout->preeditAreaText().isEmpty())
    carryAnalysis(*layout, mark, changed);
  else
    mark.analysis.release(*layout->engine());

  if (placeOf(doc, block, format) != HorizontalPlace::Left) {
    mayHaveAlignment_ = true;
    alignLines(block, *layout);
  }
  const Laid laid{
      block.isVisible() ? qCeil(format.topMargin() + y + format.bottomMargin()) : 0,
      qCeil(format.leftMargin() + indentOf(doc, format) + right + format.rightMargin())};
  if (block.lineCount() != laid.height) block.setLineCount(laid.height);
  mark.width = laid.width;
  mark.estimated = false;
  if (mark.list != &painted_) pushFront(laid_, &mark);
  if (painted_.size > kPaintedKept || laid_.size > kLaidKept) dropTimer_.start();
  return laid;
}

// The toolkit's lines can only be made one after another, each shaping its text, so a key in a
// line of megabytes would shape all of it. Here the rows are set down directly instead: an edit
// joins the rows it touched into one (split again when longer than two rows' worth), the rows
// before it stay as they were and those after it move along whole, keeping their measures and
// their painted shapes. Only the joined row is shaped.
bool UnwrappedDocumentLayout::relayRows(QTextLayout& layout, Mark& mark, qreal indent,
                                        Changed changed, Span newFormats, qreal& height,
                                        qreal& right) const {
  QTextEngine& engine = *layout.engine();
  const QScriptLineArray old = engine.lines;
  // A paragraph that was not yet on several rows is cut in rows of the usual length.
  if (old.size() < 2 || changed.all || !layout.preeditAreaText().isEmpty()) return false;
  const int length = engine.block.length() - 1;
  // The toolkit counts a row's trailing spaces apart from its length.
  const auto fullLength = [](const QScriptLine& line) { return line.length + line.trailingSpaces; };
  const int oldLength = old.back().from + fullLength(old.back());
  // Lines not made for the text the edit started from (the edit spanned paragraphs, say), or
  // nothing of them left.
  if (oldLength + changed.added - changed.removed != length || changed.at < 0 ||
      changed.at + changed.removed > oldLength || changed.removed == oldLength)
    return false;

  // The old rows the edit touched: from the one holding its start to the one holding its end.
  const auto rowHolding = [&old](int position) {
    int row = 0;
    while (row + 1 < old.size() && old.at(row + 1).from <= position) ++row;
    return row;
  };
  const int firstTouched = rowHolding(changed.at);
  const int lastTouched =
      rowHolding(changed.removed > 0 ? changed.at + changed.removed - 1 : changed.at);
  const bool edited = changed.removed > 0 || changed.added > 0;
  const int delta = changed.added - changed.removed;

  struct NewRow {
    int from;
    int length;
    int oldRow;  // -1: shaped anew
  };
  std::vector<NewRow> rows;
  rows.reserve(old.size() + 2);
  const QTextDocument& doc = *document();
  const int blockStart = mark.block.position();
  for (int row = 0; row < old.size(); ++row) {
    const QScriptLine& line = old.at(row);
    if (!edited || row < firstTouched) {
      rows.push_back({line.from, fullLength(line), row});
    } else if (row > lastTouched) {
      rows.push_back({line.from + delta, fullLength(line), row});
    } else if (row == firstTouched) {
      const int end = old.at(lastTouched).from + fullLength(old.at(lastTouched)) + delta;
      int from = line.from;
      // Joined, or cut in rows of the usual length when longer than two of them.
      while (from < end) {
        int count = end - from <= 2 * kRowCharacters ? end - from : kRowCharacters;
        if (from + count < end && doc.characterAt(blockStart + from + count - 1).isHighSurrogate())
          --count;
        rows.push_back({from, count, -1});
        from += count;
      }
    }
  }
  if (rows.empty()) rows.push_back({0, length, -1});

  std::vector<std::unique_ptr<QTextLayout>> pieces(rows.size());
  QScriptLineArray rowLines;
  rowLines.reserve(qsizetype(rows.size()));
  QFixed y;
  QFixed widest;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const NewRow& at = rows[row];
    const bool restyled = at.from < newFormats.to && at.from + at.length > newFormats.from;
    QScriptLine line = old.at(at.oldRow >= 0 ? at.oldRow : 0);
    if (at.oldRow >= 0 && !restyled) {
      if (std::size_t(at.oldRow) < mark.pieces.size())
        pieces[row] = std::move(mark.pieces[at.oldRow]);
    } else {
      pieces[row] = makePiece(layout, mark.decorations, at.from,
                              CarriedAnalysis::textOf(mark.block, at.from, at.length));
      const QTextLine shaped = pieces[row]->lineAt(0);
      line.ascent = QFixed::fromReal(shaped.ascent());
      line.descent = QFixed::fromReal(shaped.descent());
      line.leading = QFixed::fromReal(shaped.leading());
      line.textWidth = QFixed::fromReal(shaped.naturalTextWidth());
      line.textAdvance = line.textWidth;
    }
    line.from = at.from;
    line.length = at.length;
    line.trailingSpaces = 0;
    line.hasTrailingSpaces = 0;
    line.justified = 0;
    line.gridfitted = 0;
    line.leadingIncluded = 1;
    line.x = QFixed::fromReal(row == 0 ? indent : 0);
    line.y = y;
    rowLines.append(line);
    y += line.height();
    widest = qMax(widest, line.x + line.textWidth);
  }
  // The toolkit's beginLayout would itemize the whole paragraph only for these rows to replace
  // its lines; nothing else of the engine depends on them.
  engine.lines = std::move(rowLines);
  mark.pieces = std::move(pieces);
  height = y.toReal();
  right = widest.toReal();
  return true;
}

// A paragraph on several rows laid out from nothing (opened, pasted, reformatted). The toolkit
// would shape its whole text at once, holding glyphs for every character, and clear room for as
// many glyphs again as soon as anything asks where its graphemes break: gigabytes for a line of
// tens of megabytes, most of the time spent filling them. Here its analysis is made directly,
// with room for a few rows' glyphs, and each row is shaped on its own for its measures.
bool UnwrappedDocumentLayout::layRowsAfresh(QTextLayout& layout, Mark& mark, qreal indent,
                                            qreal& height, qreal& right) const {
  if (!layout.preeditAreaText().isEmpty()) return false;  // left to the toolkit, which places it
  QTextEngine& engine = *layout.engine();
  engine.invalidate();
  engine.clearLineData();
  engine.itemize();
  QTextEngine::LayoutData& data = *engine.layoutData;
  const QString& text = data.string;
  // So are explicit line breaks.
  if (text.contains(QChar::LineSeparator)) return false;
  const int length = int(text.size());
  // The analysis the toolkit makes when asked for it, with the same options.
  std::vector<QCharAttributes> attributes(std::size_t(length) + 1);
  {
    QVarLengthArray<QUnicodeTools::ScriptItem, 64> scripts(data.items.size());
    for (qsizetype i = 0; i < data.items.size(); ++i)
      scripts[i] = {data.items.at(i).position, QChar::Script(data.items.at(i).analysis.script)};
    QUnicodeTools::initCharAttributes(
        text, scripts.data(), scripts.size(), attributes.data(),
        QUnicodeTools::CharAttributeOptions(QUnicodeTools::GraphemeBreaks |
                                            QUnicodeTools::LineBreaks | QUnicodeTools::WhiteSpaces |
                                            QUnicodeTools::HangulLineBreakTailoring));
  }
  if (!data.memory && !data.reallocate(kGlyphsAtOnce)) return false;
  std::copy(attributes.begin(), attributes.begin() + length,
            reinterpret_cast<QCharAttributes*>(data.memory));
  data.haveCharAttributes = true;

  QScriptLineArray rows;
  rows.reserve(length / kRowCharacters + 1);
  QFixed y;
  QFixed widest;
  for (int from = 0; from < length;) {
    int count = qMin(kRowCharacters, length - from);
    // A row ends where a grapheme does, as the toolkit's own rows would.
    for (int end = from + count;
         end < length && end > from + 1 && !attributes[end].graphemeBoundary;)
      count = --end - from;
    const auto piece = makePiece(layout, mark.decorations, from, text.mid(from, count));
    QScriptLine line = piece->engine()->lines.at(0);
    const QTextLine shaped = piece->lineAt(0);
    line.textWidth = QFixed::fromReal(shaped.naturalTextWidth());
    line.textAdvance = line.textWidth;
    line.from = from;
    line.length = count;
    line.trailingSpaces = 0;
    line.hasTrailingSpaces = 0;
    line.justified = 0;
    line.gridfitted = 0;
    line.leadingIncluded = 1;
    line.x = QFixed::fromReal(rows.isEmpty() ? indent : 0);
    line.y = y;
    rows.append(line);
    y += line.height();
    widest = qMax(widest, line.x + line.textWidth);
    from += count;
  }
  engine.lines = std::move(rows);
  mark.pieces.clear();
  mark.pieces.resize(engine.lines.size());
  height = y.toReal();
  right = widest.toReal();
  return true;
}

// After an edit, a paragraph on several rows is handed the analysis carried from before it, found
// again only around the edit; the toolkit would find it for the whole paragraph as soon as it
// places a caret.
void UnwrappedDocumentLayout::carryAnalysis(QTextLayout& layout, Mark& mark,
                                            Changed changed) const {
  QTextEngine& engine = *layout.engine();
  if (!changed.all &&
      mark.analysis.lend(engine, mark.block, {changed.at, changed.removed, changed.added},
                         kGlyphsAtOnce))
    return;
  mark.analysis.learn(engine, mark.block, kGlyphsAtOnce);
}

std::unique_ptr<QTextLayout> UnwrappedDocumentLayout::makePiece(
    const QTextLayout& paragraph, const QList<QTextLayout::FormatRange>& decorations, int from,
    const QString& text) const {
  auto piece = std::make_unique<QTextLayout>(text, document()->defaultFont());
  QTextOption option = paragraph.textOption();
  option.setWrapMode(QTextOption::NoWrap);
  piece->setTextOption(option);
  QList<QTextLayout::FormatRange> formats;
  for (QTextLayout::FormatRange range : decorations) {
    const int start = qMax(range.start, from);
    const int end = qMin(range.start + range.length, from + int(text.size()));
    if (start >= end) continue;
    range.start = start - from;
    range.length = end - start;
    formats.append(range);
  }
  piece->setFormats(formats);
  piece->setCacheEnabled(true);
  piece->beginLayout();
  QTextLine line = piece->createLine();
  line.setLeadingIncluded(true);
  line.setNumColumns(INT_MAX);
  line.setPosition(QPointF(0, 0));
  piece->endLayout();
  return piece;
}

QTextLayout& UnwrappedDocumentLayout::pieceOf(Mark& mark, const QTextBlock& block, int row) const {
  QTextLayout& paragraph = *block.layout();
  if (mark.pieces.size() != std::size_t(paragraph.lineCount()))
    mark.pieces.resize(paragraph.lineCount());
  std::unique_ptr<QTextLayout>& piece = mark.pieces[row];
  if (!piece) {
    const QTextLine line = paragraph.lineAt(row);
    piece = makePiece(paragraph, mark.decorationsHeld ? mark.decorations : paragraph.formats(),
                      line.textStart(),
                      CarriedAnalysis::textOf(block, line.textStart(), line.textLength()));
  }
  return *piece;
}

// The rows of a long paragraph, each from its own shape; rows far from those shown give theirs
// back.
void UnwrappedDocumentLayout::drawRows(QPainter* painter, QTextBlock& block, QPointF origin,
                                       const QList<QTextLayout::FormatRange>& selections,
                                       const QRectF& clip, int caret, int cursorWidth) {
  Mark& mark = ensureMark(block);
  const QTextLayout& paragraph = *block.layout();
  const int rows = paragraph.lineCount();
  const int caretRow = caret >= 0 ? paragraph.lineForTextPosition(caret).lineNumber() : -1;
  int firstShown = rows;
  int lastShown = -1;
  for (int row = 0; row < rows; ++row) {
    const QTextLine line = paragraph.lineAt(row);
    const QPointF at = origin + line.position();
    if (at.y() + line.height() < clip.top() || at.y() > clip.bottom()) continue;
    firstShown = qMin(firstShown, row);
    lastShown = row;
    const int start = line.textStart();
    const int end = start + line.textLength();
    const bool lastRow = row + 1 == rows;
    QList<QTextLayout::FormatRange> inRow;
    for (QTextLayout::FormatRange range : selections) {
      const int from = qMax(range.start, start);
      // A selection that goes on past the row's end marks the end too, as a whole line would.
      const int to = qMin(range.start + range.length, lastRow ? end + 1 : end);
      if (from >= to && !(from == to && range.length == 0)) continue;
      range.start = from - start;
      range.length = to - from;
      inRow.append(range);
    }
    // The toolkit draws every glyph of a line however little of it is shown, so only the
    // characters in the clip are drawn, from a shape of their own placed where the row's puts them.
    QTextLayout& piece = pieceOf(mark, block, row);
    const QTextLine shaped = piece.lineAt(0);
    const int pieceLength = int(piece.text().size());
    const int left =
        qMax(0, shaped.xToCursor(clip.left() - at.x(), QTextLine::CursorOnCharacter) - 1);
    const int right = qMin(
        pieceLength, shaped.xToCursor(clip.right() - at.x(), QTextLine::CursorOnCharacter) + 2);
    if (left < right) {
      const QPointF shown(at.x() + shaped.cursorToX(left), at.y());
      QTextLayout part(piece.text().mid(left, right - left), piece.font());
      part.setTextOption(piece.textOption());
      QList<QTextLayout::FormatRange> formats;
      const auto within = [left, right](QList<QTextLayout::FormatRange> ranges) {
        QList<QTextLayout::FormatRange> inside;
        for (QTextLayout::FormatRange range : ranges) {
          const int from = qMax(range.start, left);
          const int to = qMin(range.start + range.length, right + (range.length == 0 ? 0 : 1));
          if (from > to || (from == to && range.length > 0)) continue;
          range.start = from - left;
          range.length = to - from;
          inside.append(range);
        }
        return inside;
      };
      part.setFormats(within(piece.formats()));
      part.beginLayout();
      QTextLine line = part.createLine();
      line.setLeadingIncluded(true);
      line.setNumColumns(INT_MAX);
      line.setPosition(QPointF(0, 0));
      part.endLayout();
      part.draw(painter, shown, within(inRow), clip);
    }
    if (row == caretRow) piece.drawCursor(painter, at, caret - start, cursorWidth);
  }
  for (int row = 0; row < rows; ++row)
    if (row + 8 < firstShown || row > lastShown + 8) mark.pieces[row].reset();
}

void UnwrappedDocumentLayout::alignLines(const QTextBlock& block, QTextLayout& layout) const {
  const QTextDocument& doc = *document();
  const QTextBlockFormat format = block.blockFormat();
  const HorizontalPlace place = placeOf(doc, block, format);
  const qreal available =
      alignmentWidth_ - format.leftMargin() - indentOf(doc, format) - format.rightMargin();
  for (int i = 0; i < layout.lineCount(); ++i) {
    QTextLine line = layout.lineAt(i);
    const qreal start = i == 0 ? format.textIndent() : 0;
    const qreal room = available - start - line.naturalTextWidth();
    qreal x = start;
    if (room > 0 && place == HorizontalPlace::Right) x += room;
    if (room > 0 && place == HorizontalPlace::Centre) x += room / 2;
    line.setPosition(QPointF(x, line.y()));
  }
}

void UnwrappedDocumentLayout::ensureLaidOut(QTextBlock& block, Colour colour) const {
  const Mark* mark = markOf(block);
  const bool shaped = mark && !mark->estimated && mark->list != nullptr &&
                      (block.layout()->lineCount() > 0 || !block.isVisible());
  bool recolour = false;
  if (shaped && decorator_ && colour == Colour::Always) {
    // Decorations not known yet leave the ones shown until they are, and are then painted anew.
    const int key = decorator_->decorationKey(block, true);
    recolour = key >= 0 && key != mark->colourKey;
  }
  if (shaped && !recolour) return;
  const int oldHeight = block.lineCount();
  const int oldWidth = widthOf(block);
  // Lines still held were made for the text as it is: only decorations may have changed.
  const Laid laid = layoutBlock(block, colour, shaped ? kNoneChanged : kAllChanged);
  noteWidth(oldWidth, laid.width);
  // Asked for while painting or hit-testing: tell the view about the new size afterwards.
  if (laid.height != oldHeight || laid.width != oldWidth) queueSizeCheck();
}

void UnwrappedDocumentLayout::queueSizeCheck() const {
  if (sizeCheckQueued_) return;
  sizeCheckQueued_ = true;
  QMetaObject::invokeMethod(
      const_cast<UnwrappedDocumentLayout*>(this),
      [this] {
        sizeCheckQueued_ = false;
        reportSizeChange();
      },
      Qt::QueuedConnection);
}

void UnwrappedDocumentLayout::noteWidth(int oldWidth, int newWidth) const {
  if (newWidth > widest_)
    widest_ = newWidth;
  else if (oldWidth == widest_ && newWidth < oldWidth)
    widestStale_ = true;
}

int UnwrappedDocumentLayout::widthOf(const QTextBlock& block) const {
  const Mark* mark = markOf(block);
  return mark && !mark->estimated ? mark->width : estimatedWidth(block);
}

// The characters times the font's average advance, on one row at most.
int UnwrappedDocumentLayout::estimatedWidth(const QTextBlock& block) const {
  const int characters = qMin(qMax(0, block.length() - 1), kRowCharacters);
  return qCeil(characters * averageAdvance_);
}

int UnwrappedDocumentLayout::estimatedHeight(const QTextBlock& block) const {
  return block.isVisible() ? rowsOf(block) * estimatedHeight_ : 0;
}

void UnwrappedDocumentLayout::settleRedecoration() const {
  if (!redecorationPending_ || redecorating_) return;
  QTextDocument& doc = *const_cast<QTextDocument*>(document());
  // Inside an edit the document reports the decorated paragraphs together with the edit, whose
  // report follows anyway.
  if (doc.revision() != quietRevision_) return;
  redecorationPending_ = false;
  redecorating_ = true;
  doc.markContentsDirty(0, 0);
  redecorating_ = false;
}

QList<QTextLayout::FormatRange> UnwrappedDocumentLayout::decorationsOf(
    const QTextBlock& block) const {
  const Mark* mark = markOf(block);
  return mark && mark->decorationsHeld ? mark->decorations : block.layout()->formats();
}

// ---- Geometry ----

qreal UnwrappedDocumentLayout::blockTop(const QTextBlock& block) const {
  return document()->documentMargin() + block.firstLineNumber();
}

QPointF UnwrappedDocumentLayout::blockOrigin(const QTextBlock& block) const {
  const QTextDocument& doc = *document();
  const QTextBlockFormat format = block.blockFormat();
  return QPointF(doc.documentMargin() + format.leftMargin() + indentOf(doc, format),
                 blockTop(block) + format.topMargin());
}

QTextBlock UnwrappedDocumentLayout::blockAt(qreal y) const {
  const QTextDocument& doc = *document();
  const qreal offset = y - doc.documentMargin();
  if (offset < 0) return doc.firstBlock();
  const qreal total = doc.lineCount();
  if (offset >= total) return doc.lastBlock();
  const QTextBlock block = doc.findBlockByLineNumber(int(offset));
  return block.isValid() ? block : doc.lastBlock();
}

QSizeF UnwrappedDocumentLayout::documentSize() const {
  const QTextDocument& doc = *document();
  const qreal margin = doc.documentMargin();
  return QSizeF(widest_ + 2 * margin, doc.lineCount() + 2 * margin);
}

QRectF UnwrappedDocumentLayout::frameBoundingRect(QTextFrame* frame) const {
  if (frame != document()->rootFrame()) return QRectF();
  return QRectF(QPointF(0, 0), documentSize());
}

QRectF UnwrappedDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid() || !block.isVisible()) return QRectF();
  QTextBlock laid = block;
  ensureLaidOut(laid);
  settleRedecoration();
  const QTextLayout* layout = laid.layout();
  qreal height = 0;
  qreal width = 0;
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    height = qMax(height, line.y() + line.height());
    width = qMax(width, line.x() + line.naturalTextWidth());
  }
  return QRectF(blockOrigin(laid), QSizeF(width, std::ceil(height)));
}

int UnwrappedDocumentLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
  QTextBlock block = blockAt(point.y());
  while (block.isValid() && !block.isVisible()) block = block.next();
  if (!block.isValid()) return -1;
  ensureLaidOut(block);
  settleRedecoration();
  const QTextLayout* layout = block.layout();
  if (layout->lineCount() == 0) return block.position();
  const QPointF at = point - blockOrigin(block);
  int index = 0;
  while (index + 1 < layout->lineCount() && at.y() >= layout->lineAt(index + 1).y()) ++index;
  const QTextLine line = layout->lineAt(index);
  if (accuracy == Qt::ExactHit) {
    const bool onLine = at.y() >= line.y() && at.y() < line.y() + line.height();
    const bool onText = at.x() >= line.x() && at.x() <= line.x() + line.naturalTextWidth();
    if (!onLine || !onText) return -1;
  }
  return block.position() + line.xToCursor(at.x());
}

// ---- Painting ----

void UnwrappedDocumentLayout::draw(QPainter* painter, const PaintContext& context) {
  const QTextDocument& doc = *document();
  const QRectF clip = context.clip.isValid() ? context.clip : frameBoundingRect(doc.rootFrame());
  bool cursorWidthSet = false;
  int cursorWidth = property("cursorWidth").toInt(&cursorWidthSet);
  if (!cursorWidthSet) cursorWidth = 1;
  const qreal backgroundRight = qMax(qreal(widest_) + doc.documentMargin(), clip.right());

  painter->save();
  painter->setPen(context.palette.color(QPalette::Text));
  for (QTextBlock block = blockAt(clip.top()); block.isValid(); block = block.next()) {
    if (!block.isVisible()) continue;
    const qreal top = blockTop(block);
    if (top > clip.bottom()) break;
    // Shaping may change the paragraph's height, but not its top.
    ensureLaidOut(block, Colour::Always);
    const QTextBlockFormat format = block.blockFormat();
    const QPointF origin = blockOrigin(block);
    QTextLayout* layout = block.layout();

    const QBrush background = format.background();
    if (background.style() != Qt::NoBrush) {
      const QRectF box(origin.x(), top, backgroundRight - origin.x(), block.lineCount());
      painter->save();
      painter->setBrushOrigin(box.topLeft());
      painter->fillRect(box, background);
      painter->restore();
    }

    const int position = block.position();
    const int length = block.length();
    QList<QTextLayout::FormatRange> selections;
    for (const Selection& range : context.selections) {
      const int start = range.cursor.selectionStart() - position;
      const int end = range.cursor.selectionEnd() - position;
      if (start < length && end > 0 && end > start) {
        selections.append({start, end - start, range.format});
      } else if (!range.cursor.hasSelection() &&
                 range.format.hasProperty(QTextFormat::FullWidthSelection) &&
                 block.contains(range.cursor.position())) {
        // A full-width selection needs only a position to name its line.
        const QTextLine line = layout->lineForTextPosition(range.cursor.position() - position);
        QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
        if (whole.start + whole.length == length - 1) ++whole.length;  // and the line's end
        selections.append(whole);
      }
    }
    keepPainted(block);
    const int caret = context.cursorPosition;
    const bool preediting = caret < -1 && !layout->preeditAreaText().isEmpty();
    if (layout->lineCount() > 1 && !preediting) {
      const bool caretHere = caret >= position && caret < position + length;
      drawRows(painter, block, origin, selections, clip, caretHere ? caret - position : -1,
               cursorWidth);
      continue;
    }
    layout->draw(painter, origin, selections, clip);

    if ((caret >= position && caret < position + length) || preediting) {
      const int inBlock =
          caret < -1 ? layout->preeditAreaPosition() - (caret + 2) : caret - position;
      layout->drawCursor(painter, origin, inBlock, cursorWidth);
    }
  }
  painter->restore();
  settleRedecoration();
  if (painted_.size > kPaintedKept || laid_.size > kLaidKept) dropTimer_.start();
}

// ---- Following the document's changes ----

UnwrappedDocumentLayout::Inputs UnwrappedDocumentLayout::inputsNow() const {
  const QTextDocument& doc = *document();
  const QTextOption option = doc.defaultTextOption();
  return Inputs{doc.defaultFont(),        doc.documentMargin(), doc.indentWidth(),
                option.tabStopDistance(), option.tabs(),        int(option.flags()),
                option.useDesignMetrics()};
}

void UnwrappedDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  QTextDocument& doc = *document();
  // Every edit that reaches the layout is over; a change of decorations alone is no change.
  quietRevision_ = doc.revision();
  if (redecorating_) return;
  // A document cleared inside an edit block reports the clearing and the new text under one
  // revision, so the length tells them apart.
  const bool sameText =
      doc.revision() == laidRevision_ && doc.characterCount() == laidCharacterCount_;
  laidRevision_ = doc.revision();
  laidCharacterCount_ = doc.characterCount();
  if (from == 0 && charsRemoved == 0 && charsAdded == doc.characterCount()) {
    // The whole text to be laid out again. Unless an edit made it so, none of it changed: a new
    // default font or text option, or only a new page width, which QTextEdit sets whenever a
    // scroll bar comes or goes and which unwrapped text does not depend on.
    const Inputs now = inputsNow();
    if (sameText && laidWith_ == now) return;
    if (!laidWith_ || laidWith_->font != now.font) measureFont();
    laidWith_ = now;
  }
  const int newBlockCount = doc.blockCount();
  const bool blocksChanged = newBlockCount != blockCount_;
  // A paragraph that went may have been the widest; a search for the new widest follows.
  if (newBlockCount < blockCount_) widestStale_ = true;
  blockCount_ = newBlockCount;

  const int lastPosition = doc.characterCount() - 1;
  QTextBlock first = doc.findBlock(qBound(0, from, lastPosition));
  const int end = qBound(0, from + charsAdded, lastPosition);
  const QTextBlock last = doc.findBlock(end);
  if (!first.isValid() || !last.isValid()) return;

  if (last.blockNumber() - first.blockNumber() >= kLaidAtOnce) {
    estimateRange(first, end);
  } else {
    bool moved = blocksChanged;
    const QTextBlock stop = last.next();
    for (QTextBlock block = first; block != stop; block = block.next()) {
      const int oldHeight = block.lineCount();
      const int oldWidth = widthOf(block);
      // The characters after the edit moved along, but rows of them keep their measures.
      const Laid laid =
          layoutBlock(block, Colour::IfKnown,
                      {from - block.position(), charsRemoved, charsAdded, first != last});
      noteWidth(oldWidth, laid.width);
      moved = moved || laid.height != oldHeight;
    }
    const qreal top = blockTop(first);
    if (moved)
      Q_EMIT update(everythingFrom(top));
    else
      Q_EMIT update(QRectF(0, top, qreal(INT_MAX), blockTop(last) + last.lineCount() - top));
  }
  settleRedecoration();
  reportSizeChange();
}

// The paragraphs of a large change are estimated, not shaped: each is walked once to give it a
// height in the document's tree, which is what QPlainTextEdit's own layout does too.
void UnwrappedDocumentLayout::estimateRange(QTextBlock first, int endPosition) {
  // The first paragraph is shaped: its height is the estimate for the rest, which is exact for
  // the common case of text in one font.
  const int oldWidth = widthOf(first);
  const Laid laid = layoutBlock(first, Colour::IfKnown);
  noteWidth(oldWidth, laid.width);
  if (first.layout()->lineCount() == 1 && laid.height > 0) estimatedHeight_ = laid.height;

  const QTextBlock stop = document()->findBlock(endPosition).next();
  int widest = 0;
  for (QTextBlock block = first.next(); block.isValid() && block != stop; block = block.next()) {
    if (Mark* mark = markOf(block)) {
      // Shaped before: its old height is the best estimate; its width is no longer known.
      if (!mark->estimated && mark->width == widest_) widestStale_ = true;
      mark->estimated = true;
      if (mark->list) dropShape(mark);
    } else {
      const int height = estimatedHeight(block);
      if (block.lineCount() != height) block.setLineCount(height);
    }
    widest = qMax(widest, estimatedWidth(block));
  }
  if (widest > widest_) widest_ = widest;
  mayHaveEstimates_ = true;
  Q_EMIT update(everythingFrom(blockTop(first)));
}

void UnwrappedDocumentLayout::finishLayout() {
  if (mayHaveEstimates_) {
    Q_EMIT blocksAboutToMove();
    bool moved = false;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
      const Mark* mark = markOf(block);
      if (mark && !mark->estimated) continue;
      const int oldHeight = block.lineCount();
      const int oldWidth = widthOf(block);
      const Laid laid = layoutBlock(block, Colour::IfKnown);
      noteWidth(oldWidth, laid.width);
      moved = moved || laid.height != oldHeight;
    }
    mayHaveEstimates_ = false;
    settleRedecoration();
    // The view learns the new size before it scrolls back to its paragraph.
    reportSizeChange();
    if (moved) Q_EMIT update(everythingFrom(0));
    Q_EMIT blocksMoved();
  }
  if (widestStale_) {
    widestTimer_.stop();
    rescanWidest();
  }
  reportSizeChange();
}

void UnwrappedDocumentLayout::rescanWidest() const {
  int widest = 0;
  for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
    widest = qMax(widest, widthOf(block));
  widest_ = widest;
  widestStale_ = false;
}

void UnwrappedDocumentLayout::reportSizeChange() const {
  if (widestStale_ && !widestTimer_.isActive()) widestTimer_.start();
  const QSizeF size = documentSize();
  if (size == reportedSize_) return;
  reportedSize_ = size;
  Q_EMIT const_cast<UnwrappedDocumentLayout*>(this)->documentSizeChanged(size);
}

void UnwrappedDocumentLayout::setAlignmentWidth(qreal width) {
  if (width == alignmentWidth_) return;
  alignmentWidth_ = width;
  if (!mayHaveAlignment_) return;
  const QTextDocument& doc = *document();
  // Only paragraphs holding lines need placing again; the others are placed when shaped.
  for (MarkList* list : {&painted_, &laid_}) {
    for (Mark* mark = list->head; mark; mark = mark->next) {
      const QTextBlock& block = mark->block;
      if (block.layout()->lineCount() > 0 &&
          placeOf(doc, block, block.blockFormat()) != HorizontalPlace::Left)
        alignLines(block, *block.layout());
    }
  }
  Q_EMIT update(everythingFrom(0));
}

void UnwrappedDocumentLayout::setDecorator(Decorator* decorator) {
  decorator_ = decorator;
  // Shapes carry the old decorations: every paragraph is shaped afresh when next painted.
  while (painted_.head) dropShape(painted_.head);
  while (laid_.head) dropShape(laid_.head);
  Q_EMIT update(everythingFrom(0));
}

}  // namespace tavelin::platform
