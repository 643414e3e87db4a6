#pragma once

#include <QWebEngineUrlSchemeHandler>
#include <map>
#include <memory>

#include "preview/PreviewSite.h"

class QWebEngineProfile;

namespace tavelin::platform {

// Tells the web engine about the preview's URL scheme. The engine reads its schemes once, as it
// starts, so this must run before the QApplication is made.
void registerPreviewScheme();

// Answers the preview scheme's requests from the sites the browser views show, by host. One for
// the whole engine; requests arrive on the GUI thread.
class PreviewSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  // The handler of the profile, installed at the first call.
  static PreviewSchemeHandler& of(QWebEngineProfile& profile);

  void serve(std::shared_ptr<const preview::PreviewSite> site);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  std::map<QString, std::shared_ptr<const preview::PreviewSite>> sites_;
};

}  // namespace tavelin::platform
