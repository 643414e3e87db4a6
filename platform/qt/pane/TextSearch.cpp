/*
 * Compiles a search pattern into one regular expression and uses it to find, check, expand and
 * replace matches in a text document. The constructor either builds the expression or sets
 * problem_, and while problem_ is set the other methods give a null cursor, false or zero. isMatch
 * and replaceAll match against one block's text at a time, so their matches never cross a
 * paragraph end. Replacement text is expanded only in regular-expression mode.
 */
#include "TextSearch.h"

#include <QTextBlock>
#include <QTextDocument>
#include <vector>

using namespace Qt::StringLiterals;

namespace tavelin::platform {

TextSearch::TextSearch(const QString& pattern, SearchOptions options) : options_(options) {
  if (pattern.isEmpty()) {
    problem_ = u"请输入要查找的内容。"_s;
    return;
  }
  // Plain-text patterns are escaped so that every character, "." or "(" included, matches
  // literally.
  QString source = options.regularExpression ? pattern : QRegularExpression::escape(pattern);
  // Lookarounds rather than \b: a whole "<div" has no word boundary before its '<'.
  if (options.wholeWord) source = u"(?<![\\w])(?:"_s + source + u")(?![\\w])"_s;
  QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
  if (!options.matchCase) flags |= QRegularExpression::CaseInsensitiveOption;
  expression_ = QRegularExpression(source, flags);
  if (!expression_.isValid()) {
    // The error offset is zero-based, so one is added to give the character's position counted
    // from one.
    problem_ = u"正则表达式有误（第 %1 个字符处）：%2"_s.arg(expression_.patternErrorOffset() + 1)
                   .arg(expression_.errorString());
    return;
  }
  // A pattern that matches nothing at all ("a*" on "b") would find an empty match everywhere.
  if (expression_.match(QString()).hasMatch())
    problem_ = u"这个正则表达式可以匹配空文本，无法用来查找。"_s;
}

QTextCursor TextSearch::find(const QTextDocument& document, int from, bool backward,
                             bool wrap) const {
  if (!problem_.isEmpty()) return QTextCursor();
  // The document applies its own case flag over the expression's.
  QTextDocument::FindFlags flags;
  if (backward) flags |= QTextDocument::FindBackward;
  if (options_.matchCase) flags |= QTextDocument::FindCaseSensitively;
  QTextCursor found = document.find(expression_, from, flags);
  // With wrap, a search that found nothing starts again from the document's last position when
  // going backward, or from its start when going forward.
  if (found.isNull() && wrap)
    found = document.find(expression_, backward ? document.characterCount() - 1 : 0, flags);
  return found;
}

QRegularExpressionMatch TextSearch::matchAt(const QTextCursor& selection) const {
  // The match is anchored at the selection's start within its block's text, so it must begin
  // exactly there; isMatch checks where it ends.
  const QTextBlock block = selection.document()->findBlock(selection.selectionStart());
  return expression_.match(block.text(), selection.selectionStart() - block.position(),
                           QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption);
}

bool TextSearch::isMatch(const QTextCursor& selection) const {
  if (!problem_.isEmpty() || !selection.hasSelection()) return false;
  const QTextBlock block = selection.document()->findBlock(selection.selectionStart());
  // A selection that ends outside its first block cannot be one match.
  if (!block.contains(selection.selectionEnd())) return false;
  const QRegularExpressionMatch match = matchAt(selection);
  // The match must end where the selection does: for "a|ab" with "ab" selected, the anchored match
  // is "a", which ends at 1 rather than 2, so this gives false.
  return match.hasMatch() && match.capturedEnd() == selection.selectionEnd() - block.position();
}

QString TextSearch::expand(const QRegularExpressionMatch& match, const QString& replacement) const {
  if (!options_.regularExpression) return replacement;
  QString out;
  for (qsizetype i = 0; i < replacement.size(); ++i) {
    const QChar c = replacement[i];
    if (c == u'\\' && i + 1 < replacement.size()) {
      const QChar next = replacement[i + 1];
      // Only one digit is read: "\12" gives group 1 followed by "2", and "\0" gives the whole
      // match.
      if (next.isDigit()) {
        out += match.captured(next.digitValue());
        ++i;
        continue;
      }
      if (next == u'\\') {
        out += u'\\';
        ++i;
        continue;
      }
    }
    // A trailing backslash, or one before any other character, is copied as it stands.
    out += c;
  }
  return out;
}

QString TextSearch::replacementFor(const QTextCursor& match, const QString& replacement) const {
  if (!options_.regularExpression) return replacement;
  return expand(matchAt(match), replacement);
}

int TextSearch::replaceAll(QTextDocument& document, const QString& replacement) const {
  if (!problem_.isEmpty()) return 0;
  struct Replacement {
    int position;
    int length;
    QString text;
  };
  // Found first on the text as it is, then replaced from the end backwards, so that every
  // position found stays right and the replacements are never searched again.
  std::vector<Replacement> found;
  for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    QRegularExpressionMatchIterator matches = expression_.globalMatch(text);
    while (matches.hasNext()) {
      const QRegularExpressionMatch match = matches.next();
      // Zero-length matches are skipped, so nothing is inserted where no text was matched.
      if (match.capturedLength() == 0) continue;
      found.push_back({block.position() + int(match.capturedStart()), int(match.capturedLength()),
                       expand(match, replacement)});
    }
  }
  if (found.empty()) return 0;
  QTextCursor cursor(&document);
  // One edit block makes the whole replacement a single undo step.
  cursor.beginEditBlock();
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    cursor.setPosition(it->position);
    cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
    cursor.insertText(it->text);
  }
  cursor.endEditBlock();
  return int(found.size());
}

}  // namespace tavelin::platform
