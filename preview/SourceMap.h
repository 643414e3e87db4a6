#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "HtmlTags.h"
#include "SourceLines.h"

namespace tavelin::preview {

// The attribute that carries, on every start tag of the preview's own copy of the page, the offset
// of that tag's '<' in the HTML pane. The served page never has it: the preview parses the copy
// aside and pairs its elements with the page's, so the page's scripts and load never meet it.
inline constexpr char16_t kPositionAttribute[] = u"data-tavelin-at";

// The HTML pane's text with the position attribute added to each start tag the parser turns into
// an element of the document (not those in a template's content or in noscript, which a page
// could copy or read as text), and the tags moved to where they now stand.
struct MarkedHtml {
  QString text;
  std::vector<HtmlTag> tags;
};
MarkedHtml markPositions(const QString& html, const std::vector<HtmlTag>& tags);

// A style rule of a pane (the CSS pane, or a <style> of the HTML pane).
struct CssRule {
  Source source = Source::None;
  int line = 0;                  // 1-based, the line its selector starts on
  qsizetype begin = 0, end = 0;  // its selector's first character to one past its '}'
  QString selector;              // as written, nesting resolved
  QStringList media;             // the @media conditions it stands in, outermost first
};

// The style rules of a style sheet's text, in order of their end. `offset` is added to their
// positions and `firstLine` is the line the text starts on.
std::vector<CssRule> cssRules(QStringView css, Source source, qsizetype offset = 0,
                              int firstLine = 1);

// The innermost rule whose selector or block holds the offset; nullptr when none does.
const CssRule* ruleAt(const std::vector<CssRule>& rules, qsizetype offset);

// The selector that finds the elements a rule styles: pseudo-elements name their element.
QString elementSelector(const QString& selector);

// What the page's served text says about where its elements came from.
class SourceMap {
 public:
  SourceMap() = default;
  SourceMap(QString html, std::vector<HtmlTag> tags, const QString& css);

  // The served HTML pane's text, as Run saw it.
  const QString& html() const { return html_; }
  const QString& css() const { return css_; }
  const std::vector<CssRule>& rules() const { return rules_; }

  // The start tags of the elements open at the offset of the HTML pane, innermost first: the
  // element whose start tag holds the offset, or whose content does, then its parents.
  std::vector<qsizetype> openElementsAt(qsizetype offset) const;

 private:
  QString html_, css_;
  std::vector<HtmlTag> tags_;
  std::vector<CssRule> rules_;
};

// Where an offset of a text edited since it was served stood in the served text: the same place
// before the edit, moved by the edit's length after it; -1 inside the edited part.
class EditedOffsets {
 public:
  EditedOffsets(QStringView served, QStringView now);
  qsizetype servedOffset(qsizetype now) const;
  // The other way: where a served offset stands now; the edit's start inside the edited part.
  qsizetype nowOffset(qsizetype served) const;

 private:
  qsizetype prefix_ = 0, nowSuffixStart_ = 0, shift_ = 0;
};

// What the preview is asked to outline: the first of the elements whose start tags stand at these
// offsets of the HTML pane that the page still has, or every element a selector matches.
struct OutlineRequest {
  std::vector<qsizetype> elements;
  QString selector;
  bool empty() const { return elements.empty() && selector.isEmpty(); }
  friend bool operator==(const OutlineRequest&, const OutlineRequest&) = default;
};

// What the preview outlines for a place in a pane: the element there, or for a place in a style
// rule, the elements it styles; nothing elsewhere.
OutlineRequest outlineAt(const SourceMap& map, Source pane, qsizetype offset);

// An element the user pointed at in the preview.
struct PickedElement {
  qsizetype start = -1;        // its start tag in the served HTML pane; -1 when it has none
  QString tag;                 // its name; empty when there was no element there
  std::vector<CssRule> rules;  // the panes' rules that match it
};

}  // namespace tavelin::preview
