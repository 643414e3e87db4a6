#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <map>
#include <memory>

#include "PageAssembly.h"
#include "SourceLines.h"
#include "SourceMap.h"

namespace tavelin::preview {

// The URL scheme the preview is served through. Registered with the engine before the
// application starts; nothing of it listens on the network.
inline constexpr char kScheme[] = "tavelin";

// A text served from memory in place of the file at the same path.
struct Document {
  QByteArray bytes;
  QByteArray mimeType;
};

// The path made absolute and without `.`, `..` or doubled slashes; links are not followed.
QString cleanAbsolute(const QString& path);

// What a request of the site gets.
struct Answer {
  enum Kind { Document, File, Forbidden, NotFound } kind = NotFound;
  QString path;                                 // the file to serve (File)
  const preview::Document* document = nullptr;  // the text to serve (Document)
};

// One page as the preview shows it: its folder's tree served under kScheme://host/, with the
// panes' current text in place of the files they belong to. Nothing outside the folder is served,
// nor anything under a name that begins with a dot.
class PreviewSite {
 public:
  PreviewSite(QString root, QString host);

  const QString& root() const { return root_; }
  const QString& host() const { return host_; }
  QUrl pageUrl() const { return urlOf(pagePath_); }

  // The address of a path inside the folder.
  QUrl urlOf(const QString& path) const;
  // The path inside the folder that an address of this site names; empty for an address that
  // is not this site's or that tries to step outside the folder.
  QString pathOf(const QUrl& url) const;

  Answer resolve(const QUrl& url) const;

  // The line of a pane that a line of a served document comes from.
  SourceLine origin(const QUrl& source, int line) const;

  void setPage(const QString& path, JoinedText page);
  void setPaneFile(Source pane, const QString& path, const QString& text);

  // Where the elements and style rules of the served page stand in the panes.
  const SourceMap& sourceMap() const { return sourceMap_; }
  void setSourceMap(SourceMap map) { sourceMap_ = std::move(map); }

  // The served page's text with each start tag carrying its place in the HTML pane; empty when
  // the site was made without positions. Never served: the preview parses it on its own, when
  // first asked where an element came from, so the page loads as if it had no positions at all.
  const QString& positionedPage() const { return positionedPage_; }
  void setPositionedPage(QString text) { positionedPage_ = std::move(text); }

 private:
  bool isForbidden(const QUrl& url) const;

  QString root_;
  QString canonicalRoot_;
  QString host_;
  QString pagePath_;
  JoinedText page_;
  std::map<QString, preview::Document> documents_;
  std::map<QString, Source> paneFiles_;
  SourceMap sourceMap_;
  QString positionedPage_;
};

// The files of the panes, absolute paths, empty when a pane has none.
struct PaneFiles {
  QString html, css, js;
};

// The site Run shows: the HTML file's folder with the joined page at the HTML file's place, or,
// for a page without a file, the folder of `previewFile` with the page in its place. A CSS or JS
// pane whose file the page links is served at that file's address; any other pane with text is
// joined into the page. Unless `positions` is false, the site keeps a copy of the page whose
// start tags carry their place in the HTML pane.
std::shared_ptr<const PreviewSite> assembleSite(const PaneTexts& panes, const PaneFiles& files,
                                                const QString& previewFile, const QString& host,
                                                bool positions = true);

// A file's media type from its name, as a web server would send it.
QByteArray mimeTypeOf(const QString& fileName);

}  // namespace tavelin::preview
