// A pane's language checked as the user types: after the text rests, off the UI thread, shown as
// wavy underlines with the message over them; a result for a text the pane no longer holds is
// dropped; a pane too large is not checked and says so once.
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "EventWait.h"
#include "PaneCheck.h"
#include "PaneCheckers.h"
#include "PaneFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using language::Problem;
using language::Problems;
using platform::PaneCheck;
using platform::PaneHighlights;
using platform::Syntax;

constexpr int kCheckTimeoutMs = 20000;

class PaneChecking : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    pane->onCheck([this](const Problems& problems, const QString& note) {
      reports.push_back({problems, note});
    });
  }
  const QList<QTextEdit::ExtraSelection>& underlines() {
    return pane->highlights().layer(PaneHighlights::Problems);
  }
  // Each underline as "line:text", the text it underlines.
  QStringList underlined() {
    QStringList out;
    for (const auto& underline : underlines())
      out << QString::number(underline.cursor.block().blockNumber() + 1) + u':' +
                 underline.cursor.selectedText();
    return out;
  }
  bool waitForReports(std::size_t count) {
    return waitUntil([&] { return reports.size() >= count; }, kCheckTimeoutMs);
  }
  // How long this thread has waited for a processor, in ns (0 where the system does not say).
  static qint64 waitedForProcessor() {
    QFile stats(u"/proc/thread-self/schedstat"_s);
    if (!stats.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields[1].toLongLong() : 0;
  }
  // Turns the event loop until `done` or the timeout; the longest any turn took, in ms. Time the
  // thread spent ready but waiting for a processor taken by other programs is not counted: on a
  // machine busy with other tests that is theirs, not the pane's. Time it spent blocked is.
  static qint64 longestStall(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer total, turn;
    total.start();
    qint64 longest = 0;
    while (!done() && total.elapsed() < timeoutMs) {
      const qint64 waited = waitedForProcessor();
      turn.start();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      const qint64 own = turn.nsecsElapsed() - (waitedForProcessor() - waited);
      longest = std::max(longest, own / 1'000'000);
      QTest::qSleep(1);
    }
    return longest;
  }

  struct Report {
    Problems problems;
    QString note;
  };
  std::vector<Report> reports;
};

TEST_F(PaneChecking, ChecksOnlyOnceTheTextRests) {
  pane->setSyntax(Syntax::Html);
  pane->setText(u"<!DOCTYPE html>\n<title>t</title>\n"_s);
  ASSERT_TRUE(waitForReports(1));
  EXPECT_TRUE(reports.back().problems.empty());
  QTextCursor end(pane->document());
  end.movePosition(QTextCursor::End);
  pane->setTextCursor(end);
  // A key every 100 ms: the check waits for the last.
  for (QChar ch : u"<p>x &amp y"_s) {
    type(QString(ch));
    QTest::qWait(100);
    ASSERT_EQ(reports.size(), 1u) << "checked while typing";
  }
  ASSERT_TRUE(waitForReports(2));
  QTest::qWait(2 * PaneCheck::kRestMs);
  EXPECT_EQ(reports.size(), 2u);
  ASSERT_EQ(reports.back().problems.size(), 1u);
  EXPECT_EQ(underlined(), QStringList{u"3:&amp"_s});
}

