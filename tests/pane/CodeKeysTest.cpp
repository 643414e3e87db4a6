// The keys of a code editor: pairs typed together, a closer typed over, end tags after start
// tags, Backspace in an empty pair, Ctrl+] / Ctrl+[ and Ctrl+/ over the selected lines. Each key
// with everything it wrote is one undo step.
#include <QTest>
#include <QTextCursor>

#include "PaneFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::Syntax;

class CodeKeys : public PaneFixture {
 protected:
  // Puts the text with '|' as the caret, or '[' and ']' around the selection.
  void put(Syntax syntax, QString text) {
    // The syntax goes in before the text and the caret, because what a key writes depends on it;
    // the plain pane in the last test pairs nothing.
    pane->setSyntax(syntax);
    const int anchor = text.indexOf(u'[');
    if (anchor >= 0) {
      text.remove(anchor, 1);
      // '[' is already gone, so the index of ']' is one less than in the written string. For
      // example, "[ab]c" becomes "ab]c", giving end 2, and the selection is 0..2, which is "ab".
      const int end = text.indexOf(u']');
      text.remove(end, 1);
      pane->setText(text);
      select(anchor, end);
      return;
    }
    // With no '[', the text must hold a '|'. It is removed the same way, so "f(|)" puts "f()" with
    // the caret at 2.
    const int caret = text.indexOf(u'|');
    text.remove(caret, 1);
    pane->setText(text);
    select(caret, caret);
  }
  // The text with '|' at the caret (the selection's end when there is one).
  QString shown() {
    QString text = pane->text();
    // position() is the cursor's moving end, so after select(anchor, end) the '|' lands after the
    // selection. For example, "f()" with the caret at 2 shows as "f(|)".
    text.insert(pane->textCursor().position(), u'|');
    return text;
  }
};

// Shared by the typed-key and Backspace tables; in the Backspace table, typed is left empty.
struct KeyCase {
  const char* name;
  Syntax syntax;
  // The selection markers of put() are not used in these tables, only '|'.
  QString before;  // '|' is the caret
  QString typed;
  QString after;
};

// Each case types its keys into a freshly put text and compares the text with the caret shown. A
// single key that changed the text must then come back out with one undo.
TEST_F(CodeKeys, TypedCharactersAndTheirOneUndoStep) {
  const KeyCase cases[] = {
      {"start tag gets its end tag", Syntax::Html, u"<div|"_s, u">"_s, u"<div>|</div>"_s},
      {"with attributes", Syntax::Html, u"<a href=\"x\"|"_s, u">"_s, u"<a href=\"x\">|</a>"_s},
      {"void element gets none", Syntax::Html, u"<br|"_s, u">"_s, u"<br>|"_s},
      {"end tag gets none", Syntax::Html, u"<b></b|"_s, u">"_s, u"<b></b>|"_s},
      {"end tag typed over the one written", Syntax::Html, u"<p>x</p|</p>"_s, u">"_s,
       u"<p>x</p>|"_s},
      {"a whole element typed by hand is written once", Syntax::Html, u"|"_s,
       u"<ul><li>a</li></ul>"_s, u"<ul><li>a</li></ul>|"_s},
      {"another end tag ahead stays", Syntax::Html, u"<i><b>x</b|</i>"_s, u">"_s,
       u"<i><b>x</b>|</i>"_s},
      {"> in text is text", Syntax::Html, u"a |"_s, u">"_s, u"a >|"_s},
      {"> in a script is code", Syntax::Html, u"<script>if (a|"_s, u">"_s, u"<script>if (a>|"_s},
      {"attribute value quoted in pairs", Syntax::Html, u"<a href=|>"_s, u"\""_s,
       u"<a href=\"|\">"_s},
      {"apostrophe in text stays single", Syntax::Html, u"<p>it|"_s, u"'"_s, u"<p>it'|"_s},
      {"bracket in markup stays single", Syntax::Html, u"<p>|"_s, u"("_s, u"<p>(|"_s},
      {"brackets in pairs", Syntax::JavaScript, u"f|"_s, u"("_s, u"f(|)"_s},
      {"nested pairs", Syntax::JavaScript, u"x = |;"_s, u"[{"_s, u"x = [{|}];"_s},
      {"quotes in pairs", Syntax::JavaScript, u"x = |"_s, u"'"_s, u"x = '|'"_s},
      {"backtick in pairs", Syntax::JavaScript, u"x = |"_s, u"`"_s, u"x = `|`"_s},
      {"no pair before a word", Syntax::JavaScript, u"|a"_s, u"("_s, u"(|a"_s},
      {"no pair after a word", Syntax::JavaScript, u"don|"_s, u"'"_s, u"don'|"_s},
      {"no pair in a string", Syntax::JavaScript, u"x = \"a |\""_s, u"("_s, u"x = \"a (|\""_s},
      {"no pair in a comment", Syntax::JavaScript, u"// note |"_s, u"\""_s, u"// note \"|"_s},
      {"closer typed over", Syntax::JavaScript, u"f(|)"_s, u")"_s, u"f()|"_s},
      {"quote typed over at the string's end", Syntax::JavaScript, u"x = 'ab|'"_s, u"'"_s,
       u"x = 'ab'|"_s},
      {"css block in pairs", Syntax::Css, u"a |"_s, u"{"_s, u"a {|}"_s},
      {"css string in pairs", Syntax::Css, u"a { content: |"_s, u"\""_s, u"a { content: \"|\""_s},
  };
  // Every case is put from scratch, so no case depends on what the one before left in the pane.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.syntax, c.before);
    const QString original = pane->text();
    QTest::keyClicks(pane.get(), c.typed);
    EXPECT_EQ(shown(), c.after);
    // Undo is checked only for a single key that changed the text. "Closer typed over" turns
    // "f(|)" into "f()|", and since the text is unchanged there is nothing to undo. The hand-typed
    // whole element is several keys, and so several steps.
    if (c.typed.size() == 1 && pane->text() != original) {
      pane->undo();
      EXPECT_EQ(pane->text(), original) << "one undo step takes the key and what it wrote";
    }
  }
}

