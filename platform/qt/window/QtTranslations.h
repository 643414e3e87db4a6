#pragma once

#include <QString>

class QCoreApplication;

namespace tavelin::platform {

// Where Qt's own translations are installed (Debian: qt6-translations-l10n).
QString qtTranslationsFolder();

// Makes Qt's own dialogs, buttons and questions speak Chinese, as every caption of the window
// does, whatever the user's locale. Returns false when the translations are not installed: the
// program then runs with Qt's English texts rather than not at all.
bool installQtTranslations(QCoreApplication& app, const QString& folder = qtTranslationsFolder());

// The program's locale is Chinese (China) whatever the environment's is: Qt's formatting (the
// file dialog's sizes, types and dates, the clock) and the browser engine's own pages and menus,
// which take their language from it when the engine starts. Called before the first widget.
void useChineseLocale();

}  // namespace tavelin::platform
