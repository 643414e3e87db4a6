#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace tavelin::platform {

QString qtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool installQtTranslations(QCoreApplication& app, const QString& folder) {
  // qtbase holds the dialogs, message boxes and the command line's help; qtwebengine the browser
  // view's context menu, which is welcome but not needed to start.
  bool baseLoaded = false;
  for (const QString& catalogue : {u"qtbase_zh_CN"_s, u"qtwebengine_zh_CN"_s}) {
    auto* translator = new QTranslator(&app);
    if (translator->load(catalogue, folder) && QCoreApplication::installTranslator(translator)) {
      if (catalogue.startsWith(u"qtbase"_s)) baseLoaded = true;
      continue;
    }
    delete translator;
  }
  if (!baseLoaded)
    qWarning(
        "Qt's Chinese translations (qtbase_zh_CN.qm) are not in %s; Qt's own texts stay in "
        "English. On Debian they come with the package qt6-translations-l10n.",
        qUtf8Printable(folder));
  return baseLoaded;
}

void useChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

}  // namespace tavelin::platform
