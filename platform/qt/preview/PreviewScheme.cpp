#include "PreviewScheme.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <memory>

#include "RegularFile.h"

namespace tavelin::platform {
namespace {

using preview::Answer;

// A regular file opened without following a link planted since it was resolved and without
// waiting on a pipe swapped in meanwhile; nullptr when that is not what the path holds now.
QFile* openRegularFile(const QString& path, QObject* parent) {
  Descriptor fd(
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (fd.get() < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  auto file = std::make_unique<QFile>();
  if (!file->open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return nullptr;
  fd.release();  // the file closes it now
  file->setParent(parent);
  return file.release();
}

}  // namespace

void registerPreviewScheme() {
  QWebEngineUrlScheme scheme(preview::kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Secure and CORS-enabled: module scripts, fetch() and the like treat the preview as a site of
  // its own, the way they treat a page from a web server.
  QWebEngineUrlScheme::Flags flags =
      QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  flags |= QWebEngineUrlScheme::FetchApiAllowed;
#endif
  scheme.setFlags(flags);
  QWebEngineUrlScheme::registerScheme(scheme);
}

PreviewSchemeHandler& PreviewSchemeHandler::of(QWebEngineProfile& profile) {
  if (const QWebEngineUrlSchemeHandler* installed = profile.urlSchemeHandler(preview::kScheme))
    return *static_cast<PreviewSchemeHandler*>(const_cast<QWebEngineUrlSchemeHandler*>(installed));
  auto* handler = new PreviewSchemeHandler(&profile);
  profile.installUrlSchemeHandler(preview::kScheme, handler);
  return *handler;
}

void PreviewSchemeHandler::serve(std::shared_ptr<const preview::PreviewSite> site) {
  const QString host = site->host();
  sites_[host] = std::move(site);
}

void PreviewSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  const auto site = sites_.find(url.host());
  if (site == sites_.end()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The preview is read, never written: only GET and HEAD mean anything here.
  if (job->requestMethod() != "GET" && job->requestMethod() != "HEAD") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const Answer answer = site->second->resolve(url);
  switch (answer.kind) {
    case Answer::Document: {
      auto* buffer = new QBuffer(job);
      buffer->setData(answer.document->bytes);
      buffer->open(QIODevice::ReadOnly);
      job->reply(answer.document->mimeType, buffer);
      return;
    }
    case Answer::File:
      if (QFile* file = openRegularFile(answer.path, job)) {
        job->reply(preview::mimeTypeOf(answer.path), file);
        return;
      }
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    case Answer::Forbidden:
      job->fail(QWebEngineUrlRequestJob::RequestDenied);
      return;
    case Answer::NotFound:
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
  }
}

}  // namespace tavelin::platform
