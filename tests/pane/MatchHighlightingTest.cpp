// The partner of the bracket at the caret, or of the tag the caret is in, marked in the Matching
// layer; brackets in strings and comments never count; one without a partner marked as such; a
// search that would go too far marks nothing rather than hold up the key.
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "PaneFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::PaneHighlights;
using platform::Syntax;

// Each test places a text in a given syntax with a caret, then reads the Matching layer back as
// short strings, so that a case's expected marks are a plain list that compares in order.
class MatchHighlighting : public PaneFixture {
 protected:
  // The syntax is set before the text, and the caret is placed only after the text is in, so that
  // the caret position counts in the new text.
  void put(Syntax syntax, const QString& text, int caret) {
    pane->setSyntax(syntax);
    pane->setText(text);
    QTextCursor cursor(pane->document());
    cursor.setPosition(caret);
    pane->setTextCursor(cursor);
  }
  // The marked stretches as "start+length", the unmatched ones with a '!'.
  QStringList marked() {
    QStringList marks;
    for (const auto& mark : pane->highlights().layer(PaneHighlights::Matching)) {
      // A mark whose format carries a foreground brush is taken as a bracket or tag without a
      // partner; matched marks set no foreground.
      const bool unmatched = mark.format.hasProperty(QTextFormat::ForegroundBrush);
      // A mark spanning 16 to 21 reads "16+5", and with a foreground brush "16+5!".
      marks << QString::number(mark.cursor.selectionStart()) + u'+' +
                   QString::number(mark.cursor.selectionEnd() - mark.cursor.selectionStart()) +
                   (unmatched ? u"!"_s : QString());
    }
    return marks;
  }
};

// The mark at the caret comes first and its partner second. In "f(a[1], (b))" with the caret at 6,
// the ']' at 5 gives "5+1" and its '[' at 3 gives "3+1". A tag is marked from its '<' through its
// name, without the '>': in "<div><div></div></div>" the caret at 2 gives "0+4" and the outer
// "</div" at 16 gives "16+5".
TEST_F(MatchHighlighting, CaretPlacesGiveTheMarkedStretches) {
  struct Case {
    const char* name;
    Syntax syntax;
    QString text;
    int caret;
    QStringList marks;
  };
  const Case cases[] = {
      {"opener after the caret", Syntax::JavaScript, u"f(a[1], (b))"_s, 1, {u"1+1"_s, u"11+1"_s}},
      {"closer before the caret", Syntax::JavaScript, u"f(a[1], (b))"_s, 6, {u"5+1"_s, u"3+1"_s}},
      {"brackets in strings skipped",
       Syntax::JavaScript,
       u"f(\")\", ')')"_s,
       1,
       {u"1+1"_s, u"10+1"_s}},
      {"brackets in comments skipped",
       Syntax::JavaScript,
       u"{ /* } */\n// }\n}"_s,
       0,
       {u"0+1"_s, u"15+1"_s}},
      {"bracket in a comment matches nothing", Syntax::JavaScript, u"// (x)"_s, 3, {}},
      {"unmatched opener", Syntax::JavaScript, u"if (a {\n}"_s, 3, {u"3+1!"_s}},
      {"unmatched closer", Syntax::Css, u"a { }\n}"_s, 7, {u"6+1!"_s}},
      {"across lines, backwards",
       Syntax::Css,
       u"@media x {\n  a { color: red }\n}"_s,
       31,
       {u"30+1"_s, u"9+1"_s}},
      {"no bracket at the caret", Syntax::JavaScript, u"f(a, b)"_s, 3, {}},
      {"start tag to its end tag",
       Syntax::Html,
       u"<div><div></div></div>"_s,
       2,
       {u"0+4"_s, u"16+5"_s}},
      {"end tag back to its start",
       Syntax::Html,
       u"<div><div></div></div>"_s,
       12,
       {u"10+5"_s, u"5+4"_s}},
      {"caret just after the start tag's >", Syntax::Html, u"<b>x</b>"_s, 3, {u"0+2"_s, u"4+3"_s}},
      {"across lines with attributes",
       Syntax::Html,
       u"<ul class=\"a\">\n  <li>x</li>\n</ul>"_s,
       29,
       {u"28+4"_s, u"0+3"_s}},
      {"self-closed one skipped", Syntax::Html, u"<div><div/></div>"_s, 1, {u"0+4"_s, u"11+5"_s}},
      {"tags in a comment skipped",
       Syntax::Html,
       u"<i><!-- </i> --></i>"_s,
       1,
       {u"0+2"_s, u"16+3"_s}},
      {"void element has no partner", Syntax::Html, u"<br><p>"_s, 2, {}},
      {"unmatched start tag", Syntax::Html, u"<div>\n<span></span>"_s, 2, {u"0+4!"_s}},
      {"end tag left out where HTML allows it", Syntax::Html, u"<ul><li>a</ul>"_s, 6, {}},
      {"names compared ignoring case", Syntax::Html, u"<DIV>x</div>"_s, 2, {u"0+4"_s, u"6+5"_s}},
      {"bracket inside a script",
       Syntax::Html,
       u"<script>f(\"<b>\")</script>"_s,
       9,
       {u"9+1"_s, u"15+1"_s}},
  };
  // All cases share one pane, and put() replaces its syntax, text and caret each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.syntax, c.text, c.caret);
    EXPECT_EQ(marked(), c.marks);
  }
}

