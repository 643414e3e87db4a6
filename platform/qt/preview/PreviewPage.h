#pragma once

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

namespace tavelin::platform {

class PageDialogBar;

// The browser view's page: it hands the page's console messages and uncaught errors on, and
// gives preview pages the web platform features the engine keeps from custom schemes. It keeps
// the page inside the preview: its dialogs show in the preview's own bar, and leaving the page
// for another address, or having the desktop open one, is asked about first.
class PreviewPage : public QWebEnginePage {
  Q_OBJECT
 public:
  explicit PreviewPage(QWebEngineProfile* profile, QObject* parent = nullptr);

  std::function<void(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                     const QString& source)>
      consoleMessage;
  // Whether the page may go to an address that is not its own; without an answer it may not.
  std::function<bool(const QUrl& address)> mayLeave;
  // Where the page's dialogs show; without a bar they are answered as cancelled at once.
  PageDialogBar* dialogs = nullptr;

  // The program shows another page: what the page shown so far was refused no longer counts.
  // (The engine reports the start of a load before it asks whether the load may go on, so a
  // refused one looks like a new page to its signals.)
  void replacedByTheProgram();

  // A window the page opened, which the preview does not have: its address is followed as a
  // link of this page.
  void followOpenedWindow(const QUrl& address);

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                        QString* result) override;

 private:
  bool askToLeave(const QUrl& address);

  bool asking_ = false;
  // Addresses the user refused this page: a page that asks again in a loop is not asked about.
  QSet<QUrl> refused_;
  QPointer<QWebEnginePage> opened_;
};

}  // namespace tavelin::platform
