#include "KeptLineMarks.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace tavelin::platform {
namespace {

// The blocks that end in a U+2029 of the text, ascending: each joins the next block to its line.
std::vector<int> joiningBlocks(const QTextDocument& document, const SeparatorMarks& separators) {
  std::vector<int> blocks;
  for (const int position : separators.paragraphSeparatorPositions(document))
    blocks.push_back(document.findBlock(position).blockNumber());
  std::sort(blocks.begin(), blocks.end());
  return blocks;
}

// The text of the line that starts with the block: blocks joined by a U+2029 of the text are one
// line.
QString lineText(QTextBlock block, const std::vector<int>& joining) {
  QString text = block.text();
  while (std::binary_search(joining.begin(), joining.end(), block.blockNumber()) &&
         block.next().isValid()) {
    block = block.next();
    text += QChar(QChar::ParagraphSeparator) + block.text();
  }
  return text;
}

}  // namespace

void KeptLineMarks::mark(QTextDocument& document,
                         const QList<formats::TextFileFormat::KeptLine>& lines,
                         const SeparatorMarks& separators) {
  marks_.clear();
  for (const auto& line : lines) {
    if (line.line >= document.blockCount()) break;
    const QTextBlock block =
        document.findBlockByNumber(separators.firstBlockOfLine(document, int(line.line)));
    QTextCursor cursor(&document);
    cursor.setPosition(block.position());
    marks_.push_back({cursor, line});
  }
}

QList<formats::TextFileFormat::KeptLine> KeptLineMarks::keptLines(
    const QTextDocument& document, const SeparatorMarks& separators) const {
  QList<formats::TextFileFormat::KeptLine> lines;
  if (marks_.empty()) return lines;
  const std::vector<int> joining = joiningBlocks(document, separators);
  for (const Mark& mark : marks_) {
    const int position = mark.cursor.position();
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid() || block.position() != position) continue;  // its line start was edited
    const int number = block.blockNumber();
    const auto before = std::lower_bound(joining.begin(), joining.end(), number);
    if (before != joining.begin() && *(before - 1) == number - 1) continue;  // not a line's start
    const qsizetype line = number - (before - joining.begin());
    // Marks meet where the lines between them went: the one whose text the line still has.
    if (!lines.isEmpty() && lines.last().line >= line) continue;
    if (lineText(block, joining) == mark.line.text)
      lines.append({line, mark.line.text, mark.line.bytes});
  }
  return lines;
}

}  // namespace tavelin::platform
