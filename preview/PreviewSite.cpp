#include "PreviewSite.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

using namespace Qt::StringLiterals;

namespace tavelin::preview {

QString cleanAbsolute(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

namespace {

bool isRegularFile(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

Answer only(Answer::Kind kind) {
  Answer answer;
  answer.kind = kind;
  return answer;
}

bool isInside(const QString& path, const QString& folder) {
  return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// A name beginning with a dot, anywhere below the folder: keys, histories, credentials and
// version-control data live under such names (a page in the home folder could read ~/.ssh).
bool hasHiddenName(const QString& path, const QString& folder) {
  const QString below = path.mid(folder.size());
  for (const QString& name : below.split(u'/', Qt::SkipEmptyParts))
    if (name.startsWith(u'.')) return true;
  return false;
}

}  // namespace

PreviewSite::PreviewSite(QString root, QString host)
    : root_(cleanAbsolute(root)), host_(std::move(host)) {
  canonicalRoot_ = QFileInfo(root_).canonicalFilePath();
}

QUrl PreviewSite::urlOf(const QString& path) const {
  QUrl url;
  url.setScheme(QString::fromLatin1(kScheme));
  url.setHost(host_);
  QString relative = QDir(root_).relativeFilePath(path);
  url.setPath(u'/' + relative);
  return url;
}

bool PreviewSite::isForbidden(const QUrl& url) const {
  // A slash or backslash encoded into a name, a NUL, or a step up: ways of naming something the
  // folder's own tree does not hold.
  const QString encoded = url.path(QUrl::FullyEncoded);
  for (const QString& trick : {u"%2f"_s, u"%5c"_s, u"%00"_s})
    if (encoded.contains(trick, Qt::CaseInsensitive)) return true;
  const QString decoded = url.path(QUrl::FullyDecoded);
  if (decoded.contains(u'\\') || decoded.contains(QChar(0))) return true;
  for (const QString& segment : decoded.split(u'/'))
    if (segment == u".."_s || segment == u"."_s) return true;
  return false;
}

QString PreviewSite::pathOf(const QUrl& url) const {
  if (url.scheme() != QString::fromLatin1(kScheme) || url.host() != host_ || isForbidden(url))
    return QString();
  return QDir::cleanPath(root_ + url.path(QUrl::FullyDecoded));
}

Answer PreviewSite::resolve(const QUrl& url) const {
  if (url.scheme() != QString::fromLatin1(kScheme) || url.host() != host_) return {};
  if (isForbidden(url)) return only(Answer::Forbidden);
  QString path = pathOf(url);
  if (const auto it = documents_.find(path); it != documents_.end())
    return {Answer::Document, path, &it->second};
  if (hasHiddenName(path, root_)) return only(Answer::Forbidden);
  QFileInfo info(path);
  if (info.isDir()) {
    path = QDir::cleanPath(path + u"/index.html"_s);
    if (const auto it = documents_.find(path); it != documents_.end())
      return {Answer::Document, path, &it->second};
    info.setFile(path);
  }
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || canonicalRoot_.isEmpty()) return only(Answer::NotFound);
  // A link inside the folder that leads out of it.
  if (!isInside(canonical, canonicalRoot_)) return only(Answer::Forbidden);
  // A pane's file by another way to it.
  if (const auto it = documents_.find(canonical); it != documents_.end())
    return {Answer::Document, canonical, &it->second};
  // A link inside the folder that leads to a hidden name.
  if (hasHiddenName(canonical, canonicalRoot_)) return only(Answer::Forbidden);
  // Folders, pipes and devices are not pages; a pipe would never finish.
  if (!isRegularFile(canonical)) return only(Answer::NotFound);
  return {Answer::File, canonical};
}

SourceLine PreviewSite::origin(const QUrl& source, int line) const {
  const QString path = pathOf(source.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment));
  if (path.isEmpty()) return {Source::None, line};
  if (path == pagePath_) return page_.at(line);
  if (const auto it = paneFiles_.find(path); it != paneFiles_.end()) return {it->second, line};
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (const auto it = paneFiles_.find(canonical); it != paneFiles_.end()) return {it->second, line};
  return {Source::None, line};
}

void PreviewSite::setPage(const QString& path, JoinedText page) {
  pagePath_ = cleanAbsolute(path);
  documents_[pagePath_] = {page.text().toUtf8(), "text/html;charset=utf-8"};
  page_ = std::move(page);
}

void PreviewSite::setPaneFile(Source pane, const QString& path, const QString& text) {
  const QString clean = cleanAbsolute(path);
  QByteArray type = mimeTypeOf(clean);
  if (type.startsWith("text/")) type += ";charset=utf-8";
  // The page may name the file by another way to it, through a link or a linked folder: the
  // pane's text is kept under the file's real path too.
  for (const QString& key : {clean, QFileInfo(clean).canonicalFilePath()}) {
    if (key.isEmpty()) continue;
    documents_[key] = {text.toUtf8(), type};
    paneFiles_[key] = pane;
  }
}

QByteArray mimeTypeOf(const QString& fileName) {
  // What browsers insist on (module scripts need a JavaScript type) comes first; the rest is the
  // system's media-type database.
  static const std::pair<const char*, const char*> kWeb[] = {
      {"html", "text/html"},      {"htm", "text/html"},         {"css", "text/css"},
      {"js", "text/javascript"},  {"mjs", "text/javascript"},   {"json", "application/json"},
      {"svg", "image/svg+xml"},   {"wasm", "application/wasm"}, {"txt", "text/plain"},
      {"xml", "application/xml"}, {"png", "image/png"},         {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},     {"gif", "image/gif"},         {"webp", "image/webp"},
      {"ico", "image/x-icon"},    {"woff", "font/woff"},        {"woff2", "font/woff2"},
  };
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  for (const auto& [extension, type] : kWeb)
    if (suffix == QLatin1String(extension)) return type;
  const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
  return type.isDefault() ? QByteArray("application/octet-stream") : type.name().toLatin1();
}

}  // namespace tavelin::preview
