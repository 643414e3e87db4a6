#include <QDir>
#include <QFileInfo>

#include "PreviewSite.h"
#include "formats/FileName.h"

using namespace Qt::StringLiterals;

namespace tavelin::preview {
namespace {

bool sameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  if (cleanAbsolute(a) == cleanAbsolute(b)) return true;
  const QString canonical = QFileInfo(a).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

bool isStylesheetLink(const HtmlTag& tag) {
  if (tag.name != u"link"_s || !tag.hasAttribute(u"href")) return false;
  const QStringList rel = tag.attribute(u"rel").split(u' ', Qt::SkipEmptyParts);
  return rel.contains(u"stylesheet"_s, Qt::CaseInsensitive);
}

}  // namespace

std::shared_ptr<const PreviewSite> assembleSite(const PaneTexts& panes, const PaneFiles& named,
                                                const QString& previewFile, const QString& host,
                                                bool positions) {
  // The panes' files are served from their text, never read, so their names need only match the
  // addresses the engine asks for, which carry U+FFFD for bytes of a name that are not UTF-8.
  const PaneFiles files{formats::shownName(named.html), formats::shownName(named.css),
                        formats::shownName(named.js)};
  const QString pagePath = cleanAbsolute(files.html.isEmpty() ? previewFile : files.html);
  auto site = std::make_shared<PreviewSite>(QFileInfo(pagePath).absolutePath(), host);
  const std::vector<HtmlTag> tags = scanTags(panes.html);

  // A reference, relative or absolute, that the site resolves to the pane's own file gets the
  // pane's text; a pane the page does not reach that way is joined into it.
  const QUrl page = site->urlOf(pagePath);
  const auto links = [&](const QString& reference, const QString& paneFile) {
    return sameFile(site->pathOf(page.resolved(QUrl(reference.trimmed()))), paneFile);
  };
  bool cssLinked = false, jsLinked = false;
  for (const HtmlTag& tag : tags) {
    if (tag.closing) continue;
    if (isStylesheetLink(tag) && links(tag.attribute(u"href"), files.css)) cssLinked = true;
    if (tag.name == u"script"_s && tag.hasAttribute(u"src") &&
        links(tag.attribute(u"src"), files.js))
      jsLinked = true;
  }

  site->setPage(pagePath, joinPanes(panes, tags, !cssLinked, !jsLinked));
  if (positions) {
    const MarkedHtml marked = markPositions(panes.html, tags);
    site->setPositionedPage(
        joinPanes({marked.text, panes.css, panes.js}, marked.tags, !cssLinked, !jsLinked).text());
  }
  site->setSourceMap(SourceMap(panes.html, tags, panes.css));
  // Served at their own addresses too, so a module import or a fetch of the pane's file gets the
  // text the user sees.
  if (!files.css.isEmpty()) site->setPaneFile(Source::Css, files.css, panes.css);
  if (!files.js.isEmpty()) site->setPaneFile(Source::Js, files.js, panes.js);
  return site;
}

}  // namespace tavelin::preview
