#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "formats/TextFileDecoder.h"
#include "formats/TextFileEncoder.h"

namespace {

using tavelin::formats::TextFileFormat;

// Files whose bytes change on Save, which Open names: counted, since each is a question to the
// user, and told at the end of the run.
std::size_t g_inputs = 0;
std::size_t g_told = 0;

[[noreturn]] void fail(const char* what, QByteArrayView bytes, const TextFileFormat& format,
                       const QByteArray& written) {
  std::fprintf(stderr, "%s\nencoding %s, BOM %d, %lld kept lines\nread:    %s\nwritten: %s\n", what,
               format.encoding.constData(), int(format.bom),
               static_cast<long long>(format.keptLines.size()),
               bytes.toByteArray().toHex(' ').left(600).constData(),
               written.toHex(' ').left(600).constData());
  std::abort();
}

void checkRoundTrip(QByteArrayView bytes, const char16_t* fileName) {
  const auto decoded = tavelin::formats::decodeTextFile(bytes, QStringView(fileName));
  if (!decoded) return;
  const TextFileFormat& format = decoded->format;
  ++g_inputs;
  if (format.changesFromLine > 0) {
    ++g_told;
    // TAVELIN_FUZZ_SHOW_TOLD=1 shows each, to see which files cannot keep their bytes.
    if (std::getenv("TAVELIN_FUZZ_SHOW_TOLD"))
      std::fprintf(stderr, "told: %s from line %lld: %s\n", format.encoding.constData(),
                   static_cast<long long>(format.changesFromLine),
                   bytes.toByteArray().toHex(' ').left(300).constData());
    return;
  }
  const std::optional<QByteArray> written = tavelin::formats::encodeTextFile(decoded->text, format);
  if (!written) fail("the text read does not write back", bytes, format, {});
  if (*written != bytes)
    fail("the bytes written differ from the bytes read", bytes, format, *written);
  // What a recovery snapshot keeps of the format writes the same bytes after a restart.
  const std::optional<TextFileFormat> restored = TextFileFormat::fromBytes(format.toBytes());
  if (!restored) fail("the format's own snapshot form is refused", bytes, format, *written);
  const std::optional<QByteArray> rewritten =
      tavelin::formats::encodeTextFile(decoded->text, *restored);
  if (rewritten != written)
    fail("the restored format writes other bytes", bytes, format, rewritten.value_or("-"));
}

void report() {
  std::fprintf(stderr, "text fuzzer: %zu texts read, %zu named lines Save would change\n", g_inputs,
               g_told);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(report);
  return 0;
}

// Any bytes read as text write back as the same bytes, or Open names where they will not.
// A page and a style sheet are read alike except for the charset each may declare.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  checkRoundTrip(bytes, u"page.html");
  if (bytes.startsWith("@charset")) checkRoundTrip(bytes, u"style.css");
  return 0;
}
