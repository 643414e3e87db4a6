#pragma once

#include <QWebEnginePage>
#include <functional>

namespace tavelin::platform {

// The browser view's page: it hands the page's console messages and uncaught errors on, and
// gives preview pages the web platform features the engine keeps from custom schemes.
class PreviewPage : public QWebEnginePage {
  Q_OBJECT
 public:
  explicit PreviewPage(QWebEngineProfile* profile, QObject* parent = nullptr);

  std::function<void(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                     const QString& source)>
      consoleMessage;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;
};

}  // namespace tavelin::platform
