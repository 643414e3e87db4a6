// File › 全部保存 saves every pane with unsaved text, each to its own file, asking for a file for a
// pane without one; a pane that cannot be saved keeps its text and stops none of the others.
#include "RememberingFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

enum class Outcome { Saved, Unsaved, Untouched };

// What the CSS pane holds when Save All runs, between an HTML and a JS pane bound to files of
// their own and holding unsaved text.
struct SaveAllCase {
  const char* name;
  std::function<void(FileCommands&)> arrange;
  const char* savedTo;  // where the CSS pane's text ends up, if anywhere
  Outcome outcome;
  bool reported;
};
void PrintTo(const SaveAllCase& c, std::ostream* os) { *os << c.name; }

void boundCss(FileCommands& t) {
  t.writeFile(t.path(u"style.css"_s), "a{}");
  t.form->openFiles({t.path(u"style.css"_s)});
  t.typeAtEnd(kCss, u"p{}"_s);
}

const SaveAllCase kCases[] = {
    {"bound", boundCss, "style.css", Outcome::Saved, false},
    {"unbound_given_a_file",
     [](FileCommands& t) {
       t.typeAtEnd(kCss, u"p{}"_s);
       t.dialog.answerFile(t.path(u"new.css"_s));
     },
     "new.css", Outcome::Saved, false},
    {"unbound_dialog_cancelled",
     [](FileCommands& t) {
       t.typeAtEnd(kCss, u"p{}"_s);
       t.dialog.cancelFile();
     },
     nullptr, Outcome::Unsaved, false},
    // Under a regular file no folder can be: the write fails for root too.
    {"write_fails",
     [](FileCommands& t) {
       t.writeFile(t.path(u"plain"_s), "");
       t.typeAtEnd(kCss, u"p{}"_s);
       t.dialog.answerFile(t.path(u"plain/new.css"_s));
     },
     nullptr, Outcome::Unsaved, true},
    {"clean_and_unbound_is_not_asked_about", [](FileCommands&) {}, nullptr, Outcome::Untouched,
     false},
};

class SaveAll : public Remembering, public ::testing::WithParamInterface<SaveAllCase> {};

TEST_P(SaveAll, SavesEachPaneAndAFailureStopsNoOther) {
  const SaveAllCase& c = GetParam();
  writeFile(path(u"page.html"_s), "<p>旧</p>");
  writeFile(path(u"code.js"_s), "var a;");
  form->openFiles({path(u"page.html"_s), path(u"code.js"_s)});
  typeAtEnd(kHtml, u"新"_s);
  typeAtEnd(kJs, u"var b;"_s);
  c.arrange(*this);
  const QString cssText = pane(kCss)->toPlainText();

  chooseMenu("mnuFileSaveAll");

  EXPECT_TRUE(dialog.allAnswersUsed());
  EXPECT_EQ(readFile(path(u"page.html"_s)), u"<p>旧</p>新"_s);
  EXPECT_EQ(readFile(path(u"code.js"_s)), u"var a;var b;"_s);
  EXPECT_EQ(caption(kHtml), u"HTML代码编辑区"_s);
  EXPECT_EQ(caption(kJs), u"JS代码编辑区"_s);
  EXPECT_EQ(pane(kCss)->toPlainText(), cssText);
  switch (c.outcome) {
    case Outcome::Saved:
      EXPECT_EQ(readFile(path(QString::fromUtf8(c.savedTo))), cssText);
      EXPECT_EQ(form->strCssFile, path(QString::fromUtf8(c.savedTo)));
      EXPECT_EQ(caption(kCss), u"CSS代码编辑区"_s);
      break;
    case Outcome::Unsaved:
      EXPECT_EQ(caption(kCss), u"CSS代码编辑区(未保存)"_s);
      EXPECT_EQ(form->blnCssHasFile, 0);
      break;
    case Outcome::Untouched:
      EXPECT_EQ(caption(kCss), u"CSS代码编辑区"_s);
      EXPECT_EQ(dialog.shown().size(), 0u);
      break;
  }
  ASSERT_EQ(messageBox.failures.size(), c.reported ? 1u : 0u);
  if (c.reported) {
    EXPECT_TRUE(messageBox.failures[0].text.contains(u"new.css"_s))
        << messageBox.failures[0].text.toStdString();
    messageBox.failures.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(CssPane, SaveAll, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Remembering, SaveAllHasItsKeysAndTheLabelsSayADoubleClickSaves) {
  typeAtEnd(kJs, u"var a;"_s);
  dialog.answerFile(path(u"a.js"_s));
  pane(kHtml)->setFocus();
  QTest::keyClick(pane(kHtml), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(readFile(path(u"a.js"_s)), u"var a;"_s);
  for (const PaneNames& p : kPanes)
    EXPECT_EQ(widget(p.label)->toolTip(), u"双击保存此窗格"_s) << p.label;
}

}  // namespace
}  // namespace tavelin::testing
