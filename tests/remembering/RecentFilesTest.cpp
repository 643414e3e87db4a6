// File › 最近打开的文件 lists the files opened or saved under a new name, newest first, once each,
// ten at most, from run to run; an entry opens its file as the command line does.
#include "RememberingFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class RecentFiles : public Remembering {
 protected:
  QString made(const QString& name, const QByteArray& bytes = "x") {
    writeFile(path(name), bytes);
    return path(name);
  }
  void openFromMenu(const QString& file) {
    dialog.answerFile(file);
    chooseMenu("mnuFileOpen");
  }
  void chooseRecent(const QString& file) {
    for (QAction* entry : recentEntries())
      if (entry->data().toString() == file) return entry->trigger();
    ADD_FAILURE() << "no recent entry " << file.toStdString();
  }
};

// Every way a file reaches the window puts it first: Open, the command line, Save As, and the
// list itself; one opened again moves up rather than appear twice.
TEST_F(RecentFiles, EveryFileOpenedOrSavedAsHeadsTheListOnce) {
  const QString a = made(u"a.html"_s), b = made(u"b.css"_s), c = made(u"c.js"_s);
  openFromMenu(a);
  openFromMenu(b);
  EXPECT_EQ(recentShown(), QStringList({b, a}));
  openFromMenu(a);
  EXPECT_EQ(recentShown(), QStringList({a, b}));

  typeAtEnd(kCss, u"p{}"_s);
  dialog.answerFile(path(u"new.css"_s));
  form->SaveCssAs();
  EXPECT_EQ(recentShown(), QStringList({path(u"new.css"_s), a, b}));

  filesAtStart = {c};
  restart();
  EXPECT_EQ(recentShown(), QStringList({c, path(u"new.css"_s), a, b}));
  chooseRecent(b);
  EXPECT_EQ(recentShown(), QStringList({b, c, path(u"new.css"_s), a}));
}

TEST_F(RecentFiles, KeepsTheTenNewest) {
  QStringList opened;
  for (int i = 0; i < 12; ++i) {
    opened.prepend(made(u"page%1.html"_s.arg(i)));
    openFromMenu(opened.first());
  }
  EXPECT_EQ(recentShown(), opened.mid(0, 10));
  restart();
  EXPECT_EQ(recentShown(), opened.mid(0, 10));
  // The menu numbers the first nine for the keyboard; a name's own & stays text.
  const QString amp = made(u"a&b.html"_s);
  openFromMenu(amp);
  EXPECT_EQ(recentEntries().first()->text(), u"&1 "_s + QString(amp).replace(u"&"_s, u"&&"_s));
}

struct EntryCase {
  const char* name;
  const char* file;
  int pane;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

const EntryCase kEntries[] = {
    {"html_page", "page.html", kHtml},
    {"style_sheet", "style.css", kCss},
    {"script", "code.js", kJs},
    {"other_text", "notes.txt", kHtml},
};

class RecentEntry : public RecentFiles, public ::testing::WithParamInterface<EntryCase> {};

// The entry opens into the pane of its type, bound and saved, whatever pane it was opened into
// before; it does not ask, as the command line does not.
TEST_P(RecentEntry, OpensIntoThePaneOfItsTypeAsTheCommandLineDoes) {
  const QString file = made(QString::fromUtf8(GetParam().file), "/* 内容 */");
  openFromMenu(file);  // into the HTML pane, whatever its type
  restart();
  chooseRecent(file);
  const EditorSnapshot after = snapshot();
  for (int i : {kHtml, kCss, kJs}) {
    SCOPED_TRACE(kPanes[i].box);
    const bool into = i == GetParam().pane;
    EXPECT_EQ(after.texts[i], into ? u"/* 内容 */"_s : QString());
    EXPECT_EQ(after.paths[i], into ? file : QString());
    EXPECT_EQ(after.flags[size_t(i)], into ? -1 : 0) << "bound";
    EXPECT_EQ(after.flags[size_t(3 + i)], 0) << "nothing unsaved";
  }
  EXPECT_TRUE(messageBox.questions.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, RecentEntry, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecentFiles, AnEntryWhoseFileIsGoneSaysSoAndLeavesTheList) {
  const QString kept = made(u"kept.html"_s), gone = made(u"gone.css"_s);
  openFromMenu(kept);
  openFromMenu(gone);
  ASSERT_TRUE(QFile::remove(gone));
  const EditorSnapshot before = snapshot();

  chooseRecent(gone);
  ASSERT_EQ(messageBox.failures.size(), 1u);
  EXPECT_TRUE(messageBox.failures[0].text.contains(u"gone.css"_s))
      << messageBox.failures[0].text.toStdString();
  messageBox.failures.clear();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(recentShown(), QStringList({kept}));
  restart();
  EXPECT_EQ(recentShown(), QStringList({kept}));
}

}  // namespace
}  // namespace tavelin::testing
