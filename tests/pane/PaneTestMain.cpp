// GoogleTest's main with the QApplication every pane needs: the offscreen platform unless a
// display is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <csignal>

int main(int argc, char** argv) {
  // As the program does: a write past the file-size limit fails instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