TEST_F(MatchHighlighting, SelectionOrEditMovesTheMarks) {
  put(Syntax::JavaScript, u"(a) (b)"_s, 0);
  EXPECT_EQ(marked(), (QStringList{u"0+1"_s, u"2+1"_s}));
  QTextCursor cursor = pane->textCursor();
  cursor.setPosition(4);
  pane->setTextCursor(cursor);
  // Moving the caret from 0 to 4 moves both marks from the first bracket pair to the second.
  EXPECT_EQ(marked(), (QStringList{u"4+1"_s, u"6+1"_s}));
  cursor.setPosition(0, QTextCursor::KeepAnchor);
  pane->setTextCursor(cursor);
  EXPECT_TRUE(marked().isEmpty()) << "a selection marks no bracket";
}

// A search keeps the lines it read for the next one; an edit anywhere between two searches must
// still give the partner the edited text has.
TEST_F(MatchHighlighting, EditsBetweenSearchesGiveTheNewPartner) {
  struct Case {
    const char* name;
    Syntax syntax;
    QString text;
    int caret;
    QStringList before;
    std::function<void(QTextCursor&)> edit;
    int caretAfter;
    QStringList after;
  };
  // The lambda captures by value, so each edit keeps its own range and text after the call that
  // built it has returned.
  const auto replace = [](int from, int to, QString with) {
    return [=](QTextCursor& cursor) {
      cursor.setPosition(from);
      cursor.setPosition(to, QTextCursor::KeepAnchor);
      cursor.insertText(with);
    };
  };
  // The lines start at 0, 6, 12 and 19. Removing 6..11 leaves "<div>\n\n</div>\n</div>", where the
  // outer start tag's partner becomes the "</div" at 7. With the caret at 16, the last end tag no
  // longer has any start tag left to match, so it is marked "14+5!".
  const QString nested = u"<div>\n<div>\n</div>\n</div>"_s;
  const Case cases[] = {
      {"start tag removed from a later line",
       Syntax::Html,
       nested,
       2,
       {u"0+4"_s, u"19+5"_s},
       replace(6, 11, {}),
       3,
       {u"0+4"_s, u"7+5"_s}},
      {"end tag on a line added",
       Syntax::Html,
       nested,
       2,
       {u"0+4"_s, u"19+5"_s},
       replace(6, 6, u"</div>\n"_s),
       3,
       {u"0+4"_s, u"6+5"_s}},
      {"start tag removed from an earlier line",
       Syntax::Html,
       nested,
       21,
       {u"19+5"_s, u"0+4"_s},
       replace(6, 11, {}),
       16,
       {u"14+5!"_s}},
      {"comment opened on a line between",
       Syntax::Html,
       u"<div>\n<p>x</p>\n</div>"_s,
       2,
       {u"0+4"_s, u"15+5"_s},
       replace(6, 9, u"<!--"_s),
       3,
       {u"0+4!"_s}},
      {"lines replaced by as many others",
       Syntax::JavaScript,
       u"f(\n1\n)"_s,
       1,
       {u"1+1"_s, u"5+1"_s},
       replace(2, 5, u"\n)\n"_s),
       2,
       {u"1+1"_s, u"3+1"_s}},
      {"undone",
       Syntax::Html,
       nested,
       2,
       {u"0+4"_s, u"19+5"_s},
       [&](QTextCursor& cursor) {
         // The edit and its undo both run before the caret moves, so the marks must be the same as
         // those before the edit.
         replace(6, 11, {})(cursor);
         cursor.document()->undo();
       },
       3,
       {u"0+4"_s, u"19+5"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.syntax, c.text, c.caret);
    EXPECT_EQ(marked(), c.before);
    QTextCursor cursor(pane->document());
    // The edit goes through a cursor of its own on the document. Only the caret set afterwards at
    // caretAfter, through the pane, asks for the marks again.
    c.edit(cursor);
    cursor = pane->textCursor();
    cursor.setPosition(c.caretAfter);
    pane->setTextCursor(cursor);
    EXPECT_EQ(marked(), c.after);
  }
}

TEST_F(MatchHighlighting, KeyTypedInATagMatchesItsNewName) {
  // The caret at 3 stands in "<di", which has no "</di>", so it is marked unmatched.
  put(Syntax::Html, u"<di>\n<p></p>\n</div>"_s, 3);
  EXPECT_EQ(marked(), (QStringList{u"0+3!"_s}));
  type(u"v"_s);
  // After "v", the end tag "</div" at 14 becomes its partner; after "x", "<divx" has no partner
  // again.
  EXPECT_EQ(marked(), (QStringList{u"0+4"_s, u"14+5"_s}));
  type(u"x"_s);
  EXPECT_EQ(marked(), (QStringList{u"0+5!"_s}));
}

TEST_F(MatchHighlighting, FarPartnersAndHugeLinesStepAside) {
  struct Case {
    const char* name;
    QString text;
    int caret;
  };
  // The first text puts the ')' 20000 lines below the caret. The second puts a line of 2^20
  // characters between the brackets. The third puts both brackets on a single line of 2^20 + 2
  // characters.
  const Case cases[] = {
      {"partner beyond the line limit", u"("_s + u"\nx"_s.repeated(20000) + u")"_s, 0},
      {"partner beyond a line too long", u"(\n"_s + u"x"_s.repeated(1 << 20) + u"\n)"_s, 0},
      {"caret in a line of a megabyte", u"("_s + u"x"_s.repeated(1 << 20) + u")"_s, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The caret is put at 1 first and then moved to 0, so each case asks for the marks of a caret
    // move onto the '(' at 0.
    put(Syntax::JavaScript, c.text, 1);
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(c.caret);
    pane->setTextCursor(cursor);
    EXPECT_TRUE(marked().isEmpty());
  }
}

}  // namespace
}  // namespace tavelin::testing
