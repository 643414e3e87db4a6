/*
 * Maps a charset label to an ordered list of converter names, using a fixed table of browser
 * labels and, for names a detector gives, a small extra table and then the name itself. Each
 * lookup trims and lowercases the input and finds the first table row whose blank-separated labels
 * hold it exactly. From that row it keeps only the converters for which a QStringDecoder can be
 * built, in the row's order. Callers try the returned names in turn; an empty list means no
 * converter applies.
 */
#include "CharsetNames.h"

#include <QStringDecoder>

namespace tavelin::formats {
namespace {

struct Encoding {
  const char* labels;      // blank-separated, lower case
  const char* converters;  // blank-separated, in the order to try them
};

// Every label of the WHATWG Encoding Standard that names an encoding a page may be written in,
// with the converters that read that encoding as browsers do. Left out are the labels browsers
// read as no text at all (hz-gb-2312, iso-2022-cn, iso-2022-kr), the UTF-16 ones, which a page
// cannot declare for itself, and x-user-defined, which the toolkit has no converter for.
constexpr Encoding kBrowserEncodings[] = {
    {"unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8", "UTF-8"},
    {"866 cp866 csibm866 ibm866", "ibm866"},
    {"csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2",
     "iso-8859-2"},
    {"csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3",
     "iso-8859-3"},
    {"csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4",
     "iso-8859-4"},
    {"csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
     "iso_8859-5:1988",
     "iso-8859-5"},
    {"arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987",
     "iso-8859-6"},
    {"csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
     "iso_8859-7 iso_8859-7:1987 sun_eu_greek",
     "iso-8859-7"},
    {"csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
     "iso_8859-8 iso_8859-8:1988 visual csiso88598i iso-8859-8-i logical",
     "iso-8859-8"},
    {"csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6", "iso-8859-10"},
    {"iso-8859-13 iso8859-13 iso885913", "iso-8859-13"},
    {"iso-8859-14 iso8859-14 iso885914", "iso-8859-14"},
    {"csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9", "iso-8859-15"},
    {"iso-8859-16", "iso-8859-16"},
    {"cskoi8r koi koi8 koi8-r koi8_r", "koi8-r"},
    {"koi8-ru koi8-u", "koi8-u"},
    {"csmacintosh mac macintosh x-mac-roman", "macintosh"},
    {"dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874", "windows-874"},
    {"cp1250 windows-1250 x-cp1250", "windows-1250"},
    {"cp1251 windows-1251 x-cp1251", "windows-1251"},
    {"ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
     "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252",
     "windows-1252"},
    {"cp1253 windows-1253 x-cp1253", "windows-1253"},
    {"cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
     "latin5 windows-1254 x-cp1254",
     "windows-1254"},
    {"cp1255 windows-1255 x-cp1255", "windows-1255"},
    {"cp1256 windows-1256 x-cp1256", "windows-1256"},
    {"cp1257 windows-1257 x-cp1257", "windows-1257"},
    {"cp1258 windows-1258 x-cp1258", "windows-1258"},
    {"x-mac-cyrillic x-mac-ukrainian", "x-mac-cyrillic"},
    {"chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk",
     "GBK GB18030"},
    {"gb18030", "GB18030"},
    {"big5 big5-hkscs cn-big5 csbig5 x-x-big5", "Big5 Big5-HKSCS"},
    {"cseucpkdfmtjapanese euc-jp x-euc-jp", "EUC-JP"},
    {"csiso2022jp iso-2022-jp", "iso-2022-jp"},
    {"csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis", "Shift_JIS"},
    {"cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
     "ksc_5601 windows-949",
     "EUC-KR windows-949"},
};

// Names the detector gives that are no browser's label.
constexpr Encoding kDetectorNames[] = {
    {"uhc", "EUC-KR windows-949"},
};

// Compares lower-case text only, so the name must be normalized first. Matching by prefix catches
// "utf-16le" and "utf-32be" as well as the bare names.
bool isUnicodeName(const QByteArray& name) {
  return name.startsWith("utf-16") || name.startsWith("utf-32") || name.startsWith("ucs-") ||
         name == "unicode" || name.startsWith("x-iso-10646");
}

// Keeps the candidates in their given order and drops each one the toolkit builds no valid decoder
// for. For "GBK GB18030" the result is both, or GB18030 alone when GBK has no decoder, or empty
// when neither has one.
QByteArrayList knownConverters(const QByteArrayList& candidates) {
  QByteArrayList known;
  for (const QByteArray& name : candidates)
    if (QStringDecoder(name.constData()).isValid()) known.append(name);
  return known;
}

// Scans rows in table order, and the first row that lists the label among its blank-separated
// labels wins. The label must match a whole entry, so "utf" finds nothing even though "utf-8" is
// listed.
template <std::size_t N>
QByteArrayList convertersIn(const Encoding (&table)[N], const QByteArray& label) {
  for (const Encoding& encoding : table)
    if (QByteArray(encoding.labels).split(' ').contains(label))
      return knownConverters(QByteArray(encoding.converters).split(' '));
  return {};
}

// For example " UTF-8\t" becomes "utf-8", the form in which the tables hold their labels.
QByteArray normalized(QByteArrayView label) { return label.toByteArray().trimmed().toLower(); }

}  // namespace

// Only the browser table is searched, so a label browsers do not list gives an empty list rather
// than a guess.
QByteArrayList convertersForDeclared(QByteArrayView label) {
  return convertersIn(kBrowserEncodings, normalized(label));
}

QByteArrayList convertersForDetected(QByteArrayView name) {
  const QByteArray wanted = normalized(name);
  // An empty name, or one of the UTF-16, UTF-32 or UCS families, yields no converters before any
  // table is searched.
  if (wanted.isEmpty() || isUnicodeName(wanted)) return {};
  if (QByteArrayList converters = convertersIn(kBrowserEncodings, wanted); !converters.isEmpty())
    return converters;
  // Reached only for names that no browser label matches, such as "uhc", which gives EUC-KR and
  // then windows-949.
  if (QByteArrayList converters = convertersIn(kDetectorNames, wanted); !converters.isEmpty())
    return converters;
  // Any other name is tried as given: the result is that name alone if a decoder can be built for
  // it, and empty otherwise.
  return knownConverters({wanted});
}

}  // namespace tavelin::formats
