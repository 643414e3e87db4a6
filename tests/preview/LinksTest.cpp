// The two ways out to the developer: the feedback label opens the chat page in the browser view,
// the "Qzone" item hands the personal page to the system's browser.
#include <QDir>
#include <QFile>
#include <QUrlQuery>

#include "EventWait.h"
#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

using FeedbackLink = Preview;

TEST_F(FeedbackLink, ClickOpensTheChatPageAndALaterRunBringsBackThePreview) {
  putHtml(u"<p>我的页面</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());

  QTest::mouseClick(widget("Label3"), Qt::LeftButton);

  // There is no network here: the address is what counts, not the page.
  const QUrl expected(editor::FeedbackUrl());
  ASSERT_TRUE(waitForUrl(expected)) << browserUrl().toString().toStdString();
  EXPECT_EQ(expected.path(), u"/msgrd"_s);
  const QList<std::pair<QString, QString>> query = QUrlQuery(expected).queryItems();
  QStringList keys;
  for (const auto& [key, value] : query) keys << key;
  EXPECT_EQ(keys, (QStringList{u"V"_s, u"Uin"_s, u"Exe"_s, u"Site"_s, u"Menu"_s}));
  if (query.size() == 5) {
    EXPECT_EQ(query[0].second, u"1"_s);
    EXPECT_FALSE(query[1].second.isEmpty());
    EXPECT_EQ(query[2].second, u"QQ"_s);
    EXPECT_FALSE(query[3].second.isEmpty());
    EXPECT_EQ(query[4].second, u"No"_s);
  }
  EXPECT_EQ(form->blnHtmlDirty, editor::vbTrue);

  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_EQ(browserUrl(), previewUrl());
  EXPECT_EQ(pageText(), u"我的页面"_s);
}

// The system's browser is whatever `xdg-open` starts; a stand-in on PATH records what it is given.
class PersonalPage : public Preview {
 protected:
  QString binDir() { return path(u"bin"_s); }
  void installRecordingLauncher() {
    ASSERT_TRUE(QDir().mkpath(binDir()));
    const QString launcher = binDir() + u"/xdg-open"_s;
    writeFile(launcher, "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\" >> \"" +
                            QFile::encodeName(recording()) + "\"; done\n");
    ASSERT_TRUE(QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::ExeGroup));
  }
  QString recording() { return path(u"launched.txt"_s); }
  void chooseQzone() { menuAction("qzone")->trigger(); }
};

TEST_F(PersonalPage, TheSystemBrowserIsGivenExactlyTheAddress) {
  installRecordingLauncher();
  ScopedEnvironment pathVariable("PATH", QFile::encodeName(binDir()) + ':' + qgetenv("PATH"));
  const QUrl before = browserUrl();

  chooseQzone();

  ASSERT_TRUE(waitUntil([&] { return QFile::exists(recording()); }, 10000));
  // The launcher appends one line per argument; a single line is the address and nothing else.
  ASSERT_TRUE(waitUntil([&] { return readFile(recording()).endsWith(u'\n'); }, 10000));
  EXPECT_EQ(readFile(recording()), editor::PersonalPageUrl() + u'\n');
  EXPECT_TRUE(messageBox.failures.empty());
  EXPECT_EQ(browserUrl(), before);
}

