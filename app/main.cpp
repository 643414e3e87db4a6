#include <QApplication>
#include <csignal>

#include "CommandLine.h"
#include "QtServices.h"
#include "QtTranslations.h"
#include "QtWindow.h"
#include "frmM.h"
#include "preview/PreviewScheme.h"

namespace {

// --help and --version need neither a window nor a display.
int answerWithoutWindow(int argc, char* argv[], const QStringList& arguments) {
  QCoreApplication app(argc, argv);
  tavelin::platform::installQtTranslations(app);
  tavelin::app::CommandLine line;
  line.process(arguments);  // prints the answer and ends the program
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A write past the file-size limit (ulimit -f) would end the program with SIGXFSZ, and the
  // unsaved text with it. Ignored, the write fails with EFBIG, which Save reports.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication::setApplicationName(QStringLiteral("Tavelin"));
  QApplication::setOrganizationName(QStringLiteral("Tavelin"));
  QApplication::setApplicationVersion(QStringLiteral(TAVELIN_VERSION));
  tavelin::platform::useChineseLocale();
  const QStringList arguments = tavelin::app::CommandLine::argumentsOf(argc, argv);
  if (tavelin::app::CommandLine::asksOnlyForInformation(arguments))
    return answerWithoutWindow(argc, argv, arguments);

  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  tavelin::platform::registerPreviewScheme();
  QApplication app(argc, argv);
  tavelin::platform::installQtTranslations(app);
  tavelin::app::CommandLine line;
  line.process(arguments);

  tavelin::platform::QtServices services;
  tavelin::editor::frmM form(services.services());
  services.setOwner(&static_cast<tavelin::platform::QtWindow&>(form.window()).mainWindow());
  form.Show(line.files(), line.lastPage());
  return QApplication::exec();
}
