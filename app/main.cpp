#include <QApplication>
#include <csignal>

#include "QtServices.h"
#include "QtWindow.h"
#include "frmM.h"

int main(int argc, char* argv[]) {
  // A write past the file-size limit (ulimit -f) would end the program with SIGXFSZ, and the
  // unsaved text with it. Ignored, the write fails with EFBIG, which Save reports.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication::setApplicationName(QStringLiteral("Tavelin"));
  QApplication::setOrganizationName(QStringLiteral("Tavelin"));
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);

  tavelin::platform::QtServices services;
  tavelin::editor::frmM form(services.services());
  services.setOwner(&static_cast<tavelin::platform::QtWindow&>(form.window()).mainWindow());
  form.Show();
  return QApplication::exec();
}
