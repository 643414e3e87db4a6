#include "PageAssembly.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavelin::preview {
namespace {

// Elements that belong in the head; the first tag of any other kind starts the body.
bool isHeadContent(const QString& name) {
  static const QString kHead[] = {u"html"_s,  u"head"_s,   u"meta"_s, u"title"_s,    u"link"_s,
                                  u"style"_s, u"script"_s, u"base"_s, u"noscript"_s, u"template"_s};
  return std::find(std::begin(kHead), std::end(kHead), name) != std::end(kHead);
}

qsizetype endOfHead(const std::vector<HtmlTag>& tags, qsizetype textEnd) {
  for (const HtmlTag& tag : tags)
    if (tag.closing && tag.name == u"head"_s) return tag.begin;
  for (const HtmlTag& tag : tags)
    if (!tag.closing && !isHeadContent(tag.name)) return tag.begin;
  return textEnd;
}

qsizetype endOfBody(const std::vector<HtmlTag>& tags, qsizetype textEnd) {
  for (const HtmlTag& tag : tags)
    if (tag.closing && tag.name == u"body"_s) return tag.begin;
  for (const HtmlTag& tag : tags)
    if (tag.closing && tag.name == u"html"_s) return tag.begin;
  return textEnd;
}

// The pane's own end tag inside its text would end the element early and spill the rest of the
// pane into the page as markup. "<\/" means "</" to both CSS and JavaScript wherever such text can
// legally stand: in a string, a regular expression or a comment.
QString guarded(const QString& text, const QString& element) {
  static const QRegularExpression kStyleEnd(u"</(?=style)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression kScriptEnd(u"</(?=script)"_s,
                                             QRegularExpression::CaseInsensitiveOption);
  QString out = text;
  out.replace(element == u"style"_s ? kStyleEnd : kScriptEnd, u"<\\/"_s);
  return out;
}

int lineAt(const QString& text, qsizetype offset, int& countedLines, qsizetype& countedTo) {
  countedLines += int(QStringView(text).mid(countedTo, offset - countedTo).count(u'\n'));
  countedTo = offset;
  return countedLines;
}

}  // namespace

JoinedText joinPanes(const PaneTexts& panes, const std::vector<HtmlTag>& tags, bool addCss,
                     bool addJs) {
  const QString& html = panes.html;
  struct Insertion {
    qsizetype at;
    QString element;
    const QString* text;
    Source source;
  };
  std::vector<Insertion> insertions;
  if (addCss && !panes.css.isEmpty())
    insertions.push_back({endOfHead(tags, html.size()), u"style"_s, &panes.css, Source::Css});
  if (addJs && !panes.js.isEmpty())
    insertions.push_back({endOfBody(tags, html.size()), u"script"_s, &panes.js, Source::Js});
  std::stable_sort(insertions.begin(), insertions.end(),
                   [](const Insertion& a, const Insertion& b) { return a.at < b.at; });

  JoinedText joined;
  qsizetype copied = 0;
  int htmlLine = 1;
  qsizetype countedTo = 0;
  for (const Insertion& insertion : insertions) {
    joined.append(QStringView(html).mid(copied, insertion.at - copied), Source::Html,
                  lineAt(html, copied, htmlLine, countedTo));
    const int line = lineAt(html, insertion.at, htmlLine, countedTo);
    joined.append(QString(u'<' + insertion.element + u">\n"), Source::Html, line);
    joined.append(QString(guarded(*insertion.text, insertion.element) + u'\n'), insertion.source,
                  1);
    // The end tag starts a line of its own, on which the rest of the HTML line continues. The
    // engine reports a script that ends too early (an unclosed block) at its end tag: that line
    // is the script pane's last. The style's end tag may be followed by the body's start tag,
    // whose handlers report at their own HTML line.
    const bool script = insertion.source == Source::Js;
    joined.append(QString(u"</"_s + insertion.element + u'>'), script ? Source::Js : Source::Html,
                  script ? int(insertion.text->count(u'\n')) + 1 : line);
    copied = insertion.at;
  }
  joined.append(QStringView(html).mid(copied), Source::Html,
                lineAt(html, copied, htmlLine, countedTo));
  return joined;
}

}  // namespace tavelin::preview
