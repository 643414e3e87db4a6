// Syntax colours are drawn, never stored: the text's own formats, its saved bytes, its undo
// history and its change notification stay as they were; a colour the user gave wins; an edit
// recolours what follows as far as its lexer state changed, also paragraphs shown only later.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <tuple>
#include <vector>

#include "EventWait.h"
#include "PaneFixture.h"
#include "SyntaxColouring.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using lexers::TokenKind;
using platform::RichTextPane;
using platform::SyntaxColouring;

class Colouring : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    pane->setSyntax(platform::Syntax::Html);
  }
  void paint() {
    pane->viewport()->repaint();
    QApplication::processEvents();
  }
  // The colour drawn at a character of a paragraph, or an invalid colour for the text's own.
  QColor drawnColour(int paragraph, int column) {
    const QTextBlock block = doc().findBlockByNumber(paragraph);
    for (const QTextLayout::FormatRange& range : decorationsOf(block))
      if (column >= range.start && column < range.start + range.length)
        return range.format.foreground().color();
    return QColor();
  }
  QTextDocument& doc() { return *pane->document(); }
  // The colours a paragraph was last drawn with.
  QList<QTextLayout::FormatRange> decorationsOf(const QTextBlock& block) {
    return qobject_cast<platform::UnwrappedDocumentLayout*>(doc().documentLayout())
        ->decorationsOf(block);
  }
  // Every character's format and every paragraph's, as the document holds them.
  QList<QTextFormat> storedFormats() {
    QList<QTextFormat> all;
    for (QTextBlock block = doc().firstBlock(); block.isValid(); block = block.next()) {
      all.append(block.blockFormat());
      for (auto it = block.begin(); !it.atEnd(); ++it) all.append(it.fragment().charFormat());
    }
    return all;
  }
};

const QColor kTag = SyntaxColouring::colourOf(TokenKind::Tag);
const QColor kComment = SyntaxColouring::colourOf(TokenKind::Comment);

TEST_F(Colouring, IsDrawnButLeavesFormatsBytesUndoAndTheUnsavedMarkAlone) {
  const QString page = u"<p class=\"a\">x</p>\n<b>y</b>\n<i>z</i>"_s;
  pane->loadFile(writeFile(u"page.html"_s, page));
  const QList<QTextFormat> formats = storedFormats();
  const int undoSteps = doc().availableUndoSteps();
  changes = 0;

  paint();
  EXPECT_EQ(drawnColour(0, 0), kTag);
  EXPECT_EQ(drawnColour(2, 0), kTag);
  EXPECT_EQ(storedFormats(), formats);
  EXPECT_EQ(doc().availableUndoSteps(), undoSteps);
  EXPECT_FALSE(doc().isRedoAvailable());
  EXPECT_EQ(changes, 0) << "colouring is no change of the text";
  const QString saved = dir.filePath(u"saved.html"_s);
  pane->saveFile(saved, RichTextPane::PlainText);
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), page.toUtf8());

  // An open comment typed at the top recolours every line after it, each key one change.
  select(0, 0);
  type(u"<!--"_s);
  EXPECT_EQ(changes, 4);
  paint();
  EXPECT_EQ(drawnColour(2, 3), kComment) << "the last line is inside the comment now";
  EXPECT_EQ(changes, 4);
  doc().undo();
  paint();
  EXPECT_EQ(pane->text(), page);
  EXPECT_EQ(drawnColour(2, 0), kTag);
  EXPECT_EQ(storedFormats(), formats);
}

// Magenta is nothing the colouring draws, so its pixels can only come from the user's colour.
TEST_F(Colouring, ColourTheUserGaveWins) {
  pane->setText(u"<p>hello</p>"_s);
  select(0, 3);
  pane->setSelColor(0x00FF00FFu);
  select(12, 12);
  paint();
  for (int column : {0, 1, 2}) EXPECT_FALSE(drawnColour(0, column).isValid()) << column;
  EXPECT_EQ(drawnColour(0, 8), kTag) << "the rest is coloured as before";

  const QImage shot = pane->viewport()->grab().toImage();
  auto pixelsBetween = [&](int from, int to, auto&& near) {
    QTextCursor cursor(&doc());
    cursor.setPosition(from);
    const QRect start = pane->cursorRect(cursor);
    cursor.setPosition(to);
    const QRect end = pane->cursorRect(cursor);
    int count = 0;
    for (int y = start.top(); y <= start.bottom(); ++y)
      for (int x = start.left(); x < end.left(); ++x)
        if (near(shot.pixelColor(x, y))) ++count;
    return count;
  };
  auto magenta = [](QColor c) { return c.red() > 150 && c.blue() > 150 && c.green() < 110; };
  auto tagRed = [](QColor c) { return c.red() > 90 && c.green() < 60 && c.blue() < 60; };
  EXPECT_GT(pixelsBetween(0, 3, magenta), 0) << "the user's colour is drawn";
  EXPECT_EQ(pixelsBetween(0, 3, tagRed), 0) << "and no tag colour over it";
  EXPECT_GT(pixelsBetween(8, 12, tagRed), 0) << "the closing tag keeps the tag colour";
}

