/*
 * Builds and drives the pane that the pane tests share. SetUp checks the temporary directory and
 * builds a shown pane with word wrap switched off. build also resets the change counter and
 * subscribes to the new pane's notifications. type and select act through the pane's key events
 * and text cursor. settle drains pending events on both sides of finishing the unwrapped layout,
 * and layout yields that layout only while it is the document's layout.
 */
#include "PaneFixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QTextCursor>

namespace tavelin::testing {

void PaneFixture::SetUp() {
  ASSERT_TRUE(dir.isValid());
  build(true);
}

void PaneFixture::TearDown() { pane.reset(); }

void PaneFixture::keepWordWrap() { build(false); }

void PaneFixture::build(bool wordWrapOff) {
  pane = std::make_unique<platform::RichTextEdit>();
  QFont font;
  font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Droid Sans Fallback")});
  font.setPointSize(12);
  pane->setPaneFont(font);
  pane->resize(481, 625);
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  // Switched off only after the window is exposed, so the pane is already shown at its size when
  // its layout is replaced.
  if (wordWrapOff) pane->switchWordWrapOff();
  // Zeroed before subscribing, so the count covers only notifications from this pane.
  changes = 0;
  pane->onChange([this] { ++changes; });
}

QString PaneFixture::writeFile(const QString& name, const QString& text) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(text.toUtf8());
  return path;
}

void PaneFixture::select(int from, int to) {
  QTextCursor cursor(pane->document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  pane->setTextCursor(cursor);
}

void PaneFixture::type(const QString& text) {
  for (QChar ch : text) {
    // A newline goes in as a Return key carrying "\r", any other character as key code 0 carrying
    // the character itself; "a\n" thus sends two press and release pairs.
    const int key = ch == u'\n' ? int(Qt::Key_Return) : 0;
    const QString typed = ch == u'\n' ? QStringLiteral("\r") : QString(ch);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(pane.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    QApplication::sendEvent(pane.get(), &release);
  }
}

void PaneFixture::settle() {
  QApplication::processEvents();
  // Null while word wrap is on, since the cast fails for the toolkit's own layout; settle then
  // only processes events.
  if (auto* unwrapped = layout()) {
    unwrapped->finishLayout();
    EXPECT_TRUE(unwrapped->layoutIsFinished());
  }
  // Runs again to handle whatever finishing the layout queued.
  QApplication::processEvents();
}

platform::UnwrappedDocumentLayout* PaneFixture::layout() {
  return qobject_cast<platform::UnwrappedDocumentLayout*>(pane->document()->documentLayout());
}

}  // namespace tavelin::testing
