// GoogleTest's main for tests that need a QApplication: the offscreen platform unless a display
// is asked for, and Qt WebEngine's sandbox off only when running as root, where it cannot start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>

#include "QtTranslations.h"
#include "preview/PreviewScheme.h"

int main(int argc, char** argv) {
  // As the program does: a write past the file-size limit fails instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Cache, config and data folders of their own, so tests never touch the user's. They are found
  // through the home folder, and CTest runs many test programs at once, so each program has a home
  // of its own: two never write one preview file or one settings file.
  QTemporaryDir home;
  if (home.isValid()) qputenv("HOME", QFile::encodeName(home.path()));
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication::setApplicationName(QStringLiteral("tavelin-tests"));
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  tavelin::platform::registerPreviewScheme();
  // One language, as in the program, whatever the machine's locale.
  tavelin::platform::useChineseLocale();
  QApplication app(argc, argv);
  // Qt's own dialogs and buttons speak Chinese in the program, so they do under test.
  tavelin::platform::installQtTranslations(app);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
