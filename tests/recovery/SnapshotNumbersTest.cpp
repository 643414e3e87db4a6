// Numbers in a snapshot that no pane could have written are refused, never converted: this
// executable is built with the undefined-behaviour sanitizer, which ends it at the first number
// converted into a type that cannot hold it.
#include <gtest/gtest.h>

#include "formats/PaneSnapshot.h"
#include "formats/TextFileFormat.h"

namespace tavelin::testing {
namespace {

using formats::PaneSnapshot;
using formats::TextFileFormat;

// otherLineEnds is a list of [line number, line end] pairs; the rest of the format is fixed and
// valid.
QByteArray formatWithOtherLineEnds(const QByteArray& list) {
  return R"({"bom":false,"encoding":"UTF-8","lineEnd":"LF","otherLineEnds":)" + list + "}";
}

// Writes heading 3 and the six fields in this order, each as "name length\n" then the value and
// '\n', the length counting the value's bytes.
QByteArray snapshotWith(const QByteArray& format, const QByteArray& stamp) {
  QByteArray out = "Tavelin pane snapshot 3\n";
  for (const auto& [name, value] : {std::pair<QByteArray, QByteArray>{"file", "/tmp/a.html"},
                                    {"has-file", "1"},
                                    {"unsaved", "1"},
                                    {"stamp", stamp},
                                    {"format", format},
                                    {"text", "x"}})
    out += name + ' ' + QByteArray::number(value.size()) + '\n' + value + '\n';
  return out;
}

// 9223372036854775808 is 2^63, one past the largest qint64; 9007199254740993 is 2^53 + 1, the
// first integer a double cannot hold exactly.
TEST(SnapshotNumbers, lineNumbersNoTextHasAreRefused) {
  const struct {
    const char* name;
    QByteArray list;
  } cases[] = {
      {"beyond every integer type", "[[1e300,\"CRLF\"]]"},
      {"just past the largest 64-bit integer", "[[9223372036854775808,\"CRLF\"]]"},
      {"beyond what a double counts exactly", "[[9007199254740993,\"CRLF\"]]"},
      {"far below zero", "[[-1e300,\"CRLF\"]]"},
      {"negative", "[[-1,\"CRLF\"]]"},
      {"a fraction", "[[1.5,\"CRLF\"]]"},
      {"after a huge one", "[[1e20,\"CRLF\"],[1e300,\"CR\"]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(TextFileFormat::fromBytes(formatWithOtherLineEnds(c.list)).has_value());
    EXPECT_FALSE(PaneSnapshot::fromBytes(snapshotWith(formatWithOtherLineEnds(c.list), {})));
  }
  // A plain line number must still be read, so the refusals above are not a refusal of every list.
  const auto ordinary = TextFileFormat::fromBytes(formatWithOtherLineEnds("[[3,\"CRLF\"]]"));
  ASSERT_TRUE(ordinary.has_value());
  EXPECT_EQ(ordinary->otherLineEnds.at(0).line, 3);
}

TEST(SnapshotNumbers, stampNumbersBeyondTheirTypesAreRefused) {
  const QByteArray format = formatWithOtherLineEnds("[]");
  // 20 nines is past the largest quint64, 184467440737095516160 is ten times 2^64, -3 stands where
  // an unsigned number goes, and 1e300 fits no integer.
  for (const QByteArray& stamp :
       {QByteArray("99999999999999999999 1 2 3 4"), QByteArray("1 1 2 -3 4"),
        QByteArray("1 1 2 3 1e300"), QByteArray("1 1 2 184467440737095516160 4")}) {
    SCOPED_TRACE(stamp.toStdString());
    EXPECT_FALSE(PaneSnapshot::fromBytes(snapshotWith(format, stamp)).has_value());
  }
  // The same five fields as small plain integers are accepted, so the refusals come from the
  // values.
  EXPECT_TRUE(PaneSnapshot::fromBytes(snapshotWith(format, "1 1 2 3 4")).has_value());
}

}  // namespace
}  // namespace tavelin::testing
