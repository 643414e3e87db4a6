#include "TextFileDecoder.h"

#include <uchardet.h>

#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "CharsetNames.h"
#include "DeclaredCharset.h"
#include "KeptBytes.h"
#include "LineEnds.h"
#include "ReadingEvidence.h"
#include "Utf32.h"
#include "Utf8.h"

namespace tavelin::formats {
namespace {

// Enough of a file for the detector to be sure, and little enough to stay quick on large files.
constexpr qsizetype kDetectorSample = 1 << 20;
// Enough of a file to tell UTF-16 by where its zero bytes fall.
constexpr qsizetype kUtf16Sample = 64 << 10;

struct Bom {
  QByteArrayView bytes;
  const char* encoding;
};
constexpr Bom kBoms[] = {
    // UTF-32 first: its little-endian BOM starts like UTF-16's.
    {QByteArrayView("\xFF\xFE\x00\x00", 4), "UTF-32LE"},
    {QByteArrayView("\x00\x00\xFE\xFF", 4), "UTF-32BE"},
    {QByteArrayView("\xEF\xBB\xBF", 3), "UTF-8"},
    {QByteArrayView("\xFF\xFE", 2), "UTF-16LE"},
    {QByteArrayView("\xFE\xFF", 2), "UTF-16BE"},
};

std::optional<QString> decodeStrictly(const char* encoding, QByteArrayView bytes) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  if (!decoder.isValid()) return std::nullopt;
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// How much of the bytes is UTF-8: whole multi-byte characters, and bytes that belong to none.
struct Utf8Count {
  qsizetype multiByteCharacters = 0;
  qsizetype strayBytes = 0;
};

Utf8Count countUtf8(QByteArrayView bytes) {
  Utf8Count count;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    // Pages are mostly ASCII: skip it a word at a time.
    for (std::uint64_t word; end - p >= 8; p += 8) {
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ULL) break;
    }
    if (p == end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    const std::size_t length = wellFormedUtf8Length(
        std::string_view(reinterpret_cast<const char*>(p), std::min<std::size_t>(end - p, 4)));
    if (length == 0) {
      ++count.strayBytes;
      ++p;
    } else {
      ++count.multiByteCharacters;
      p += length;
    }
  }
  return count;
}

// A few stray bytes in a file full of UTF-8 characters are damage to a UTF-8 file; a legacy
// encoding's text forms UTF-8 characters only now and then, and has far more bytes that do not.
// A word or two of Chinese can form as many as it has stray bytes, so damage is a few in many.
bool isNearlyUtf8(const Utf8Count& count) {
  return count.multiByteCharacters > 0 && count.strayBytes * 4 <= count.multiByteCharacters;
}

// UTF-16 without a BOM: the text of a web page is mostly ASCII, which in UTF-16 puts a zero byte
// in every other place, always the same one of each pair.
const char* utf16WithoutBom(QByteArrayView bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return nullptr;
  const qsizetype sampled = qMin(bytes.size(), kUtf16Sample) & ~qsizetype(1);
  qsizetype zerosFirst = 0, zerosSecond = 0;
  for (qsizetype i = 0; i < sampled; i += 2) {
    zerosFirst += bytes[i] == 0;
    zerosSecond += bytes[i + 1] == 0;
  }
  const qsizetype pairs = sampled / 2;
  if (zerosSecond * 4 >= pairs && zerosFirst * 16 <= zerosSecond) return "UTF-16LE";
  if (zerosFirst * 4 >= pairs && zerosSecond * 16 <= zerosFirst) return "UTF-16BE";
  return nullptr;
}

// UTF-16 without a BOM and with few ASCII characters, so few zero bytes or none: told by its code
// units, each a character text holds, the letters in one writing system. The byte order whose
// zero bytes fall where an ASCII character's would is tried first.
const char* utf16ByItsUnits(QByteArrayView bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return nullptr;
  const QByteArrayView sample = bytes.first(qMin(bytes.size(), kUtf16Sample) & ~qsizetype(1));
  qsizetype zerosFirst = 0, zerosSecond = 0;
  for (qsizetype i = 0; i < sample.size(); i += 2) {
    zerosFirst += sample[i] == 0;
    zerosSecond += sample[i + 1] == 0;
  }
  const bool littleEndianFirst = zerosSecond >= zerosFirst;
  for (const bool littleEndian : {littleEndianFirst, !littleEndianFirst})
    if (readsAsUtf16(sample, littleEndian)) return littleEndian ? "UTF-16LE" : "UTF-16BE";
  return nullptr;
}

bool isMultiByteGuess(const QByteArray& guess) {
  static const QByteArrayList kMultiByte = {
      "GB18030", "BIG5",       "SHIFT_JIS",   "EUC-JP",      "EUC-KR",     "UHC",
      "EUC-TW",  "HZ-GB-2312", "ISO-2022-JP", "ISO-2022-KR", "ISO-2022-CN"};
  return guess.startsWith("UTF-") || kMultiByte.contains(guess.toUpper());
}

QByteArray detectorGuess(QByteArrayView bytes) {
  const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
      uchardet_new(), uchardet_delete);
  if (!detector) return {};
  const QByteArrayView sample = bytes.first(qMin(bytes.size(), kDetectorSample));
  if (uchardet_handle_data(detector.get(), sample.data(), size_t(sample.size())) != 0) return {};
  uchardet_data_end(detector.get());
  return QByteArray(uchardet_get_charset(detector.get()));
}

