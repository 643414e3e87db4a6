// The page's own dialogs (alert, confirm, prompt) show inside the preview: the page waits on
// them, the editor does not. A page that raises them in a loop cannot keep the user from the
// menus, Save or Exit.
#include <signal.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <vector>

#include "EventWait.h"
#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// What the user does while the page waits on a dialog. The program waits for the answer inside
// an event loop of its own, where the test's code does not run: each step is taken from a timer,
// in order, once its condition holds. A modal window in front of the editor is a fault: it is
// recorded and closed, so a faulty program fails the test instead of hanging it.
class WhileThePageWaits : public QObject {
 public:
  struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  explicit WhileThePageWaits(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start();
  }
  bool done() const { return next_ == steps_.size(); }
  const char* waitingFor() const { return done() ? "nothing" : steps_[next_].what; }
  int modalWindows = 0;

 private:
  void tick() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      ++modalWindows;
      modal->close();
      // A page that raises them in a loop would go on for ever.
      if (auto* view =
              qApp->activeWindow() ? qApp->activeWindow()->findChild<QWebEngineView*>() : nullptr)
        if (const qint64 pid = view->page()->renderProcessPid(); pid > 0)
          ::kill(pid_t(pid), SIGKILL);
      return;
    }
    if (!done() && steps_[next_].ready()) steps_[next_++].act();
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  QTimer timer_;
};

class PageDialogs : public Preview {
 protected:
  // The bar appears with the engine's view, at the first page.
  QFrame* bar() { return mainWindow().findChild<QFrame*>(u"WebBrowser1Dialog"_s); }
  bool showing(const QString& message) {
    QFrame* shown = bar();
    return shown && shown->isVisible() &&
           shown->findChild<QLabel*>(u"message"_s)->text() == message;
  }
  QPushButton* button(const char* name) {
    return bar()->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
  bool waitFor(const WhileThePageWaits& user) {
    return waitUntil([&] { return user.done(); }, kLoadTimeoutMs);
  }
};

TEST_F(PageDialogs, AnAlertLoopLeavesSaveRunAndTheMenusToTheUser) {
  putHtml(u"<script>for (let i = 1; ; i++) alert('第' + i + '次')</script>"_s);
  const QString saved = path(u"saved.html"_s);
  bool stopOffered = true;
  std::unique_ptr<QSignalSpy> ended;
  WhileThePageWaits user({
      {"the first alert", [&] { return showing(u"第1次"_s); },
       [&] {
         ended = std::make_unique<QSignalSpy>(browser()->page(),
                                              &QWebEnginePage::renderProcessTerminated);
         stopOffered = button("stop")->isVisible();
         dialog.answerFile(saved);
         menuAction("mnuFileSaveAs")->trigger();
       }},
      {"the save", [&] { return QFile::exists(saved); }, [&] { click("ok"); }},
      {"the second alert", [&] { return showing(u"第2次"_s) && button("stop")->isVisible(); },
       [&] { click("stop"); }},
  });
  clickRun();

  ASSERT_TRUE(waitFor(user)) << "waiting for " << user.waitingFor();
  EXPECT_EQ(user.modalWindows, 0);
  EXPECT_FALSE(stopOffered) << "the first dialog of a page is shown as it is";
  EXPECT_EQ(readFile(saved), qtWindow().pane("RichTextBox1").text());
  // Stopped, the page is gone with its dialogs, and Run shows the next.
  EXPECT_TRUE(ended->wait(kLoadTimeoutMs) || !ended->isEmpty());
  EXPECT_FALSE(bar()->isVisible());
  putHtml(u"<p>下一个</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_EQ(pageText(), u"下一个"_s);
}

// A page that asks in an endless loop keeps its process busy for good: Run replaces it all the
// same, while it waits on a question or after its questions were stopped, and Exit closes.
class LoopingPage : public PageDialogs, public ::testing::WithParamInterface<bool> {};

TEST_P(LoopingPage, RunReplacesItAndExitStillCloses) {
  const bool stopItsDialogs = GetParam();
  putHtml(u"<script>for (;;) confirm('还在吗?')</script>"_s);
  std::unique_ptr<QSignalSpy> loaded;
  const auto runAnotherPage = [&] {
    putHtml(u"<p>新的页面</p>"_s);
    loaded = std::make_unique<QSignalSpy>(browser(), &QWebEngineView::loadFinished);
    clickRun();
  };
  std::vector<WhileThePageWaits::Step> steps;
  if (stopItsDialogs) {
    steps.push_back(
        {"the first question", [&] { return showing(u"还在吗?"_s); }, [&] { click("cancel"); }});
    steps.push_back({"the offer to stop them", [&] { return button("stop")->isVisible(); },
                     [&] { click("stop"); }});
    steps.push_back({"the questions gone", [&] { return !bar()->isVisible(); }, runAnotherPage});
  } else {
    steps.push_back({"the page's question", [&] { return showing(u"还在吗?"_s); }, runAnotherPage});
  }
  WhileThePageWaits user(std::move(steps));
  clickRun();

  ASSERT_TRUE(waitFor(user)) << "waiting for " << user.waitingFor();
  ASSERT_TRUE(waitUntil([&] { return loaded->contains(QList<QVariant>{true}); }, kLoadTimeoutMs));
  EXPECT_EQ(pageText(), u"新的页面"_s);
  EXPECT_FALSE(bar()->isVisible());
  EXPECT_EQ(user.modalWindows, 0);

  messageBox.answer(platform::MessageBox::Yes);  // leave the unsaved pane
  menuAction("mnuFileExit")->trigger();
  EXPECT_FALSE(mainWindow().isVisible());
}

INSTANTIATE_TEST_SUITE_P(PageDialogs, LoopingPage, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "its_dialogs_stopped" : "waiting_on_a_question");
});

