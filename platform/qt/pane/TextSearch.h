#pragma once

#include <QRegularExpression>
#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace tavelin::platform {

struct SearchOptions {
  bool matchCase = false;
  bool wholeWord = false;  // not preceded or followed by a letter, digit or '_'
  bool regularExpression = false;
};

// One search through a code pane's text. Matches lie within one paragraph, as lines of code do.
class TextSearch {
 public:
  TextSearch(const QString& pattern, SearchOptions options);

  // Empty when the pattern can be searched for; else why not, for the user.
  QString problem() const { return problem_; }

  // The first match starting at or after `from`, or, backward, the last one ending at or before
  // it; a null cursor when there is none. `wrap` goes on from the other end of the text.
  QTextCursor find(const QTextDocument& document, int from, bool backward, bool wrap) const;
  // Whether exactly the selection is a match (what Replace replaces).
  bool isMatch(const QTextCursor& selection) const;
  // The replacement for a match: the text as given or, for a regular expression, with \1 to \9
  // standing for the groups caught and \0 for the whole match.
  QString replacementFor(const QTextCursor& match, const QString& replacement) const;
  // Replaces every match as one undoable edit; returns how many.
  int replaceAll(QTextDocument& document, const QString& replacement) const;

 private:
  // The expression matched where the selection starts, within its paragraph.
  QRegularExpressionMatch matchAt(const QTextCursor& selection) const;
  QString expand(const QRegularExpressionMatch& match, const QString& replacement) const;

  QRegularExpression expression_;
  SearchOptions options_;
  QString problem_;
};

}  // namespace tavelin::platform