// Backspace between a matching empty pair takes both characters. A mismatched pair, such as "(]",
// or a non-empty one takes only the character before the caret. Undo restores the text in every
// case.
TEST_F(CodeKeys, BackspaceInAnEmptyPairRemovesBoth) {
  const KeyCase cases[] = {
      {"brackets", Syntax::JavaScript, u"f(|)"_s, {}, u"f|"_s},
      {"quotes", Syntax::JavaScript, u"x = \"|\""_s, {}, u"x = |"_s},
      {"not a pair", Syntax::JavaScript, u"f(|]"_s, {}, u"f|]"_s},
      {"not empty", Syntax::JavaScript, u"f(a|)"_s, {}, u"f(|)"_s},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.syntax, c.before);
    const QString original = pane->text();
    QTest::keyClick(pane.get(), Qt::Key_Backspace);
    EXPECT_EQ(shown(), c.after);
    // Undo runs for all four cases, including the ones where only one character went, so one step
    // is checked either way.
    pane->undo();
    EXPECT_EQ(pane->text(), original);
  }
}

// Ctrl+] indents, Ctrl+[ outdents, and Ctrl+/ toggles comments over the selected lines, or the
// caret's line. Each is one undo step.
TEST_F(CodeKeys, LinesIndentedAndCommented) {
  struct Case {
    const char* name;
    Syntax syntax;
    QString before;  // '|' the caret, or '[' ']' the selection
    Qt::Key key;
    QString after;
  };
  // The indent unit comes from the lines themselves. "  a\n    b" adds two spaces per line, and a
  // line comment goes at the least indentation, two, with the rest kept after "// ". If any line
  // is uncommented, every line gains a comment.
  const Case cases[] = {
      {"indent with tabs", Syntax::JavaScript, u"[a\n\tb\n]c"_s, Qt::Key_BracketRight,
       u"\ta\n\t\tb\nc"_s},
      {"indent with the lines' spaces", Syntax::JavaScript, u"[  a\n    b]"_s, Qt::Key_BracketRight,
       u"    a\n      b"_s},
      {"blank lines stay blank", Syntax::JavaScript, u"[a\n\nb]"_s, Qt::Key_BracketRight,
       u"\ta\n\n\tb"_s},
      {"outdent", Syntax::JavaScript, u"[\ta\n\t\tb\nc]"_s, Qt::Key_BracketLeft, u"a\n\tb\nc"_s},
      {"outdent spaces", Syntax::Css, u"[    a\n  b]"_s, Qt::Key_BracketLeft, u"  a\nb"_s},
      {"caret's line only", Syntax::JavaScript, u"a\nb|\nc"_s, Qt::Key_BracketRight,
       u"a\n\tb\nc"_s},
      {"line comments at the least indentation", Syntax::JavaScript, u"[  a\n    b]"_s,
       Qt::Key_Slash, u"  // a\n  //   b"_s},
      {"line comments removed", Syntax::JavaScript, u"[  // a\n  //   b]"_s, Qt::Key_Slash,
       u"  a\n    b"_s},
      {"some uncommented: all commented", Syntax::JavaScript, u"[// a\nb]"_s, Qt::Key_Slash,
       u"// // a\n// b"_s},
      {"css block comment", Syntax::Css, u"a { color: red; }|"_s, Qt::Key_Slash,
       u"/* a { color: red; } */"_s},
      {"css block comment removed", Syntax::Css, u"[/* a {\n} */]"_s, Qt::Key_Slash, u"a {\n}"_s},
      {"html comment", Syntax::Html, u"[  <p>x</p>\n  <p>y</p>]"_s, Qt::Key_Slash,
       u"  <!-- <p>x</p>\n  <p>y</p> -->"_s},
      {"html comment removed", Syntax::Html, u"<!-- <p>x</p> -->|"_s, Qt::Key_Slash, u"<p>x</p>"_s},
      {"style sheet in a page", Syntax::Html, u"<style>\n  a {}|\n</style>"_s, Qt::Key_Slash,
       u"<style>\n  /* a {} */\n</style>"_s},
      {"script in a page", Syntax::Html, u"<script>\n  f();|\n</script>"_s, Qt::Key_Slash,
       u"<script>\n  // f();\n</script>"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.syntax, c.before);
    const QString original = pane->text();
    // All three keys are pressed with Ctrl alone; Key_Slash is the same key code as the '/' typed
    // in the other tables.
    QTest::keyClick(pane.get(), c.key, Qt::ControlModifier);
    EXPECT_EQ(pane->text(), c.after);
    pane->undo();
    EXPECT_EQ(pane->text(), original) << "one undo step";
  }
}

// With Syntax::None, "(" gets no ")" and "<a>" gets no "</a>": the characters are written exactly
// as typed.
TEST_F(CodeKeys, PlainPaneTypesAsBefore) {
  put(Syntax::None, u"f|"_s);
  QTest::keyClicks(pane.get(), u"(<a>"_s);
  EXPECT_EQ(shown(), u"f(<a>|"_s);
}

}  // namespace
}  // namespace tavelin::testing
