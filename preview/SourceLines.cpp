/*
 * Concatenates pieces into one text and records, for each line begun, the source and line it came
 * from; at() reads that record back by 1-based line.
 */
#include "SourceLines.h"

namespace tavelin::preview {

void JoinedText::append(QStringView piece, Source source, int firstLine) {
  int line = firstLine;
  for (qsizetype from = 0; from < piece.size();) {
    // A line continued from the previous piece keeps that piece's origin; only a fresh line gets
    // an entry.
    if (atLineStart_) {
      lines_.push_back({source, line});
      atLineStart_ = false;
    }
    const qsizetype newline = piece.indexOf(u'\n', from);
    if (newline < 0) {
      text_ += piece.mid(from);
      break;
    }
    text_ += piece.mid(from, newline + 1 - from);
    from = newline + 1;
    ++line;
    atLineStart_ = true;
  }
}

SourceLine JoinedText::at(int joinedLine) const {
  if (joinedLine < 1 || size_t(joinedLine) > lines_.size()) return {};
  return lines_[size_t(joinedLine - 1)];
}

}  // namespace tavelin::preview
