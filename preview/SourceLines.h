#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace tavelin::preview {

// Where a line of the page the browser shows came from.
enum class Source { None, Html, Css, Js };

struct SourceLine {
  Source source = Source::None;
  int line = 0;  // 1-based; 0 when unknown
  friend bool operator==(const SourceLine&, const SourceLine&) = default;
};

// A text joined from pieces of several sources, each line remembering where it began.
class JoinedText {
 public:
  // Appends a piece whose first character is on line `firstLine` of `source`.
  void append(QStringView piece, Source source, int firstLine);
  const QString& text() const { return text_; }
  // Line `joinedLine` (1-based) of the joined text; None for a line it does not have.
  SourceLine at(int joinedLine) const;

 private:
  QString text_;
  std::vector<SourceLine> lines_;
  bool atLineStart_ = true;
};

}  // namespace tavelin::preview
