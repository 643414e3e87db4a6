// One language throughout: Qt's own buttons and dialogs speak Chinese like the window's captions,
// and so do the program's questions and failure reports, which still name the file and the
// operating system's reason. Read from the real message boxes a person sees.
#include <QAbstractButton>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>

#include "EditorFixture.h"
#include "ModalDialogs.h"
#include "PlatformFailure.h"
#include "QtTranslations.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// The real window with the real message box; files are still chosen by script.
class RealMessageBoxes : public EditorFixture {
 protected:
  platform::Services services() override {
    return {dialog, clipboard, realBox, programStarter, clock, &snapshots};
  }
  void SetUp() override {
    EditorFixture::SetUp();
    realBox.setOwner(&mainWindow());
  }
  platform::QtMessageBox realBox;
};

struct Shown {
  QString title, text;
  QStringList buttons;
  QString defaultButton;
};

Shown read(QMessageBox& box) {
  Shown shown{box.windowTitle(), box.text(), {}, {}};
  for (QAbstractButton* button : box.buttons()) shown.buttons << button->text();
  shown.buttons.sort();
  if (box.defaultButton()) shown.defaultButton = box.defaultButton()->text();
  return shown;
}

TEST_F(RealMessageBoxes, UnloadQuestionAsksInChineseAndNoKeepsTheWindow) {
  qtWindow().pane("RichTextBox1").setText(u"<p>未保存</p>"_s);
  Shown shown;
  whenModalShows<QMessageBox>([&](QMessageBox& box) {
    shown = read(box);
    box.button(QMessageBox::No)->click();
  });
  mainWindow().close();

  EXPECT_EQ(shown.title, u"提示"_s);
  EXPECT_EQ(shown.text, u"当前记录尚未保存（HTML代码编辑区），确认要退出?"_s);
  EXPECT_EQ(shown.buttons, QStringList({u"否(&N)"_s, u"是(&Y)"_s}));
  EXPECT_EQ(shown.defaultButton, u"是(&Y)"_s);
  EXPECT_TRUE(mainWindow().isVisible());
}

TEST_F(RealMessageBoxes, FailureIsReportedInChineseWithTheFileAndTheReason) {
  const QString missing = path(u"不存在.html"_s);
  dialog.answerFile(missing);
  Shown shown;
  whenModalShows<QMessageBox>([&](QMessageBox& box) {
    shown = read(box);
    box.buttons().constFirst()->click();
  });
  menuAction("mnuFileOpen")->trigger();

  EXPECT_EQ(shown.text, u"无法打开\u201C"_s + missing + u"\u201D："_s + qt_error_string(ENOENT));
  EXPECT_EQ(shown.buttons, QStringList({u"确定"_s}));
  // Qt's own wording of this reason is Chinese once its translations are in.
  EXPECT_EQ(qt_error_string(ENOENT), u"此文件或目录不存在"_s);
  EXPECT_TRUE(mainWindow().isVisible());
}

// A question about a step the user may not have meant: Enter, pressed in haste, answers No.
TEST_F(RealMessageBoxes, ACautiousQuestionTakesNoFromEnter) {
  Shown shown;
  whenModalShows<QMessageBox>([&](QMessageBox& box) {
    shown = read(box);
    QTest::keyClick(&box, Qt::Key_Return);
  });
  const auto answer = realBox.askCaution(u"要打开 ssh://example.org 吗？"_s, u"打开链接"_s);

  EXPECT_EQ(answer, platform::MessageBox::No);
  EXPECT_EQ(shown.buttons, QStringList({u"否(&N)"_s, u"是(&Y)"_s}));
  EXPECT_EQ(shown.defaultButton, u"否(&N)"_s);
}

TEST(FailureText, NamesOperationFileAndReasonInChinese) {
  struct Case {
    const char* name;
    platform::PlatformFailure failure;
    QString expected;
  };
  const Case cases[] = {
      {"with a file and the program's own reason",
       {u"打开"_s, u"/tmp/页面.html"_s, u"这不是文本文件"_s},
       u"无法打开\u201C/tmp/页面.html\u201D：这不是文本文件"_s},
      {"without a file",
       {u"启动程序"_s, QString(), u"命令行是空的"_s},
       u"无法启动程序：命令行是空的"_s},
      // The C library gives this reason in English under most locales: its Chinese words come
      // first, the original after them, so the reason can still be looked up.
      {"an English reason of the system",
       {u"保存"_s, u"/a/b.html"_s, qt_error_string(ENOTDIR)},
       u"无法保存\u201C/a/b.html\u201D：不是目录（"_s + qt_error_string(ENOTDIR) + u"）"_s},
      {"a reason it does not know stays as it is",
       {u"保存"_s, u"/a/b.html"_s, u"Disk quota exceeded somewhere else"_s},
       u"无法保存\u201C/a/b.html\u201D：Disk quota exceeded somewhere else"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.failure.describe(), c.expected);
  }
}

// Qt's formatting speaks the window's language too: the file dialog's sizes, types and dates.
TEST(ProgramLocale, IsChineseWhateverTheEnvironmentSays) {
  const QLocale locale;
  EXPECT_EQ(locale.name(), u"zh_CN"_s);
  EXPECT_EQ(locale.formattedDataSize(583), u"583 字节"_s);
  EXPECT_EQ(locale.toString(QDate(2026, 12, 12), QLocale::ShortFormat), u"2026/12/12"_s);
  const QString htmlType = QMimeDatabase().mimeTypeForName(u"text/html"_s).comment();
  EXPECT_TRUE(std::any_of(htmlType.begin(), htmlType.end(), [](QChar c) {
    return c.unicode() >= 0x4E00;
  })) << htmlType.toStdString();
}

TEST(QtTranslations, MissingTranslationsLeaveTheProgramRunningInEnglish) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  EXPECT_FALSE(platform::installQtTranslations(*qApp, empty.path()));
  // Qt's texts still come from the translations loaded at start; nothing was taken away.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"是(&Y)"_s);
  EXPECT_TRUE(QFile::exists(platform::qtTranslationsFolder() + u"/qtbase_zh_CN.qm"_s));
}

}  // namespace
}  // namespace tavelin::testing
