#pragma once

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace tavelin::preview {

// One tag of an HTML text as a browser's tokenizer would find it: outside comments and outside
// the raw text of script, style, textarea and title elements.
struct HtmlTag {
  QString name;  // lower case
  bool closing = false;
  qsizetype begin = 0, end = 0;                         // the '<' and one past the '>'
  std::vector<std::pair<QString, QString>> attributes;  // names lower case, values unquoted

  bool hasAttribute(QStringView name) const;
  // The attribute's value; empty when the tag has no such attribute.
  QString attribute(QStringView name) const;
};

// Every tag of the text, in order. Never fails: text that is not a tag is skipped, as browsers
// skip it, and an unfinished tag at the end is dropped.
std::vector<HtmlTag> scanTags(QStringView html);

}  // namespace tavelin::preview