// No launcher, one that cannot run, or one that finds nothing to open the address with and gives
// up: the user is told, in the window's language, and the window stays.
TEST_F(PersonalPage, ALauncherThatFailsIsReported) {
  struct Case {
    const char* name;
    const char* script;  // nullptr: no xdg-open at all
    const char* says;
  };
  const Case cases[] = {
      {"no_launcher", nullptr, "找不到这个程序"},
      {"launcher_that_cannot_run", "#!/nonexistent/interpreter\n", "不能运行"},
      {"launcher_that_finds_no_browser", "#!/bin/sh\necho 'no method available' >&2\nexit 3\n",
       "退出码 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(binDir()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(binDir()));
    if (c.script) {
      const QString launcher = binDir() + u"/xdg-open"_s;
      writeFile(launcher, c.script);
      ASSERT_TRUE(
          QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    ScopedEnvironment pathVariable("PATH", QFile::encodeName(binDir()));
    messageBox.failures.clear();

    chooseQzone();

    ASSERT_TRUE(waitUntil([&] { return !messageBox.failures.empty(); }, 10000));
    ASSERT_EQ(messageBox.failures.size(), 1u);
    const QString said = messageBox.failures[0].text;
    EXPECT_TRUE(said.startsWith(u"无法"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    EXPECT_EQ(mainWindow().isVisible(), true);
  }
  messageBox.failures.clear();
}

// A page's way out: a link, a new window, a script. Each is asked about first, naming the address,
// No the default; No keeps the page, Yes follows. The page's own files are not asked about.
struct LeaveCase {
  const char* name;
  const char* page;     // %1: the address
  const char* address;  // where the page would go
  bool click;           // a click of the user's on the page; else the page goes by itself
  bool follow;          // the answer
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingThePage : public Preview, public ::testing::WithParamInterface<LeaveCase> {};

// A link over the whole page, so a click anywhere is a click on it.
constexpr char kLink[] = "<a href='%1' %2 style='position:fixed;inset:0;display:block'>链接</a>";

const LeaveCase kLeaveCases[] = {
    {"a_program_of_the_desktop_is_not_started", kLink, "vscode://file/etc/passwd", true, false},
    {"ssh", kLink, "ssh://someone@example.org", true, false},
    {"mailto", kLink, "mailto:someone@example.org", true, false},
    {"a_web_link_refused", kLink, "https://example.org/", true, false},
    {"a_web_link_followed", kLink, "https://example.org/", true, true},
    {"a_new_window_refused", kLink, "https://example.org/new", true, false},
    {"a_new_window_followed_in_the_preview", kLink, "https://example.org/new", true, true},
    {"a_script_that_assigns_the_location", "<script>location.href = '%1'</script>",
     "https://example.org/", false, false},
    {"a_script_that_opens_a_window", "<script>window.open('%1')</script>",
     "https://example.org/opened", false, true},
};

TEST_P(LeavingThePage, IsAskedFirstNamingTheAddress) {
  const LeaveCase& c = GetParam();
  const QString address = QString::fromUtf8(c.address);
  const bool newWindow = QByteArray(c.name).contains("window");
  putHtml(QString::fromUtf8(c.page).arg(address, newWindow ? u"target=_blank"_s : QString()));
  messageBox.answer(c.follow ? platform::MessageBox::Yes : platform::MessageBox::No);
  if (!c.click) clickRun();  // the page goes before it has finished loading
  if (c.click) {
    ASSERT_TRUE(runAndWaitForPage());
    QWidget* page = browser()->focusProxy();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
  }

  ASSERT_TRUE(waitUntil([&] { return !messageBox.questions.empty(); }, kLoadTimeoutMs));
  ASSERT_EQ(messageBox.questions.size(), 1u);
  EXPECT_TRUE(messageBox.questions[0].text.contains(address))
      << messageBox.questions[0].text.toStdString();
  EXPECT_EQ(messageBox.questions[0].byDefault, platform::MessageBox::No);
  if (c.follow) {
    EXPECT_TRUE(waitForUrl(QUrl(address))) << browserUrl().toString().toStdString();
  } else {
    // The page answers from where it was, and nothing else was asked.
    EXPECT_EQ(evaluate(u"location.href"_s), previewUrl().toString());
    EXPECT_EQ(browserUrl(), previewUrl());
    EXPECT_EQ(messageBox.questions.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Links, LeavingThePage, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A page that tries to leave in a loop, each time for another address, is asked about twice and
// then no more: its questions cannot keep the user from the editor.
TEST_F(FeedbackLink, APageThatKeepsTryingToLeaveIsRefusedAfterTwoQuestions) {
  putHtml(
      u"<script>window.n = 0; setInterval(() => { window.n++;"
      u" location.href = 'https://example.org/' + window.n; }, 20)</script>"_s);
  messageBox.answer(platform::MessageBox::No);
  messageBox.answer(platform::MessageBox::No);
  clickRun();

  ASSERT_TRUE(waitUntil([&] { return messageBox.questions.size() >= 2; }, kLoadTimeoutMs));
  EXPECT_EQ(readBack(u"window.n > 20"_s, u"true"_s), u"true"_s);
  EXPECT_EQ(messageBox.questions.size(), 2u);
  EXPECT_EQ(browserUrl(), previewUrl());
}

TEST_F(FeedbackLink, ALinkToAFileOfThePageIsFollowedWithoutAQuestion) {
  ASSERT_TRUE(QDir().mkpath(path(u"site"_s)));
  writeFile(path(u"site/other.html"_s), "<p>另一页</p>");
  putHtml(QString::fromUtf8(kLink).arg(u"other.html"_s, QString()));
  saveHtmlAs(u"site/page.html"_s);
  ASSERT_TRUE(runAndWaitForPage());

  QTest::mouseClick(browser()->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));

  EXPECT_TRUE(waitForUrl(fileUrl(u"other.html"_s))) << browserUrl().toString().toStdString();
  EXPECT_TRUE(messageBox.questions.empty());
}

}  // namespace
}  // namespace tavelin::testing