// Enough of a reading to judge its words by.
constexpr qsizetype kWordSample = 64 << 10;

WordEvidence weighWordsOf(const QString& text) {
  return weighWords(QStringView(text).first(qMin(text.size(), kWordSample)));
}

// A few words give the detector too little to go on: for Chinese it then names a single-byte
// encoding or none, and GBK pairs up the bytes of a Latin or Cyrillic word now and then. The
// reading whose words a language writes is taken.
bool gbkReadsBetter(const GbkEvidence& gbk, const WordEvidence& singleByte) {
  if (!gbk.valid || gbk.characters == 0 || gbk.insideLatinWords > 0) return false;
  // Hanzi that short Chinese texts hardly use are as much against GBK's reading as words no
  // language writes are against the other.
  if (singleByte.oddities > 0) return gbk.rare * 2 <= gbk.characters;
  // Both readings give words: accented Latin words are Latin, and words of another script are
  // taken for hanzi only when none is a rare one.
  return singleByte.accentedLatinWords == 0 && gbk.rare == 0;
}

DecodedText withFormat(QString text, const char* encoding, bool bom,
                       qsizetype unreadableBytes = 0) {
  TextWithoutLineEnds lines = takeLineEnds(std::move(text));
  DecodedText decoded;
  decoded.text = std::move(lines.text);
  decoded.format.encoding = encoding;
  decoded.format.bom = bom;
  decoded.format.lineEnd = lines.lineEnd;
  decoded.format.otherLineEnds = std::move(lines.otherLineEnds);
  decoded.unreadableBytes = unreadableBytes;
  return decoded;
}

