/*
 * Walks the text once with the cursor i_, looking at what follows each '<': a comment, a
 * declaration or processing instruction, an end tag, a start tag, or a stray '<'. Start tags get a
 * lower-cased name and their attributes. For raw-text elements the scanner jumps straight to the
 * matching end tag, so markup inside a script or style is never taken for tags. An unfinished tag
 * or an unclosed quote stops the scan, keeping the tags found before it.
 */
#include "HtmlTags.h"

using namespace Qt::StringLiterals;

namespace tavelin::preview {
namespace {

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Elements whose content is text up to their own end tag, never markup.
bool hasRawText(const QString& name) {
  static const QString kRaw[] = {u"script"_s, u"style"_s,   u"textarea"_s, u"title"_s,    u"xmp"_s,
                                 u"iframe"_s, u"noembed"_s, u"noframes"_s, u"plaintext"_s};
  for (const QString& raw : kRaw)
    if (name == raw) return true;
  return false;
}

class Scanner {
 public:
  explicit Scanner(QStringView html) : s_(html) {}

  std::vector<HtmlTag> run() {
    std::vector<HtmlTag> tags;
    while (i_ < s_.size()) {
      const qsizetype lt = s_.indexOf(u'<', i_);
      if (lt < 0) break;
      i_ = lt;
      // An unclosed comment hides the rest of the text, so the scan ends there.
      if (s_.mid(i_).startsWith(u"<!--")) {
        const qsizetype close = s_.indexOf(u"-->", i_ + 4);
        i_ = close < 0 ? s_.size() : close + 3;
      } else if (i_ + 1 < s_.size() && (s_[i_ + 1] == u'!' || s_[i_ + 1] == u'?')) {
        const qsizetype close = s_.indexOf(u'>', i_);
        i_ = close < 0 ? s_.size() : close + 1;
      } else if (i_ + 2 < s_.size() && s_[i_ + 1] == u'/' && isAsciiLetter(s_[i_ + 2])) {
        HtmlTag tag;
        tag.begin = i_;
        tag.closing = true;
        i_ += 2;
        tag.name = readName();
        const qsizetype close = s_.indexOf(u'>', i_);
        // An end tag with no '>' is not recorded, and the scan stops.
        if (close < 0) break;
        i_ = close + 1;
        tag.end = i_;
        tags.push_back(std::move(tag));
      } else if (i_ + 1 < s_.size() && isAsciiLetter(s_[i_ + 1])) {
        HtmlTag tag;
        tag.begin = i_;
        ++i_;
        tag.name = readName();
        // The tag has not been pushed yet, so an unfinished start tag is dropped.
        if (!readAttributes(tag)) break;
        tag.end = i_;
        // The name is copied first because the tag is moved into the vector on the next line.
        const QString name = tag.name;
        tags.push_back(std::move(tag));
        if (hasRawText(name) && !skipRawText(name, tags)) break;
      } else {
        // A '<' that starts nothing, as in "a < b", is passed over one character at a time.
        ++i_;
      }
    }
    return tags;
  }

 private:
  QString readName() {
    const qsizetype start = i_;
    while (i_ < s_.size() && !isSpace(s_[i_]) && s_[i_] != u'/' && s_[i_] != u'>') ++i_;
    return s_.mid(start, i_ - start).toString().toLower();
  }

  // Reads up to and past the tag's '>'; false when the text ends first.
  bool readAttributes(HtmlTag& tag) {
    while (true) {
      while (i_ < s_.size() && (isSpace(s_[i_]) || s_[i_] == u'/')) ++i_;
      if (i_ >= s_.size()) return false;
      if (s_[i_] == u'>') {
        ++i_;
        return true;
      }
      const qsizetype nameStart = i_;
      ++i_;  // a name may start with '=' or a quote; it is still one character of the name
      while (i_ < s_.size() && !isSpace(s_[i_]) && s_[i_] != u'/' && s_[i_] != u'>' &&
             s_[i_] != u'=')
        ++i_;
      QString name = s_.mid(nameStart, i_ - nameStart).toString().toLower();
      while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
      QString value;
      // An attribute without '=' keeps an empty value, so "<input disabled>" gives ("disabled",
      // "").
      if (i_ < s_.size() && s_[i_] == u'=') {
        ++i_;
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
        if (i_ >= s_.size()) return false;
        if (s_[i_] == u'"' || s_[i_] == u'\'') {
          const QChar quote = s_[i_];
          const qsizetype close = s_.indexOf(quote, i_ + 1);
          // An unclosed quote fails the whole tag and ends the scan.
          if (close < 0) return false;
          value = s_.mid(i_ + 1, close - i_ - 1).toString();
          i_ = close + 1;
        } else {
          const qsizetype start = i_;
          while (i_ < s_.size() && !isSpace(s_[i_]) && s_[i_] != u'>') ++i_;
          value = s_.mid(start, i_ - start).toString();
        }
      }
      tag.attributes.emplace_back(std::move(name), std::move(value));
    }
  }

  // Moves past the element's text to its end tag, which is recorded; false when it has none.
  bool skipRawText(const QString& name, std::vector<HtmlTag>& tags) {
    // The name is already lower case; the search ignores case, so "</SCRIPT>" still ends a script.
    const QString endTag = u"</"_s + name;
    for (qsizetype at = s_.indexOf(endTag, i_, Qt::CaseInsensitive); at >= 0;
         at = s_.indexOf(endTag, at + 1, Qt::CaseInsensitive)) {
      const qsizetype after = at + endTag.size();
      // When the text ends right after "</script", this check passes, and the missing '>' then
      // fails the search.
      if (after < s_.size() && !isSpace(s_[after]) && s_[after] != u'/' && s_[after] != u'>')
        continue;  // "</scripts" does not end a script
      const qsizetype close = s_.indexOf(u'>', after);
      if (close < 0) return false;
      HtmlTag end;
      end.name = name;
      end.closing = true;
      end.begin = at;
      end.end = close + 1;
      i_ = end.end;
      tags.push_back(std::move(end));
      return true;
    }
    // With no end tag, everything after the start tag is its raw text; the start tag itself stays
    // recorded.
    i_ = s_.size();
    return false;
  }

  QStringView s_;
  qsizetype i_ = 0;
};

}  // namespace

// Names are stored lower case, so callers must ask in lower case for a match.
bool HtmlTag::hasAttribute(QStringView name) const {
  for (const auto& attribute : attributes)
    if (attribute.first == name) return true;
  return false;
}

// With a repeated attribute, the first value wins.
QString HtmlTag::attribute(QStringView name) const {
  for (const auto& [key, value] : attributes)
    if (key == name) return value;
  return QString();
}

std::vector<HtmlTag> scanTags(QStringView html) { return Scanner(html).run(); }

}  // namespace tavelin::preview