// A comment opened at the top of a long style sheet reaches lines far beyond what an edit lexes
// at once; they take the new state when they are shown, and the old one again after Undo.
TEST_F(Colouring, ParagraphsShownLaterTakeTheStateAnEditLeft) {
  pane->setSyntax(platform::Syntax::Css);
  QString sheet;
  for (int i = 0; i < 3000; ++i) sheet += u"p.c%1 { color: red }\n"_s.arg(i);
  pane->setText(sheet);
  paint();
  const QColor selector = SyntaxColouring::colourOf(TokenKind::Selector);
  EXPECT_EQ(drawnColour(0, 0), selector);

  type(u"/*"_s);
  auto showEnd = [&] {
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    paint();
  };
  showEnd();
  EXPECT_EQ(drawnColour(2990, 0), kComment);
  doc().undo();
  showEnd();
  EXPECT_EQ(drawnColour(2990, 0), selector);
  // An edit far down that changes no state leaves the lines after it as they were.
  QTextCursor cursor(doc().findBlockByNumber(2980));
  cursor.insertText(u"em, "_s);
  paint();
  EXPECT_EQ(drawnColour(2990, 0), selector);
  EXPECT_EQ(drawnColour(2980, 0), selector);
}

// A minified page's line is coloured up to a limit and drawn in the text's own colour after it,
// so that keys and paints in it cost the same whatever its length; the next line starts where
// the coloured part ended.
TEST_F(Colouring, ALongLineIsColouredUpToTheLimitOnly) {
  const int limit = SyntaxColouring::kColouredCharacters;
  auto nextLineColour = [&] {
    lexers::LexState state;
    std::vector<lexers::Token> tokens;
    const std::u16string first = doc().firstBlock().text().left(limit).toStdU16String();
    lexers::lexLine(lexers::Language::Html, first, state, nullptr);
    lexers::lexLine(lexers::Language::Html, u"<i>y</i>", state, &tokens);
    return tokens.empty() || tokens.front().start != 0 ? QColor()
                                                       : SyntaxColouring::colourOf(tokens[0].kind);
  };
  const QString line = u"<b class=\"k\">x</b>"_s.repeated(10000);
  pane->setText(line + u"\n<i>y</i>"_s);
  for (int typed = 0; typed < 2; ++typed) {
    SCOPED_TRACE(typed);
    // The next line is drawn below all the long one's rows.
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    paint();
    const QList<QTextLayout::FormatRange> ranges = decorationsOf(doc().firstBlock());
    ASSERT_FALSE(ranges.isEmpty());
    int end = 0;
    for (const auto& range : ranges) end = qMax(end, range.start + range.length);
    EXPECT_LE(end, limit);
    EXPECT_GT(end, limit - 20);
    EXPECT_EQ(drawnColour(1, 0), nextLineColour());
    // A key in the coloured part moves the limit's place in the text.
    select(3, 3);
    type(u"x"_s);
  }
}