// A Unicode encoding named by a BOM or by its zero bytes: a NUL character still means binary.
// The BOM is already cut off: a U+FEFF after it is the text's own (ConvertInitialBom keeps it).
std::optional<DecodedText> decodeUnicode(const char* encoding, QByteArrayView bytes, bool bom) {
  QStringDecoder decoder(
      encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  if (QByteArrayView(encoding) == "UTF-8") {
    if (bytes.contains('\0')) return std::nullopt;
    const qsizetype stray = countUtf8(bytes).strayBytes;
    return withFormat(decoder.decode(bytes), encoding, bom, stray);
  }
  if (QByteArrayView(encoding).startsWith("UTF-32")) {
    Utf32Text utf32 = decodeUtf32(bytes, QByteArrayView(encoding).endsWith("BE"));
    if (utf32.text.contains(QChar(0))) return std::nullopt;
    return withFormat(std::move(utf32.text), encoding, bom, utf32.unreadableBytes);
  }
  QString text = decoder.decode(bytes);
  if (decoder.hasError() || text.contains(QChar(0))) return std::nullopt;
  // UTF-16 cut off after half a unit: the last byte reads as U+FFFD.
  return withFormat(std::move(text), encoding, bom, bytes.size() % 2);
}

std::optional<DecodedText> firstThatDecodes(const QByteArrayList& converters,
                                            QByteArrayView bytes) {
  for (const QByteArray& name : converters)
    if (auto text = decodeStrictly(name.constData(), bytes))
      return withFormat(std::move(*text), name.constData(), false);
  return std::nullopt;
}

// The bytes in an encoding of one or two bytes a character: the detector's, when it names a
// multi-byte one the bytes are valid in; else its single-byte one, or windows-1252, which reads any
// byte and writes it back unchanged; or GBK where its reading gives words and that one does not.
DecodedText legacyReading(QByteArrayView bytes) {
  const QByteArray guess = detectorGuess(bytes);
  std::optional<DecodedText> guessed = firstThatDecodes(convertersForDetected(guess), bytes);
  if (guessed && isMultiByteGuess(guess)) return std::move(*guessed);
  WordEvidence words = guessed ? weighWordsOf(guessed->text) : WordEvidence{};
  if (!guessed || words.oddities > 0) {
    // The detector names a rarer single-byte encoding now and then for a few accented letters
    // that windows-1252 reads as words.
    DecodedText latin = *firstThatDecodes({"windows-1252"}, bytes);
    const WordEvidence latinWords = weighWordsOf(latin.text);
    if (!guessed || latinWords.oddities == 0) {
      guessed = std::move(latin);
      words = latinWords;
    }
  }
  if (gbkReadsBetter(weighGbk(bytes.first(qMin(bytes.size(), kWordSample))), words)) {
    if (auto gbk = firstThatDecodes({"GB18030"}, bytes)) return std::move(*gbk);
  }
  return std::move(*guessed);
}

}  // namespace

static std::optional<DecodedText> decodeAsRead(QByteArrayView bytes, QStringView fileName) {
  for (const Bom& bom : kBoms)
    if (bytes.startsWith(bom.bytes))
      return decodeUnicode(bom.encoding, bytes.sliced(bom.bytes.size()), true);
  if (const char* utf16 = utf16WithoutBom(bytes)) {
    if (auto decoded = decodeUnicode(utf16, bytes, false)) return decoded;
  }
  // Control characters such as 0x1A (an old end-of-file mark) or 0x08 do turn up in text files;
  // a NUL does not, except as half of a UTF-16 code unit.
  if (bytes.contains('\0')) {
    if (const char* utf16 = utf16ByItsUnits(bytes)) return decodeUnicode(utf16, bytes, false);
    return std::nullopt;
  }

  if (auto declared =
          firstThatDecodes(convertersForDeclared(declaredCharset(bytes, fileName)), bytes))
    return declared;
  const Utf8Count utf8 = countUtf8(bytes);
  if (utf8.strayBytes == 0 || isNearlyUtf8(utf8))
    return withFormat(QString::fromUtf8(bytes), "UTF-8", false, utf8.strayBytes);
  DecodedText legacy = legacyReading(bytes);
  if (weighWordsOf(legacy.text).strays > 0) {
    if (const char* utf16 = utf16ByItsUnits(bytes)) {
      if (auto decoded = decodeUnicode(utf16, bytes, false)) return decoded;
    }
  }
  return legacy;
}

std::optional<DecodedText> decodeTextFile(QByteArrayView bytes, QStringView fileName) {
  std::optional<DecodedText> decoded = decodeAsRead(bytes, fileName);
  // Well-formed UTF-8 without a BOM is the one case that always comes back byte for byte, and the
  // commonest, so the largest files are spared a second copy.
  const bool wellFormedUtf8 = decoded && decoded->format.encoding == "UTF-8" &&
                              !decoded->format.bom && decoded->unreadableBytes == 0;
  if (decoded && !wellFormedUtf8)
    keepBytesThatDoNotRoundTrip(bytes, decoded->text, decoded->format);
  return decoded;
}

}  // namespace tavelin::formats
