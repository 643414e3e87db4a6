// A page of one 10 MB line: the toolkit places glyphs in 26.6 fixed point, which runs out after a
// few million pixels, and the glyphs at the end of such a line used to be drawn on top of one
// another, far from the caret. Drawn in rows, its end is where the caret is.
#include <QtGui/private/qtextengine_p.h>

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <cstring>
#include <random>

#include "PaneFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::UnwrappedDocumentLayout;

using LongLine = PaneFixture;

// The analysis a paragraph's engine holds, whether carried across edits or not, is what the toolkit
// finds itself in the paragraph as it now is: its text, where graphemes and lines break, and the
// script, direction and kind of each character, in items no longer than the toolkit's own.
void expectTheToolkitsOwnAnalysis(const QTextBlock& block) {
  QTextEngine& engine = *block.layout()->engine();
  const QCharAttributes* held = engine.attributes();
  ASSERT_TRUE(held);
  const QString& text = engine.layoutData->string;
  ASSERT_EQ(text, block.text());
  QTextLayout fresh(text, block.document()->defaultFont());
  fresh.setTextOption(block.layout()->textOption());
  const QCharAttributes* expected = fresh.engine()->attributes();
  ASSERT_TRUE(expected);
  const QScriptItemArray& items = engine.layoutData->items;
  const QScriptItemArray& expectedItems = fresh.engine()->layoutData->items;
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.front().position, 0);
  int longestExpected = 0;
  for (qsizetype i = 0; i < expectedItems.size(); ++i)
    longestExpected =
        qMax(longestExpected,
             (i + 1 < expectedItems.size() ? expectedItems.at(i + 1).position : int(text.size())) -
                 expectedItems.at(i).position);
  for (qsizetype i = 0; i + 1 < items.size(); ++i) {
    EXPECT_LT(items.at(i).position, items.at(i + 1).position) << "item " << i;
    EXPECT_LE(items.at(i + 1).position - items.at(i).position, longestExpected) << "item " << i;
  }
  int attributeDifferences = 0;
  int analysisDifferences = 0;
  qsizetype item = 0;
  qsizetype expectedItem = 0;
  for (int i = 0; i < text.size(); ++i) {
    attributeDifferences += std::memcmp(&expected[i], &held[i], sizeof(QCharAttributes)) ? 1 : 0;
    while (item + 1 < items.size() && items.at(item + 1).position <= i) ++item;
    while (expectedItem + 1 < expectedItems.size() &&
           expectedItems.at(expectedItem + 1).position <= i)
      ++expectedItem;
    analysisDifferences +=
        items.at(item).analysis == expectedItems.at(expectedItem).analysis ? 0 : 1;
  }
  EXPECT_EQ(attributeDifferences, 0);
  EXPECT_EQ(analysisDifferences, 0);
}

