#include "ReadingEvidence.h"

#include <QChar>
#include <QSet>

namespace tavelin::formats {
namespace {

bool isCjkScript(QChar::Script script) {
  return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
         script == QChar::Script_Katakana || script == QChar::Script_Bopomofo ||
         script == QChar::Script_Hangul;
}

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Scripts that name no writing system of their own.
bool isNeutralScript(QChar::Script script) {
  return script == QChar::Script_Common || script == QChar::Script_Inherited ||
         script == QChar::Script_Unknown;
}

bool isTextControl(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isSymbol(QChar::Category category) {
  return category == QChar::Symbol_Math || category == QChar::Symbol_Currency ||
         category == QChar::Symbol_Modifier || category == QChar::Symbol_Other ||
         category == QChar::Number_Other;
}

struct Word {
  bool beyondAscii = false;
  bool ascii = false;
  QChar::Script script = QChar::Script_Unknown;
  bool twoScripts = false;
  int cased = 0, upper = 0;
  bool firstCasedUpper = false, laterUpper = false;
  int letters = 0;

  void add(char32_t c) {
    ++letters;
    const QChar::Script s = QChar::script(c);
    if (!isNeutralScript(s)) {
      if (script == QChar::Script_Unknown) script = s;
      twoScripts |= s != script;
    }
    ascii |= c < 0x80;
    beyondAscii |= c >= 0x80;
    const bool isUpper = QChar::isUpper(c), isLower = QChar::isLower(c);
    if (isUpper || isLower) {
      if (cased == 0)
        firstCasedUpper = isUpper;
      else
        laterUpper |= isUpper;
      ++cased;
      upper += isUpper;
    }
  }
  bool casedAsWords() const {
    return upper == 0 || upper == cased || (firstCasedUpper && !laterUpper);
  }
};

void judge(const Word& word, WordEvidence& evidence) {
  if (!word.beyondAscii) return;
  // Latin words of three letters or more hold an ASCII letter nearly always; Cyrillic or Greek
  // read as Latin gives none.
  const bool latinWithoutAscii =
      word.script == QChar::Script_Latin && !word.ascii && word.letters >= 3;
  if (word.twoScripts || !word.casedAsWords() || latinWithoutAscii) {
    ++evidence.oddities;
    return;
  }
  if (word.ascii && word.upper < word.cased) ++evidence.accentedLatinWords;
}

bool isWordLetter(char32_t c) {
  return (QChar::isLetter(c) || QChar::isMark(c)) && !isCjkScript(QChar::script(c));
}

}  // namespace

WordEvidence weighWords(QStringView text) {
  WordEvidence evidence;
  Word word;
  bool inWord = false;
  char32_t before = 0;  // the character before this one; 0 at the start
  const QList<uint> characters = text.toUcs4();
  for (qsizetype i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    if (isWordLetter(c)) {
      word.add(c);
      inWord = true;
    } else {
      if (inWord) judge(word, evidence);
      word = Word();
      inWord = false;
      const QChar::Category category = QChar::category(c);
      if ((category == QChar::Other_Control && !isTextControl(c)) || c == 0xFFFD ||
          category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse ||
          QChar::isNonCharacter(c)) {
        ++evidence.strays;
        // A control byte of ASCII reads the same in every reading, so it tells none apart.
        evidence.oddities += c >= 0x80;
      } else if (c >= 0x80 && isSymbol(category) && i + 1 < characters.size() &&
                 QChar::isLetter(before) && QChar::isLetter(characters[i + 1])) {
        ++evidence.oddities;
      }
    }
    before = c;
  }
  if (inWord) judge(word, evidence);
  return evidence;
}

GbkEvidence weighGbk(QByteArrayView bytes) {
  GbkEvidence evidence;
  const auto at = [&](qsizetype i) { return i < 0 || i >= bytes.size() ? 0 : uchar(bytes[i]); };
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const uchar lead = at(i);
    if (lead < 0x80) continue;
    const uchar trail = at(i + 1);
    if (lead == 0x80 || lead == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF) return {};
    // The rows GBK leaves to the user hold no character a text can be read as.
    const bool userDefined = (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1) ||
                             (lead >= 0xF8 && trail >= 0xA1) ||
                             (lead >= 0xA1 && lead <= 0xA7 && trail < 0xA1);
    if (userDefined) return {};
    ++evidence.characters;
    evidence.rare += lead >= 0xD8 && lead <= 0xF7 && trail >= 0xA1;
    // The letter after an accented one pairs with it as a trail byte: "ês" in "Português".
    evidence.insideLatinWords +=
        isAsciiLetter(at(i - 1)) + isAsciiLetter(trail) + isAsciiLetter(at(i + 2)) >= 2;
    ++i;
  }
  evidence.valid = true;
  return evidence;
}

bool readsAsUtf16(QByteArrayView bytes, bool littleEndian) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
  const auto unit = [&](qsizetype i) -> char16_t {
    const uchar first = uchar(bytes[2 * i]), second = uchar(bytes[2 * i + 1]);
    return littleEndian ? char16_t(first | second << 8) : char16_t(first << 8 | second);
  };
  const qsizetype units = bytes.size() / 2;
  QSet<QChar::Script> scripts;
  for (qsizetype i = 0; i < units; ++i) {
    char32_t c = unit(i);
    if (QChar::isHighSurrogate(c)) {
      // A pair cut where the sample ends is judged by decoding the whole file.
      if (i + 1 == units) break;
      if (!QChar::isLowSurrogate(unit(i + 1))) return false;
      c = QChar::surrogateToUcs4(char16_t(c), unit(++i));
    } else if (QChar::isLowSurrogate(c)) {
      return false;
    }
    const QChar::Category category = QChar::category(c);
    const bool allowedFormat = c == 0x200C || c == 0x200D;  // the joiners some scripts need
    if ((category == QChar::Other_Control && !isTextControl(c)) ||
        (category == QChar::Other_Format && !allowedFormat) ||
        category == QChar::Other_PrivateUse || category == QChar::Other_NotAssigned ||
        QChar::isNonCharacter(c))
      return false;
    if (c >= 0x80 && QChar::isLetter(c) && !isNeutralScript(QChar::script(c)))
      scripts.insert(QChar::script(c));
  }
  // Chinese and Japanese mix hanzi with kana or bopomofo; any other text is in one script, with
  // perhaps a Latin word or two.
  scripts.remove(QChar::Script_Latin);
  if (scripts.size() <= 1) return true;
  for (QChar::Script script : scripts)
    if (!isCjkScript(script) || script == QChar::Script_Hangul) return false;
  return true;
}

}  // namespace tavelin::formats
