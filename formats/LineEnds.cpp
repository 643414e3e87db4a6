/*
 * Turns a text's line ends into a single "\n" form plus a record of which end each line had, and
 * puts them back for saving. takeLineEnds counts CRLF, CR and LF ends, picks the most frequent as
 * the usual one, and lists only the lines that differ, in ascending line order. putLineEnds walks
 * that list with one forward iterator, so it relies on that order.
 */
#include "LineEnds.h"

#include <array>
#include <vector>

namespace tavelin::formats {

using LineEnd = TextFileFormat::LineEnd;

TextWithoutLineEnds takeLineEnds(QString text) {
  // Most files end their lines with LF alone, and those need no second copy of the text.
  if (!text.contains(u'\r')) return {std::move(text), LineEnd::LF, {}};

  TextWithoutLineEnds result;
  result.text.reserve(text.size());
  std::vector<LineEnd> ends;  // one a line, in order
  std::array<qsizetype, 3> counts{};
  const qsizetype size = text.size();
  qsizetype runStart = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const QChar ch = text[i];
    if (ch != u'\r' && ch != u'\n') continue;
    result.text.append(QStringView(text).sliced(runStart, i - runStart));
    result.text.append(u'\n');
    LineEnd end = LineEnd::LF;
    if (ch == u'\r') {
      // A CR directly followed by LF is one CRLF end, and the extra ++i skips the LF so it is not
      // counted a second time.
      end = i + 1 < size && text[i + 1] == u'\n' ? LineEnd::CRLF : LineEnd::CR;
      if (end == LineEnd::CRLF) ++i;
    }
    ends.push_back(end);
    ++counts[size_t(end)];
    runStart = i + 1;
  }
  result.text.append(QStringView(text).sliced(runStart));

  result.lineEnd = ends.front();
  for (LineEnd end : {LineEnd::LF, LineEnd::CRLF, LineEnd::CR})
    if (counts[size_t(end)] > counts[size_t(result.lineEnd)]) result.lineEnd = end;
  for (size_t line = 0; line < ends.size(); ++line)
    if (ends[line] != result.lineEnd) result.otherLineEnds.append({qsizetype(line), ends[line]});
  return result;
}

QString putLineEnds(const QString& text, const TextFileFormat& format) {
  if (format.lineEnd == LineEnd::LF && format.otherLineEnds.isEmpty()) return text;

  QString out;
  out.reserve(text.size() + text.size() / 16);
  auto other = format.otherLineEnds.cbegin();
  qsizetype line = 0;
  qsizetype runStart = 0;
  for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1), ++line) {
    out.append(QStringView(text).sliced(runStart, i - runStart));
    while (other != format.otherLineEnds.cend() && other->line < line) ++other;
    const LineEnd end =
        other != format.otherLineEnds.cend() && other->line == line ? other->end : format.lineEnd;
    switch (end) {
      case LineEnd::LF:
        out.append(u'\n');
        break;
      case LineEnd::CRLF:
        out.append(u"\r\n");
        break;
      case LineEnd::CR:
        out.append(u'\r');
        break;
    }
    runStart = i + 1;
  }
  out.append(QStringView(text).sliced(runStart));
  return out;
}

}  // namespace tavelin::formats