TEST_F(LongLine, CaretAtTheEndOfATenMegabyteLineIsWhereItsLastGlyphIsDrawn) {
  // 10 MB and a little, so that the last row holds a hundred characters.
  const QString line =
      u"0123456789"_s.repeated(1024 * 1024 + 10).left(10 * 1024 * 1024 + 98) + u"WW"_s;
  pane->setText(line);
  pane->moveCursor(QTextCursor::End);
  pane->ensureCursorVisible();
  QApplication::processEvents();
  const QRect caret = pane->cursorRect();
  ASSERT_TRUE(pane->viewport()->rect().contains(caret.center())) << "the end is shown";

  // The right-most dark pixel of the caret's row is the last glyph's right edge.
  const QImage shot = pane->viewport()->grab().toImage();
  int rightmostInk = -1;
  for (int y = caret.top(); y <= caret.bottom(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (qGray(shot.pixel(x, y)) < 128 && qAbs(x - caret.left()) > 1)
        rightmostInk = qMax(rightmostInk, x);
  ASSERT_GE(rightmostInk, 0) << "nothing drawn on the caret's row";
  EXPECT_NEAR(rightmostInk, caret.left(), 4) << "last glyph's edge vs caret at " << caret.left();

  // And the glyphs before it stand side by side at their own advances, not on top of each other:
  // the last twelve characters span their width, with ink across it.
  const QString tail = line.right(12);
  const QFontMetricsF metrics(pane->document()->defaultFont());
  QTextCursor twelveBack(pane->document());
  twelveBack.setPosition(line.size() - 12);
  const int tailStart = pane->cursorRect(twelveBack).left();
  EXPECT_NEAR(caret.left() - tailStart, metrics.horizontalAdvance(tail), 3);
  int inkedColumns = 0;
  for (int x = tailStart; x < caret.left(); ++x) {
    bool ink = false;
    for (int y = caret.top(); y <= caret.bottom() && !ink; ++y) ink = qGray(shot.pixel(x, y)) < 128;
    inkedColumns += ink ? 1 : 0;
  }
  EXPECT_GT(inkedColumns, (caret.left() - tailStart) / 2) << "ink spread over the tail's width";

  const QTextBlock block = pane->document()->firstBlock();
  const int rows = (line.size() + UnwrappedDocumentLayout::kRowCharacters - 1) /
                   UnwrappedDocumentLayout::kRowCharacters;
  EXPECT_EQ(block.layout()->lineCount(), rows);
  EXPECT_EQ(pane->document()->blockCount(), 1) << "one paragraph: the file's text is unchanged";
}

struct CaretMove {
  const char* name;
  int characters;  // of the one line
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int reached;  // where the caret goes
};

// A move to any row of a paragraph that goes on in further rows brings the caret into view, at
// whatever column that row's end is.
TEST_F(LongLine, CaretIsShownAfterEveryMove) {
  pane->setSyntax(platform::Syntax::Html);
  constexpr int kRow = UnwrappedDocumentLayout::kRowCharacters;
  const CaretMove moves[] = {
      {"Ctrl+End, long last row", 3 * kRow - 7, Qt::Key_End, Qt::ControlModifier, 3 * kRow - 7},
      {"Ctrl+End, short last row", kRow + 40, Qt::Key_End, Qt::ControlModifier, kRow + 40},
      {"End goes to the row's end", 2 * kRow - 3, Qt::Key_End, Qt::NoModifier, kRow},
      {"Ctrl+End in a minified page", 1 << 20, Qt::Key_End, Qt::ControlModifier, 1 << 20},
      {"Ctrl+End in one row", 5000, Qt::Key_End, Qt::ControlModifier, 5000},
  };
  for (const CaretMove& move : moves) {
    SCOPED_TRACE(move.name);
    const QString page = u"<p class=x>ab</p>"_s.repeated(move.characters / 17 + 1);
    pane->loadFile(writeFile(u"page.html"_s, page.left(move.characters)));
    QTest::keyClick(pane.get(), move.key, move.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(pane->textCursor().position(), move.reached);
    EXPECT_TRUE(pane->viewport()->rect().contains(pane->cursorRect().center()))
        << "caret at " << pane->cursorRect().x() << "," << pane->cursorRect().y();
    QTest::keyClick(pane.get(), Qt::Key_Home, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(pane->viewport()->rect().contains(pane->cursorRect().center())) << "and back";
  }
}

struct LineEdit {
  const char* name;
  int at;  // where, in the line as it is then
  int removed;
  QString added;
};

// Edits in a line that goes on in further rows shape only the rows they touch; the other rows keep
// their shapes and only move along. After every kind of edit each character is still drawn where
// the caret and a click say it is: a W where the caret stands before a W, nothing before a space.
TEST_F(LongLine, AfterEditsEveryRowDrawsItsCharactersWhereCaretAndClicksPutThem) {
  constexpr int kRow = UnwrappedDocumentLayout::kRowCharacters;
  pane->setText(u"W   "_s.repeated(kRow));  // four rows
  const LineEdit edits[] = {
      {"a key in the second row", kRow + 5, 0, u"W"_s},
      {"a deletion in the first row", 9, 2, {}},
      {"a deletion across a row's end", 2 * kRow - 3, 6, {}},
      {"a paste longer than a row", 3 * kRow / 2, 0, u"W "_s.repeated(kRow)},
      {"typing at the end", 4 * kRow, 0, u"WW"_s},
      {"a row's worth removed", 100, kRow, {}},
  };
  QString expected = pane->toPlainText();
  for (const LineEdit& edit : edits) {
    SCOPED_TRACE(edit.name);
    QTextCursor cursor(pane->document());
    cursor.setPosition(edit.at);
    cursor.setPosition(edit.at + edit.removed, QTextCursor::KeepAnchor);
    cursor.insertText(edit.added);
    expected.replace(edit.at, edit.removed, edit.added);
    ASSERT_EQ(pane->toPlainText(), expected);
    expectTheToolkitsOwnAnalysis(pane->document()->firstBlock());

    const QTextLayout* rows = pane->document()->firstBlock().layout();
    for (int row = 0; row < rows->lineCount(); ++row) {
      EXPECT_LE(rows->lineAt(row).textLength(), 2 * kRow);
      if (row > 0) {
        EXPECT_GT(rows->lineAt(row).textStart(), rows->lineAt(row - 1).textStart());
      }
    }
    EXPECT_EQ(rows->lineForTextPosition(int(expected.size())).lineNumber(), rows->lineCount() - 1)
        << "the last row holds the line's end";
    const int length = int(expected.size());
    for (const int position : {0, 8, kRow - 9, kRow + 4, kRow + 5, 2 * kRow - 4, 3 * kRow / 2 + 1,
                               length / 2, length - 3, length - 2}) {
      if (position < 0 || position >= length) continue;
      // Spaces a row ends in hang past its end, where the toolkit puts no caret of their own.
      const QTextLine row = rows->lineForTextPosition(position);
      if (position + 1 >= row.textStart() + row.textLength()) continue;
      SCOPED_TRACE(position);
      QTextCursor at(pane->document());
      at.setPosition(position);
      pane->setTextCursor(at);
      pane->ensureCursorVisible();
      QApplication::processEvents();
      const QRect caret = pane->cursorRect();
      ASSERT_TRUE(pane->viewport()->rect().contains(caret.center()));
      // The character's cell runs from its caret place to the next one's, on the same row.
      QTextCursor after(pane->document());
      after.setPosition(position + 1);
      const int cellEnd = pane->cursorRect(after).left();
      ASSERT_GT(cellEnd, caret.left());
      const QPoint inCell(caret.left() + qMax(1, (cellEnd - caret.left()) / 4), caret.center().y());
      EXPECT_EQ(pane->cursorForPosition(inCell).position(), position);
      // Ink in the cell, but not on the caret itself.
      const QImage shot = pane->viewport()->grab().toImage();
      int ink = 0;
      for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = caret.left() + 2; x < cellEnd - 1; ++x)
          ink += qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
      if (expected.at(position) == u'W')
        EXPECT_GT(ink, 0) << "a W is drawn at the caret";
      else
        EXPECT_EQ(ink, 0) << "a space is drawn at the caret";
    }
  }
}

struct Typed {
  const char* name;
  int at;  // in the line as it is then
  QString text;
};

// A key in a line that goes on in further rows hands the toolkit analysis of the line carried
// from before the key (where graphemes break, which script each run is in). Through keys near
// a combining mark, in another script and at both ends, the caret still steps over a letter and
// its mark as one, and the page is saved byte for byte as typed, and as it was once undone, with
// no line end added.
TEST_F(LongLine, KeysTypedInAOneLinePageKeepGraphemesAndSaveBackByteForByte) {
  pane->setSyntax(platform::Syntax::Html);
  constexpr int kRow = UnwrappedDocumentLayout::kRowCharacters;
  QString page = u"<p class=x>ab</p>"_s.repeated(3 * kRow / 17).left(3 * kRow);
  const QString accented = u"e\u0301"_s;
  page.insert(kRow + 50, accented);
  page.insert(2 * kRow + 500, accented);
  const QString path = writeFile(u"min.html"_s, page);
  pane->loadFile(path);
  ASSERT_EQ(pane->text(), page);
  const Typed keys[] = {
      {"just before a combining mark", kRow + 49, u"W"_s},
      {"another script", 2 * kRow + 10, u"\u0436\u0436"_s},
      {"a letter and its mark at the start", 0, u"qe\u0301"_s},
      {"at the end", int(page.size()) + 4, u"xy"_s},
      {"at a row's end", kRow, u"z"_s},
  };
  QString expected = page;
  for (const Typed& key : keys) {
    SCOPED_TRACE(key.name);
    select(key.at, key.at);
    type(key.text);
    expected.insert(key.at, key.text);
    ASSERT_EQ(pane->text(), expected);
    expectTheToolkitsOwnAnalysis(pane->document()->firstBlock());
    QApplication::processEvents();
    for (int found = expected.indexOf(accented); found >= 0;
         found = expected.indexOf(accented, found + 1)) {
      SCOPED_TRACE(found);
      select(found + 2, found + 2);
      QTest::keyClick(pane.get(), Qt::Key_Left);
      EXPECT_EQ(pane->textCursor().position(), found) << "Left steps over the letter and mark";
      QTest::keyClick(pane.get(), Qt::Key_Right);
      EXPECT_EQ(pane->textCursor().position(), found + 2) << "and Right back";
    }
  }
  const auto savedBytes = [&] {
    const QString saved = dir.filePath(u"saved.html"_s);
    pane->saveFile(saved, platform::RichTextPane::PlainText);
    QFile file(saved);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  EXPECT_EQ(savedBytes(), expected.toUtf8());
  for (int undo = 0; undo < 20 && pane->text() != page; ++undo) pane->undoEdit();
  EXPECT_EQ(pane->text(), page);
  EXPECT_EQ(savedBytes(), page.toUtf8());
  EXPECT_EQ(pane->document()->blockCount(), 1);
}

// Any run of edits, of any length, anywhere, in any script, leaves the engine of a line that goes
// on in further rows with the analysis the toolkit would find itself: a pseudo-random run, the same
// every time, of insertions and removals among mixed scripts, marks, tabs, emoji and halves of
// them.
TEST_F(LongLine, ARunOfEditsAnywhereLeavesTheToolkitsOwnAnalysis) {
  constexpr int kRow = UnwrappedDocumentLayout::kRowCharacters;
  const QString pieces[] = {
      u"a"_s,
      u"W "_s,
      u"\u0436\u0436"_s,
      u"e\u0301"_s,
      u"\u4E2D\u6587"_s,
      u"\t"_s,
      u"\U0001F468\u200D\U0001F469"_s,
      u"<p class=x>"_s,
      QString(QChar(0xD83D)),
      u"x"_s.repeated(kRow + 7),
      u"0123456789, "_s.repeated(20),
  };
  pane->setText(u"<p class=x>ab</p> \u4E2D\u6587 "_s.repeated(4 * kRow / 21));
  QApplication::processEvents();
  std::mt19937 random(20261213);
  for (int edit = 0; edit < 150 && !HasFailure(); ++edit) {
    const int length = pane->document()->firstBlock().length() - 1;
    const int at = int(random() % std::uint32_t(length + 1));
    const bool removal = length > 3 * kRow && random() % 3 == 0;
    const int removed =
        removal ? qMin(length - at, int(random() % (random() % 4 == 0 ? 2 * kRow : 8)) + 1) : 0;
    const QString& added = removal ? QString() : pieces[random() % std::size(pieces)];
    SCOPED_TRACE(::testing::Message() << "edit " << edit << ": " << removed << " removed and "
                                      << added.size() << " added at " << at << " of " << length);
    QTextCursor cursor(pane->document());
    cursor.setPosition(at);
    cursor.setPosition(at + removed, QTextCursor::KeepAnchor);
    cursor.insertText(added);
    if (edit % 10 == 0) QApplication::processEvents();
    expectTheToolkitsOwnAnalysis(pane->document()->firstBlock());
  }
  EXPECT_GE(pane->document()->firstBlock().layout()->lineCount(), 3);
}

struct LongText {
  const char* name;
  QString unit;  // repeated over twenty rows and a little
};

// A line that goes on in further rows is laid out row by row when it arrives (here each replacing
// the one before), not by the toolkit at once. Whatever the line holds, the toolkit is handed the
// same analysis it would have made itself (where graphemes and lines break, where the spaces are),
// rows end only where graphemes do, and the paragraph holds room for a few rows' glyphs rather than
// one for every character.
TEST_F(LongLine, ALineLaidOutRowByRowCarriesTheToolkitsOwnAnalysis) {
  constexpr int kRow = UnwrappedDocumentLayout::kRowCharacters;
  const LongText texts[] = {
      {"digits, with nowhere to break", u"0123456789"_s},
      {"words", u"<p class=x>ab cd</p> "_s},
      {"Chinese", u"\u4E2D\u6587\u7684\u6BB5\u843D\uFF0C"_s},
      {"Hangul", u"\uD55C\uAD6D\uC5B4 \u1112\u1161\u11AB"_s},
      {"letters and combining marks", u"e\u0301\u0323a"_s},
      {"emoji joined into one", u"\U0001F468\u200D\U0001F469\u200D\U0001F467x"_s},
      {"right to left", u"\u0645\u0631\u062D\u0628\u0627 abc "_s},
      {"Thai", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A"_s},
  };
  for (const LongText& text : texts) {
    SCOPED_TRACE(text.name);
    const QString line = text.unit.repeated(20 * kRow / int(text.unit.size()) + 7);
    pane->setText(line);
    QApplication::processEvents();

    QTextLayout plain(line, pane->document()->defaultFont());
    plain.setTextOption(pane->document()->firstBlock().layout()->textOption());
    const QCharAttributes* expected = plain.engine()->attributes();
    QTextEngine& engine = *pane->document()->firstBlock().layout()->engine();
    const QCharAttributes* found = engine.attributes();
    ASSERT_TRUE(expected && found);
    int differences = 0;
    for (int i = 0; i < line.size(); ++i)
      differences += std::memcmp(&expected[i], &found[i], sizeof(QCharAttributes)) != 0 ? 1 : 0;
    EXPECT_EQ(differences, 0);

    const QTextLayout& rows = *pane->document()->firstBlock().layout();
    ASSERT_GE(rows.lineCount(), 3);
    int next = 0;
    for (int row = 0; row < rows.lineCount(); ++row) {
      const QTextLine at = rows.lineAt(row);
      EXPECT_EQ(at.textStart(), next) << "row " << row;
      EXPECT_LE(at.textLength(), kRow);
      EXPECT_TRUE(expected[at.textStart()].graphemeBoundary) << "row " << row;
      next = at.textStart() + at.textLength();
    }
    EXPECT_EQ(next, line.size()) << "the rows hold the whole line";
    EXPECT_LT(engine.layoutData->glyphLayout.numGlyphs, line.size() / 2);
  }
}

}  // namespace
}  // namespace tavelin::testing
