// The page the panes last held: their files, remembered as they are opened, saved or bound and at
// exit, open again from File › 重新打开上次的网页 or with --last, each into the pane it was in.
#include "RememberingFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class LastPage : public Remembering {
 protected:
  // A page of three files in the panes, then the window closed and made anew.
  void leavePage() {
    writeFile(path(u"page.html"_s), "<p>页</p>");
    writeFile(path(u"style.css"_s), "p{}");
    // A CSS file with a name of no type: it was in the CSS pane, so it goes back there.
    writeFile(path(u"style.txt"_s), "a{}");
    writeFile(path(u"code.js"_s), "var a;");
    form->openFiles({path(u"page.html"_s), path(u"code.js"_s)});
    typeAtEnd(kCss, u"b{}"_s);
    dialog.answerFile(path(u"style.txt"_s));
    form->SaveCssAs();
  }
  void expectPage(const QStringList& files, const QStringList& texts) {
    const EditorSnapshot now = snapshot();
    EXPECT_EQ(now.paths, files);
    EXPECT_EQ(now.texts, texts);
    EXPECT_EQ(now.flags, std::vector<int>({files[0].isEmpty() ? 0 : -1, files[1].isEmpty() ? 0 : -1,
                                           files[2].isEmpty() ? 0 : -1, 0, 0, 0}));
  }
};

struct Reopen {
  const char* name;
  bool atStart;  // --last rather than the menu
};
void PrintTo(const Reopen& r, std::ostream* os) { *os << r.name; }

class LastPageReopened : public LastPage, public ::testing::WithParamInterface<Reopen> {
 protected:
  void reopen() {
    lastPageAtStart = GetParam().atStart;
    restart();
    if (!GetParam().atStart) chooseMenu("mnuFileLastPage");
  }
};

TEST_P(LastPageReopened, OpensEachFileIntoThePaneItWasIn) {
  leavePage();
  reopen();
  expectPage({path(u"page.html"_s), path(u"style.txt"_s), path(u"code.js"_s)},
             {u"<p>页</p>"_s, u"b{}"_s, u"var a;"_s});
  EXPECT_EQ(windowCaption(), path(u"page.html"_s)) << "the caption names the HTML pane's file";
  EXPECT_TRUE(messageBox.notices.empty());
}

TEST_P(LastPageReopened, FilesThatAreGoneAreReportedOnceAndTheOthersOpen) {
  leavePage();
  ASSERT_TRUE(QFile::remove(path(u"page.html"_s)));
  ASSERT_TRUE(QFile::remove(path(u"code.js"_s)));
  reopen();
  expectPage({QString(), path(u"style.txt"_s), QString()}, {QString(), u"b{}"_s, QString()});
  ASSERT_EQ(messageBox.failures.size(), 1u);
  const QString said = messageBox.failures[0].text;
  EXPECT_TRUE(said.contains(u"page.html"_s) && said.contains(u"code.js"_s)) << said.toStdString();
  messageBox.failures.clear();
}

TEST_P(LastPageReopened, NothingRememberedSaysSoAndOpensNothing) {
  reopen();
  expectPage({QString(), QString(), QString()}, {QString(), QString(), QString()});
  EXPECT_EQ(messageBox.notices.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LastPageReopened,
                         ::testing::Values(Reopen{"menu", false}, Reopen{"command_line", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pane's file as the window closes counts, not only as it was opened: New leaves the HTML pane
// without one, and the last page then has none for it.
TEST_F(LastPage, TheBindingsAtExitAreTheLastPage) {
  leavePage();
  chooseMenu("mnuFileNew");
  lastPageAtStart = true;
  restart();
  expectPage({QString(), path(u"style.txt"_s), path(u"code.js"_s)},
             {QString(), u"b{}"_s, u"var a;"_s});
}

// A window closed before it held any file leaves the page before it to be reopened.
TEST_F(LastPage, AWindowThatHeldNoFileKeepsThePageBefore) {
  leavePage();
  restart();
  lastPageAtStart = true;
  restart();
  EXPECT_EQ(snapshot().paths,
            QStringList({path(u"page.html"_s), path(u"style.txt"_s), path(u"code.js"_s)}));
}

}  // namespace
}  // namespace tavelin::testing
