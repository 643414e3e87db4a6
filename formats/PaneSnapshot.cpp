#include "PaneSnapshot.h"

#include <QStringDecoder>

namespace tavelin::formats {
namespace {

constexpr QByteArrayView kMagic = "Tavelin pane snapshot 1\n";

// "<name> <length>\n<bytes>\n"
void putField(QByteArray& out, QByteArrayView name, QByteArrayView value) {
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
    if (!ok || length < 0 || length > bytes_.size() - start - 1) return std::nullopt;
    if (bytes_[start + length] != '\n') return std::nullopt;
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

std::optional<QString> utf8(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

}  // namespace

QByteArray PaneSnapshot::toBytes() const {
  const QByteArray textBytes = text.toUtf8();
  const QByteArray fileBytes = file.toUtf8();
  const QByteArray formatBytes = format.toBytes();
  QByteArray out;
  out.reserve(kMagic.size() + fileBytes.size() + formatBytes.size() + textBytes.size() + 64);
  out.append(kMagic);
  putField(out, "file", fileBytes);
  putField(out, "has-file", hasFile ? "1" : "0");
  putField(out, "format", formatBytes);
  putField(out, "text", textBytes);
  return out;
}

std::optional<PaneSnapshot> PaneSnapshot::fromBytes(QByteArrayView bytes) {
  Reader reader(bytes);
  if (!reader.skip(kMagic)) return std::nullopt;
  const auto file = reader.field("file");
  const auto hasFile = reader.field("has-file");
  const auto format = reader.field("format");
  const auto text = reader.field("text");
  if (!file || !hasFile || !format || !text || !reader.atEnd()) return std::nullopt;
  if (*hasFile != "0" && *hasFile != "1") return std::nullopt;
  PaneSnapshot snapshot;
  const auto fileText = utf8(*file);
  const auto decodedText = utf8(*text);
  const auto decodedFormat = TextFileFormat::fromBytes(*format);
  if (!fileText || !decodedText || !decodedFormat) return std::nullopt;
  snapshot.file = *fileText;
  snapshot.hasFile = *hasFile == "1";
  snapshot.format = *decodedFormat;
  snapshot.text = *decodedText;
  return snapshot;
}

}  // namespace tavelin::formats
