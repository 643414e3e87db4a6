#include "SeparatorMarks.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace tavelin::platform {

void SeparatorMarks::markParagraphSeparators(QTextDocument& document, const QString& text) {
  if (!text.contains(QChar::ParagraphSeparator)) return;
  // Positions follow the text character for character, except that the document makes one
  // separator of CRLF.
  QList<int> positions;
  int position = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++position) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    if (text[i] == QChar::ParagraphSeparator) positions.append(position);
  }
  markParagraphSeparatorsAt(document, positions);
}

void SeparatorMarks::markLineEnds(QTextDocument& document, const formats::TextFileFormat& format) {
  std::erase_if(marks_, [](const Mark& mark) { return !mark.paragraphSeparator; });
  if (format.otherLineEnds.isEmpty()) return;
  std::vector<int> separatorBlocks;
  for (const Mark* mark : standing(document))
    separatorBlocks.push_back(document.findBlock(mark->cursor.position()).blockNumber());
  std::vector<Mark> lineEnds;
  size_t before = 0;  // U+2029 separators before the line's block
  for (const auto& other : format.otherLineEnds) {
    while (before < separatorBlocks.size() && separatorBlocks[before] <= other.line + int(before))
      ++before;
    const QTextBlock block = document.findBlockByNumber(int(other.line + qsizetype(before)));
    if (!block.isValid() || !block.next().isValid()) continue;  // the last line has no end
    QTextCursor cursor(&document);
    cursor.setPosition(block.position() + block.length() - 1);
    lineEnds.push_back({cursor, false, other.end});
  }
  mergeIn(std::move(lineEnds));
}

void SeparatorMarks::mergeIn(std::vector<Mark> added) {
  std::vector<Mark> merged;
  merged.reserve(marks_.size() + added.size());
  std::merge(
      marks_.begin(), marks_.end(), added.begin(), added.end(), std::back_inserter(merged),
      [](const Mark& a, const Mark& b) { return a.cursor.position() < b.cursor.position(); });
  marks_ = std::move(merged);
}

std::vector<const SeparatorMarks::Mark*> SeparatorMarks::standing(
    const QTextDocument& document) const {
  std::vector<const Mark*> result;
  // The document's last character is its closing separator, which the text does not hold.
  const int last = document.characterCount() - 1;
  int previous = -1;
  for (const Mark& mark : marks_) {
    const int position = mark.cursor.position();
    if (position == previous || position >= last ||
        document.characterAt(position) != QChar::ParagraphSeparator)
      continue;
    result.push_back(&mark);
    previous = position;
  }
  return result;
}

QList<formats::TextFileFormat::OtherLineEnd> SeparatorMarks::otherLineEnds(
    const QTextDocument& document) const {
  QList<formats::TextFileFormat::OtherLineEnd> ends;
  int paragraphSeparators = 0;
  for (const Mark* mark : standing(document)) {
    if (mark->paragraphSeparator) {
      ++paragraphSeparators;
      continue;
    }
    const int block = document.findBlock(mark->cursor.position()).blockNumber();
    ends.append({block - paragraphSeparators, mark->lineEnd});
  }
  return ends;
}

void SeparatorMarks::restoreParagraphSeparators(const QTextDocument& document,
                                                QString& text) const {
  // Most files have none: the text is then read without a look at the line-end marks.
  if (paragraphSeparators_ == 0) return;
  for (const Mark* mark : standing(document))
    if (mark->paragraphSeparator && mark->cursor.position() < text.size())
      text[mark->cursor.position()] = QChar::ParagraphSeparator;
}

QList<int> SeparatorMarks::paragraphSeparatorPositions(const QTextDocument& document) const {
  QList<int> positions;
  if (paragraphSeparators_ == 0) return positions;
  for (const Mark* mark : standing(document))
    if (mark->paragraphSeparator) positions.append(mark->cursor.position());
  return positions;
}

void SeparatorMarks::markParagraphSeparatorsAt(QTextDocument& document,
                                               const QList<int>& positions) {
  std::vector<Mark> marks;
  for (const int position : positions) {
    if (position >= document.characterCount() - 1 ||
        document.characterAt(position) != QChar::ParagraphSeparator)
      continue;  // not the same text after all: an ordinary line end
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    marks.push_back({cursor, true, LineEnd::LF});
    ++paragraphSeparators_;
  }
  mergeIn(std::move(marks));
}

int SeparatorMarks::firstBlockOfLine(const QTextDocument& document, int line) const {
  std::vector<int> joined;  // blocks whose separator is a U+2029 of the text, in order
  if (paragraphSeparators_ != 0)
    for (const Mark* mark : standing(document))
      if (mark->paragraphSeparator)
        joined.push_back(document.findBlock(mark->cursor.position()).blockNumber());
  const int lines = document.blockCount() - int(joined.size());
  int block = std::clamp(line, 0, lines - 1);
  // Each U+2029 before the line's first block puts that block one further on.
  for (const int separatorBlock : joined) {
    if (separatorBlock >= block) break;
    ++block;
  }
  return block;
}

}  // namespace tavelin::platform
