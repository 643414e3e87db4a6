/*
 * Writes a pane's state to a self-describing byte record and reads it back. toBytes writes a magic
 * line and then six length-prefixed fields in a fixed order. fromBytes reads them back in that
 * same order through Reader, accepts the two older magic lines with their missing fields filled
 * in, and rejects the whole record on any malformed, missing or trailing part. The file name goes
 * through nativeName and nameFromNative so its exact bytes survive, and the text is stored as
 * UTF-8.
 */
#include "PaneSnapshot.h"

#include <QStringDecoder>
#include <algorithm>
#include <iterator>

#include "FileName.h"

namespace tavelin::formats {
namespace {

// Version 2 added the stamp, version 3 whether the text is unsaved; a snapshot left behind by an
// earlier version is read without what it lacks.
constexpr QByteArrayView kMagic = "Tavelin pane snapshot 3\n";
constexpr QByteArrayView kMagicWithoutUnsaved = "Tavelin pane snapshot 2\n";
constexpr QByteArrayView kMagicWithoutStamp = "Tavelin pane snapshot 1\n";

// "<name> <length>\n<bytes>\n"
void putField(QByteArray& out, QByteArrayView name, QByteArrayView value) {
  // The length prefix lets a value hold newlines or any other bytes; the trailing newline is only
  // a separator, which Reader checks.
  out.append(name).append(' ').append(QByteArray::number(value.size())).append('\n');
  out.append(value).append('\n');
}

class Reader {
 public:
  explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

  std::optional<QByteArrayView> field(QByteArrayView name) {
    const qsizetype lineEnd = bytes_.indexOf('\n', at_);
    if (lineEnd < 0) return std::nullopt;
    const QByteArrayView line = bytes_.sliced(at_, lineEnd - at_);
    if (!line.startsWith(name) || line.size() <= name.size() || line[name.size()] != ' ')
      return std::nullopt;
    bool ok = false;
    const qsizetype length = line.sliced(name.size() + 1).toLongLong(&ok);
    const qsizetype start = lineEnd + 1;
    // The bound leaves room for the closing newline, so the index below stays in range. For "file
    // 3\nabc\n", start is 7, and 3 <= 11 - 7 - 1 holds.
    if (!ok || length < 0 || length > bytes_.size() - start - 1) return std::nullopt;
    if (bytes_[start + length] != '\n') return std::nullopt;
    // at_ moves only on success, so a failed field leaves the reader where it was.
    at_ = start + length + 1;
    return bytes_.sliced(start, length);
  }
  bool skip(QByteArrayView expected) {
    if (!bytes_.sliced(at_).startsWith(expected)) return false;
    at_ += expected.size();
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  QByteArrayView bytes_;
  qsizetype at_ = 0;
};

// "<size> <modified> <taken> <hash> <changed>" in decimal; empty for none. Earlier versions
// wrote no change time.
QByteArray stampBytes(const std::optional<FileStamp>& stamp) {
  if (!stamp) return {};
  return QByteArray::number(stamp->size) + ' ' + QByteArray::number(stamp->modifiedNs) + ' ' +
         QByteArray::number(stamp->takenNs) + ' ' + QByteArray::number(stamp->contentHash) + ' ' +
         QByteArray::number(stamp->changedNs);
}

// Nothing when the bytes are not what stampBytes writes; a stamp of nothing when they are empty.
std::optional<std::optional<FileStamp>> stampFrom(QByteArrayView bytes) {
  // Empty bytes mean a snapshot with no stamp, returned as an engaged outer optional holding an
  // empty one; an outer nullopt means the bytes are malformed.
  if (bytes.isEmpty()) return std::optional<FileStamp>();
  const QList<QByteArray> numbers = bytes.toByteArray().split(' ');
  if (numbers.size() != 4 && numbers.size() != 5) return std::nullopt;
  // ok[4] starts true so that a four-number stamp from a version 2 snapshot passes, leaving
  // changedNs at 0 (unknown).
  bool ok[5] = {false, false, false, false, true};
  FileStamp stamp;
  stamp.size = numbers[0].toLongLong(&ok[0]);
  stamp.modifiedNs = numbers[1].toLongLong(&ok[1]);
  stamp.takenNs = numbers[2].toLongLong(&ok[2]);
  stamp.contentHash = numbers[3].toULongLong(&ok[3]);
  if (numbers.size() == 5) stamp.changedNs = numbers[4].toLongLong(&ok[4]);
  if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || stamp.size < 0)
    return std::nullopt;
  return std::optional<FileStamp>(stamp);
}

std::optional<QString> utf8(QByteArrayView bytes) {
  // A U+FEFF that starts the text is the text's own: a file read with its BOM holds another.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  // Invalid UTF-8 makes the whole snapshot unreadable instead of being replaced.
  if (decoder.hasError()) return std::nullopt;
  return text;
}

}  // namespace

QByteArray PaneSnapshot::toBytes() const {
  const QByteArray textBytes = text.toUtf8();
  const QByteArray fileBytes = nativeName(file);  // the very bytes, whatever they are
  const QByteArray formatBytes = format.toBytes();
  QByteArray out;
  out.reserve(kMagic.size() + fileBytes.size() + formatBytes.size() + textBytes.size() + 64);
  // The fields must be written in the order in which fromBytes reads them.
  out.append(kMagic);
  putField(out, "file", fileBytes);
  putField(out, "has-file", hasFile ? "1" : "0");
  putField(out, "unsaved", unsaved ? "1" : "0");
  putField(out, "stamp", stampBytes(stamp));
  putField(out, "format", formatBytes);
  putField(out, "text", textBytes);
  return out;
}

std::optional<PaneSnapshot> PaneSnapshot::fromBytes(QByteArrayView bytes) {
  Reader reader(bytes);
  // The newest magic is tried first. withStamp holds for versions 3 and 2, so only a version 1
  // record falls through to the last check.
  const bool withUnsaved = reader.skip(kMagic);
  const bool withStamp = withUnsaved || reader.skip(kMagicWithoutUnsaved);
  if (!withStamp && !reader.skip(kMagicWithoutStamp)) return std::nullopt;
  const auto file = reader.field("file");
  const auto hasFile = reader.field("has-file");
  const auto unsaved =
      withUnsaved ? reader.field("unsaved") : std::optional<QByteArrayView>(QByteArrayView("1"));
  const auto stamp =
      withStamp ? reader.field("stamp") : std::optional<QByteArrayView>(QByteArrayView());
  const auto format = reader.field("format");
  const auto text = reader.field("text");
  // atEnd makes any bytes left after the text field reject the record.
  if (!file || !hasFile || !unsaved || !stamp || !format || !text || !reader.atEnd())
    return std::nullopt;
  if (*hasFile != "0" && *hasFile != "1") return std::nullopt;
  if (*unsaved != "0" && *unsaved != "1") return std::nullopt;
  PaneSnapshot snapshot;
  const auto fileText = std::optional<QString>(nameFromNative(*file));
  const auto decodedText = utf8(*text);
  const auto decodedFormat = TextFileFormat::fromBytes(*format);
  const auto decodedStamp = stampFrom(*stamp);
  if (!fileText || !decodedText || !decodedFormat || !decodedStamp) return std::nullopt;
  snapshot.file = *fileText;
  snapshot.hasFile = *hasFile == "1";
  snapshot.unsaved = *unsaved == "1";
  snapshot.format = *decodedFormat;
  snapshot.stamp = *decodedStamp;
  snapshot.text = *decodedText;
  return snapshot;
}

}  // namespace tavelin::formats
