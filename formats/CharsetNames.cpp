#include "CharsetNames.h"

#include <QStringDecoder>

namespace tavelin::formats {
namespace {

struct Alias {
  const char* labels;  // blank-separated, lower case
  const char* converters;
};

// Labels that browsers read with another converter than the one of the same name, and labels
// the detector gives that the toolkit's converters do not know.
constexpr Alias kAliases[] = {
    {"utf-8 utf8 unicode-1-1-utf-8", "UTF-8"},
    {"gb2312 gbk x-gbk cp936 windows-936 chinese csgb2312 iso-ir-58", "GBK GB18030"},
    {"gb18030", "GB18030"},
    {"big5 cn-big5 x-x-big5 csbig5", "Big5 Big5-HKSCS"},
    {"big5-hkscs", "Big5-HKSCS"},
    {"shift_jis shift-jis sjis x-sjis ms_kanji ms932 windows-31j csshiftjis", "Shift_JIS"},
    {"euc-jp x-euc-jp cseucpkdfmtjapanese", "EUC-JP"},
    {"euc-kr uhc cp949 windows-949 ks_c_5601-1987 korean csksc56011987", "EUC-KR windows-949"},
    {"iso-8859-1 iso8859-1 latin1 l1 cp1252 windows-1252 x-cp1252 iso_8859-1 cp819 ibm819 ascii "
     "us-ascii",
     "windows-1252"},
    {"iso-8859-9 latin5 l5 windows-1254 cp1254", "windows-1254"},
    {"tis-620 iso-8859-11 windows-874 dos-874", "windows-874"},
};

bool isUnicodeLabel(const QByteArray& label) {
  return label.startsWith("utf-16") || label.startsWith("utf-32") || label.startsWith("ucs-") ||
         label == "unicode" || label.startsWith("x-iso-10646");
}

}  // namespace

QByteArrayList convertersFor(QByteArrayView label) {
  const QByteArray wanted = label.toByteArray().trimmed().toLower();
  if (wanted.isEmpty() || isUnicodeLabel(wanted)) return {};
  QByteArrayList candidates;
  for (const Alias& alias : kAliases) {
    if (!QByteArray(alias.labels).split(' ').contains(wanted)) continue;
    candidates = QByteArray(alias.converters).split(' ');
    break;
  }
  if (candidates.isEmpty()) candidates = {wanted};
  QByteArrayList known;
  for (const QByteArray& name : candidates)
    if (QStringDecoder(name.constData()).isValid()) known.append(name);
  return known;
}

}  // namespace tavelin::formats
