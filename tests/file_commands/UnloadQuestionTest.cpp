// Closing the window with unsaved text in any pane asks first; No keeps everything, Yes closes.
// A window with nothing unsaved closes without a word, by Exit and by the close box alike.
#include <QApplication>

#include "FileCommandsFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// HtmlSaved types into the HTML pane and then writes it by Save As, so the pane was edited yet
// holds nothing unsaved; Nothing leaves every pane untouched.
enum class Unsaved { Nothing, Html, Css, Js, HtmlAndJs, HtmlSaved };
enum class CloseBy { Exit, CloseBox };

// When asked is false no answer is queued, so the Answer::Yes in those rows is never used; closes
// is checked both as the result of close() on the close-box route and as the window's visibility
// afterwards.
struct UnloadCase {
  const char* name;
  Unsaved unsaved;
  CloseBy by;
  bool asked;
  platform::MessageBox::Answer answer;  // when asked
  bool closes;
};
void PrintTo(const UnloadCase& c, std::ostream* os) { *os << c.name; }

using Answer = platform::MessageBox::Answer;

const UnloadCase kUnloadCases[] = {
    {"clean_window_exits_without_a_question", Unsaved::Nothing, CloseBy::Exit, false, Answer::Yes,
     true},
    {"clean_window_closes_by_the_close_box_without_a_question", Unsaved::Nothing, CloseBy::CloseBox,
     false, Answer::Yes, true},
    {"saved_html_exits_without_a_question", Unsaved::HtmlSaved, CloseBy::Exit, false, Answer::Yes,
     true},
    {"unsaved_html_exit_no_keeps_the_window", Unsaved::Html, CloseBy::Exit, true, Answer::No,
     false},
    {"unsaved_html_exit_yes_closes", Unsaved::Html, CloseBy::Exit, true, Answer::Yes, true},
    {"unsaved_html_close_box_no_keeps_the_window", Unsaved::Html, CloseBy::CloseBox, true,
     Answer::No, false},
    {"unsaved_html_close_box_yes_closes", Unsaved::Html, CloseBy::CloseBox, true, Answer::Yes,
     true},
    {"unsaved_css_close_box_no_keeps_the_window", Unsaved::Css, CloseBy::CloseBox, true, Answer::No,
     false},
    {"unsaved_css_exit_yes_closes", Unsaved::Css, CloseBy::Exit, true, Answer::Yes, true},
    {"unsaved_js_exit_no_keeps_the_window", Unsaved::Js, CloseBy::Exit, true, Answer::No, false},
    {"unsaved_js_close_box_yes_closes", Unsaved::Js, CloseBy::CloseBox, true, Answer::Yes, true},
    {"unsaved_html_and_js_exit_no_keeps_the_window", Unsaved::HtmlAndJs, CloseBy::Exit, true,
     Answer::No, false},
};

// The question names the panes that hold unsaved text.
QString question(Unsaved unsaved) {
  // HtmlAndJs joins the two pane names with 、 in HTML, JS order; Nothing and HtmlSaved fall
  // through to the HTML name, but those rows are never asked, so that default is never compared.
  const QString panes = unsaved == Unsaved::Css         ? u"CSS代码编辑区"_s
                        : unsaved == Unsaved::Js        ? u"JS代码编辑区"_s
                        : unsaved == Unsaved::HtmlAndJs ? u"HTML代码编辑区、JS代码编辑区"_s
                                                        : u"HTML代码编辑区"_s;
  return u"当前记录尚未保存（%1），确认要退出?"_s.arg(panes);
}

class UnloadQuestion : public FileCommands, public ::testing::WithParamInterface<UnloadCase> {
 protected:
  // The setting is read and changed before the fixture's own SetUp, so it is already off when the
  // window is built.
  void SetUp() override {
    // The window under test is the only one; closing it must not end the test program.
    quitOnLastWindowClosed_ = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    FileCommands::SetUp();
  }
  // The fixture is torn down first and the setting restored last, the reverse of SetUp, so the
  // window is gone before quitting on its close is allowed again.
  void TearDown() override {
    FileCommands::TearDown();
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
  }

 private:
  bool quitOnLastWindowClosed_ = true;
};

TEST_P(UnloadQuestion, AskedForAnyUnsavedPaneAndNoKeepsEverything) {
  const UnloadCase& c = GetParam();
  switch (c.unsaved) {
    case Unsaved::Nothing:
      break;
    case Unsaved::Html:
      typeAtEnd(kHtml, u"<p>未保存</p>"_s);
      break;
    case Unsaved::Css:
      typeAtEnd(kCss, u"p{}"_s);
      break;
    case Unsaved::Js:
      typeAtEnd(kJs, u"var a;"_s);
      break;
    case Unsaved::HtmlAndJs:
      typeAtEnd(kHtml, u"<p>未保存</p>"_s);
      typeAtEnd(kJs, u"var a;"_s);
      break;
    case Unsaved::HtmlSaved:
      typeAtEnd(kHtml, u"<p>已保存</p>"_s);
      dialog.answerFile(path(u"page.html"_s));
      chooseMenu("mnuFileSaveAs");
      break;
  }
  // The answer is queued before the close starts, because the question is asked while the close is
  // under way.
  if (c.asked) messageBox.answer(c.answer);
  // Taken after the typing and any Save As, so the comparison at the end checks only what the
  // close itself did: on Yes as well as on No, nothing in the panes may change.
  const EditorSnapshot before = snapshot();

  // Exit goes through the menu; the close box is stood in for by QWidget::close(), whose return
  // value says whether the close was accepted.
  if (c.by == CloseBy::Exit)
    chooseMenu("mnuFileExit");
  else
    EXPECT_EQ(mainWindow().close(), c.closes);

  if (c.asked) {
    ASSERT_EQ(messageBox.questions.size(), 1u);
    EXPECT_EQ(messageBox.questions[0].text, question(c.unsaved));
    EXPECT_EQ(messageBox.questions[0].title, u"提示"_s);
  } else {
    EXPECT_TRUE(messageBox.questions.empty());
  }
  EXPECT_EQ(mainWindow().isVisible(), !c.closes);
  EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(FileCommands, UnloadQuestion, ::testing::ValuesIn(kUnloadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavelin::testing