// After any edit and a jump far down, the states are caught up between events; once they are,
// every paragraph is coloured exactly as lexing the whole page from its start colours it.
class CatchUp : public Colouring {
 protected:
  using Ranges = std::vector<std::tuple<int, int, QRgb>>;
  static QString page() {
    QString text = u"<!DOCTYPE html>\n<html><head>\n<style>\n"_s;
    for (int i = 0; i < 50; ++i) text += u"p.c%1 { color: red } /* rule */\n"_s.arg(i);
    text += u"</style>\n<!-- a\ncomment -->\n</head><body>\n"_s;
    for (int i = 0; i < 20000; ++i) text += u"<p class=\"c\">text %1 &amp; more</p>\n"_s.arg(i);
    text += u"<script>\n"_s;
    for (int i = 0; i < 50; ++i) text += u"var x%1 = 'a' + /b/g; // note\n"_s.arg(i);
    text += u"</script>\n<p>end</p>"_s;
    return text;
  }
  SyntaxColouring& colouring() { return *doc().findChild<SyntaxColouring*>(); }
  static Ranges rangesOf(const QList<QTextLayout::FormatRange>& list) {
    Ranges ranges;
    for (const auto& range : list)
      ranges.emplace_back(range.start, range.length, range.format.foreground().color().rgb());
    return ranges;
  }
  // Every paragraph's colours as a lex from the start gives them.
  std::vector<Ranges> fromScratch() {
    std::vector<Ranges> all;
    lexers::LexState state;
    std::vector<lexers::Token> tokens;
    for (QTextBlock block = doc().firstBlock(); block.isValid(); block = block.next()) {
      const std::u16string text = block.text().toStdU16String();
      tokens.clear();
      lexers::lexLine(lexers::Language::Html, text, state, &tokens);
      Ranges ranges;
      for (const lexers::Token& token : tokens)
        ranges.emplace_back(int(token.start), int(token.length),
                            SyntaxColouring::colourOf(token.kind).rgb());
      all.push_back(std::move(ranges));
    }
    return all;
  }
  // Jumps to the end as the user does, lets the colours catch up, and compares.
  void expectCaughtUp() {
    QTest::keyClick(pane.get(), Qt::Key_End, Qt::ControlModifier);
    paint();
    ASSERT_TRUE(waitUntil([&] { return !colouring().isCatchingUp(); }, 20000));
    QApplication::processEvents();  // the paint the colouring asks for once it is there
    const std::vector<Ranges> expected = fromScratch();
    int number = 0;
    int wrong = 0;
    for (QTextBlock block = doc().firstBlock(); block.isValid(); block = block.next(), ++number) {
      if (rangesOf(colouring().decorations(block)) != expected[std::size_t(number)] && ++wrong <= 3)
        ADD_FAILURE() << "paragraph " << number << ": " << block.text().toStdString();
    }
    EXPECT_EQ(wrong, 0);
    const QTextBlock last = doc().lastBlock();
    EXPECT_EQ(rangesOf(decorationsOf(last)), expected.back()) << "the end is drawn so";
  }
  void insertAt(int paragraph, const QString& text) {
    QTextCursor(doc().findBlockByNumber(paragraph)).insertText(text);
  }
  void removeParagraph(int paragraph) {
    QTextCursor cursor(doc().findBlockByNumber(paragraph));
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
};

TEST_F(CatchUp, EveryParagraphEndsAsLexingFromTheStartColoursIt) {
  pane->loadFile(writeFile(u"page.html"_s, page()));
  paint();
  QTest::keyClick(pane.get(), Qt::Key_End, Qt::ControlModifier);
  pane->viewport()->repaint();
  EXPECT_TRUE(colouring().isCatchingUp()) << "a jump that far lexes in slices between events";
  expectCaughtUp();

  struct Edit {
    const char* name;
    std::function<void()> apply;
  };
  const int body = 57;  // the first paragraph of the body
  const Edit edits[] = {
      {"comment opened at the top", [&] { insertAt(1, u"<!--"_s); }},
      {"comment's end removed", [&] { removeParagraph(54); }},
      {"script opened in the body", [&] { insertAt(body + 100, u"<script>"_s); }},
      {"attribute value opened", [&] { insertAt(body + 50, u"<p title=\""_s); }},
      {"style comment opened", [&] { insertAt(10, u"/*"_s); }},
      {"script closed early", [&] { insertAt(doc().blockCount() - 30, u"</script>"_s); }},
      {"many lines pasted that open a comment",
       [&] { insertAt(body + 10, u"<b>x</b>\n"_s.repeated(200) + u"<!--\n"_s); }},
      {"typed: a string opened in a script",
       [&] {
         const int at = doc().findBlockByNumber(doc().blockCount() - 20).position();
         select(at, at);
         type(u"'"_s);
       }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    edit.apply();
    expectCaughtUp();
    doc().undo();
    expectCaughtUp();
    EXPECT_EQ(pane->text(), page());
  }
}

}  // namespace
}  // namespace tavelin::testing
