#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace tavelin::formats {

// How a text file is written: what it was read in, so that Save writes it back the same way, or
// UTF-8 without BOM with LF for new text.
struct TextFileFormat {
  enum class LineEnd { LF, CRLF, CR };

  QByteArray encoding = "UTF-8";  // a name the toolkit's converters know
  bool bom = false;
  LineEnd lineEnd = LineEnd::LF;

  friend bool operator==(const TextFileFormat&, const TextFileFormat&) = default;

  // A compact form kept beside a recovery snapshot; fromBytes refuses anything it did not write.
  QByteArray toBytes() const;
  static std::optional<TextFileFormat> fromBytes(QByteArrayView bytes);
};

}  // namespace tavelin::formats