TEST_F(PaneChecking, ProblemsAreWavyUnderlinesWithTheirMessageOnHover) {
  struct Case {
    const char* name;
    Syntax syntax;
    QString text;
    QStringList underlined;
    QColor colour;
    QString says;
  };
  const QColor red(0xd0, 0x10, 0x10), orange(0xe0, 0x8a, 0x00);
  const Case cases[] = {
      {"tag left open",
       Syntax::Html,
       u"<!DOCTYPE html>\n<title>t</title>\n<p>一 <b>x</p>"_s,
       {u"3:<b>"_s},
       orange,
       u"</b>"_s},
      {"unknown element",
       Syntax::Html,
       u"<!DOCTYPE html>\n<title>t</title>\n\t<blinky>x"_s,
       {u"3:<blinky>"_s},
       red,
       u"blinky"_s},
      {"unknown property",
       Syntax::Css,
       u"a {\n  colr: red;\n}"_s,
       {u"2:colr"_s},
       orange,
       u"colr"_s},
      // Found by the preview's own engine: a mistake on line 2, placed where the engine says.
      {"script syntax error",
       Syntax::JavaScript,
       u"const a = 1;\nlet let = 2;\nclass C { #x = 1; get x() { return this.#x; } }"_s,
       {u"2:let"_s},
       red,
       u"语法错误"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    pane->setSyntax(c.syntax);
    pane->setText(c.text);
    ASSERT_TRUE(waitForReports(1));
    ASSERT_EQ(underlined(), c.underlined);
    const QTextEdit::ExtraSelection& underline = underlines().front();
    EXPECT_EQ(underline.format.underlineStyle(), QTextCharFormat::WaveUnderline);
    EXPECT_EQ(underline.format.underlineColor(), c.colour);

    auto* check = pane->check();
    ASSERT_NE(check, nullptr);
    QTextCursor first = underline.cursor;
    first.setPosition(underline.cursor.selectionStart() + 1);
    const QPoint over = pane->cursorRect(first).center();
    EXPECT_TRUE(check->messagesAt(over).contains(c.says)) << check->messagesAt(over).toStdString();
    EXPECT_EQ(check->messagesAt(pane->cursorRect(QTextCursor(pane->document())).center()),
              QString());
  }
}

TEST_F(PaneChecking, AResultForAnOlderTextIsDroppedAndTheNewTextChecked) {
  // A checker the test answers for: one check at a time, whatever the keys do meanwhile.
  struct Asked {
    QString text;
    std::function<void(Problems)> done;
  };
  std::vector<Asked> asked;
  PaneCheck check(
      *pane, pane->highlights(), [this] { return pane->toPlainText(); },
      [&](QString text, std::function<void(Problems)> done) {
        asked.push_back({std::move(text), std::move(done)});
      });
  std::vector<Problems> shown;
  check.setReported([&](const Problems& problems, const QString&) { shown.push_back(problems); });
  pane->setText(u"one"_s);
  check.textChanged();
  ASSERT_TRUE(waitUntil([&] { return asked.size() == 1; }, kCheckTimeoutMs));
  EXPECT_EQ(asked[0].text, u"one"_s);

  pane->setText(u"two"_s);
  check.textChanged();
  QTest::qWait(2 * PaneCheck::kRestMs);
  EXPECT_EQ(asked.size(), 1u) << "a second check started while the first ran";

  asked[0].done({Problem{1, 1, 3, Problem::Error, u"old"}});
  EXPECT_TRUE(shown.empty()) << "the result for \"one\" was shown over \"two\"";
  ASSERT_EQ(asked.size(), 2u) << "the text that rested meanwhile was not checked";
  EXPECT_EQ(asked[1].text, u"two"_s);
  asked[1].done({Problem{1, 1, 3, Problem::Error, u"new"}});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].front().message, u"new");
  EXPECT_EQ(underlines().size(), 1);
}

TEST_F(PaneChecking, LargeLongAndBinaryTextsNeverHoldUpTheKeys) {
  QString binary;
  auto* random = QRandomGenerator::global();
  for (int i = 0; i < 300'000; ++i) binary += QChar(char16_t(random->bounded(0x10000)));
  struct Case {
    const char* name;
    QString text;
    bool checked;
  };
  const Case cases[] = {
      {"50 MB of lines", u"<p>一行 <b>粗</b> 字</p>\n"_s.repeated(50 * 1024 * 1024 / 22), false},
      {"one line of 1 MB", u"<b>x</i><p>y "_s.repeated(1024 * 1024 / 14), true},
      {"binary noise", binary, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text in place and shown first, and the check alone on it, so that what follows is the
    // check's own doing.
    pane->setText(c.text);
    QTest::qWait(500);
    PaneCheck check(
        *pane, pane->highlights(), [this] { return pane->text(); },
        platform::checkerFor(Syntax::Html));
    std::vector<QString> notes;
    check.setReported([&](const Problems&, const QString& note) { notes.push_back(note); });
    QObject::connect(pane->document(), &QTextDocument::contentsChanged, &check,
                     [&] { check.textChanged(); });
    check.textChanged();
    // libtidy takes most of a second over the long line: the event loop goes on meanwhile.
    const qint64 stall = longestStall([&] { return !notes.empty(); }, kCheckTimeoutMs);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_LT(stall, 250) << "the event loop stood still that long while the pane was checked";
    type(u"a"_s);
    if (c.checked) {
      EXPECT_TRUE(notes[0].isEmpty());
      EXPECT_TRUE(waitUntil([&] { return notes.size() == 2; }, kCheckTimeoutMs))
          << "typing on did not check again";
    } else {
      EXPECT_TRUE(check.problems().empty());
      EXPECT_TRUE(notes[0].contains(u"4 MB"_s)) << notes[0].toStdString();
      EXPECT_TRUE(underlines().isEmpty());
      // Said once, not at every rest.
      QTest::qWait(3 * PaneCheck::kRestMs);
      EXPECT_EQ(notes.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace tavelin::testing