// The question a page may ask before it is left shows in the bar too; leaving goes on.
TEST_F(PageDialogs, TheQuestionBeforeLeavingShowsInThePreview) {
  putHtml(
      u"<body style='height:100vh'><script>addEventListener('beforeunload', e => {"
      u" e.preventDefault(); e.returnValue = ''; })</script>旧的页面</body>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  // The engine asks only for a page the user has used.
  QTest::mouseClick(browser()->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_EQ(readBack(u"navigator.userActivation.hasBeenActive"_s, u"true"_s), u"true"_s);
  std::unique_ptr<QSignalSpy> loaded;
  WhileThePageWaits user({
      {"the question", [&] { return bar() && bar()->isVisible(); }, [&] { click("ok"); }},
  });
  putHtml(u"<p>新的页面</p>"_s);
  loaded = std::make_unique<QSignalSpy>(browser(), &QWebEngineView::loadFinished);
  clickRun();

  ASSERT_TRUE(waitFor(user)) << "waiting for " << user.waitingFor();
  ASSERT_TRUE(waitUntil([&] { return loaded->contains(QList<QVariant>{true}); }, kLoadTimeoutMs));
  EXPECT_EQ(pageText(), u"新的页面"_s);
  EXPECT_EQ(user.modalWindows, 0);
}

struct Answers {
  const char* name;
  const char* confirmButton;
  const char* typed;  // nullptr: the prompt's own value stays
  const char* promptButton;
  const char* expected;
};

class PageDialogAnswers : public PageDialogs, public ::testing::WithParamInterface<Answers> {};

void PrintTo(const Answers& a, std::ostream* os) { *os << a.name; }

TEST_P(PageDialogAnswers, ReachThePage) {
  const Answers& a = GetParam();
  putHtml(
      u"<script>document.title = [confirm('继续?'), prompt('名字?', '默认')].join('|')"
      u"</script>"_s);
  WhileThePageWaits user({
      {"the confirmation", [&] { return showing(u"继续?"_s); }, [&] { click(a.confirmButton); }},
      {"the prompt with its value",
       [&] {
         return showing(u"名字?"_s) &&
                bar()->findChild<QLineEdit*>(u"input"_s)->text() == u"默认"_s;
       },
       [&] {
         if (a.typed) bar()->findChild<QLineEdit*>(u"input"_s)->setText(QString::fromUtf8(a.typed));
         click(a.promptButton);
       }},
  });
  clickRun();

  ASSERT_TRUE(waitFor(user)) << "waiting for " << user.waitingFor();
  const QString expected = QString::fromUtf8(a.expected);
  EXPECT_EQ(readBack(u"document.title"_s, expected), expected);
  EXPECT_EQ(user.modalWindows, 0);
}

const Answers kAnswers[] = {
    {"ok_and_a_typed_name", "ok", "小明", "ok", "true|小明"},
    {"ok_keeps_the_prompts_value", "ok", nullptr, "ok", "true|默认"},
    {"cancel_to_both", "cancel", "小明", "cancel", "false|"},
};

INSTANTIATE_TEST_SUITE_P(PageDialogs, PageDialogAnswers, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavelin::testing
