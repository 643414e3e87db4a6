/*
 * Rewrites the joined page as a UTF-8 file: every meta declaring a charset is cut out, and one
 * UTF-8 meta, plus a <base> for the folder when the page has none, goes where its head's content
 * starts.
 */
#include "StandalonePage.h"

#include <algorithm>

#include "HtmlTags.h"

using namespace Qt::StringLiterals;

namespace tavelin::preview {
namespace {

bool declaresCharset(const HtmlTag& tag) {
  if (tag.closing || tag.name != u"meta"_s) return false;
  return tag.hasAttribute(u"charset") ||
         tag.attribute(u"http-equiv").trimmed().compare(u"content-type"_s, Qt::CaseInsensitive) ==
             0;
}

// Past the doctype and the comments before it: anything put in front of the doctype would drop
// the page into quirks mode.
qsizetype afterDoctype(const QString& page) {
  // after stays past the last doctype, so comments following it stay behind the inserted head;
  // without a doctype it remains 0.
  qsizetype at = 0, after = 0;
  while (true) {
    while (at < page.size() && page[at].isSpace()) ++at;
    if (QStringView(page).mid(at).startsWith(u"<!--")) {
      const qsizetype close = page.indexOf(u"-->"_s, at + 4);
      if (close < 0) return after;
      at = close + 3;
    } else if (QStringView(page).mid(at).startsWith(u"<!doctype", Qt::CaseInsensitive)) {
      const qsizetype close = page.indexOf(u'>', at);
      if (close < 0) return after;
      at = after = close + 1;
    } else {
      return after;
    }
  }
}

// Where the head's first element goes: after <head>, else after <html>, else after the doctype.
qsizetype startOfHead(const QString& page, const std::vector<HtmlTag>& tags) {
  for (const char* name : {"head", "html"})
    for (const HtmlTag& tag : tags)
      if (!tag.closing && tag.name == QLatin1String(name)) return tag.end;
  return afterDoctype(page);
}

QString attributeText(const QString& value) {
  QString text = value;
  // & goes first so the entities the later replacements add are not escaped again.
  return text.replace(u'&', u"&amp;"_s).replace(u'"', u"&quot;"_s).replace(u'<', u"&lt;"_s);
}

}  // namespace

QByteArray standalonePage(const QString& joined, const QUrl& folder) {
  const std::vector<HtmlTag> tags = scanTags(joined);
  const bool ownBase = std::any_of(tags.begin(), tags.end(), [](const HtmlTag& tag) {
    return !tag.closing && tag.name == u"base"_s;
  });
  QString head = u"<meta charset=\"utf-8\">"_s;
  if (folder.isValid() && !ownBase)
    head += u"<base href=\""_s + attributeText(folder.toString(QUrl::FullyEncoded)) + u"\">"_s;

  const qsizetype insertAt = startOfHead(joined, tags);
  QString page;
  page.reserve(joined.size() + head.size());
  qsizetype copied = 0;
  const auto copyTo = [&](qsizetype end) {
    page += QStringView(joined).mid(copied, end - copied);
    copied = end;
  };
  bool inserted = false;
  for (const HtmlTag& tag : tags) {
    // The head goes in before the first tag at or after insertAt; each charset meta is skipped by
    // jumping copied past its end.
    if (!inserted && tag.begin >= insertAt) {
      copyTo(insertAt);
      page += head;
      inserted = true;
    }
    if (!declaresCharset(tag)) continue;
    copyTo(tag.begin);
    copied = tag.end;
  }
  if (!inserted) {
    // With no tag at or after insertAt the head is added here; max keeps the copy from stepping
    // back over a removed tag.
    copyTo(std::max(insertAt, copied));
    page += head;
  }
  copyTo(joined.size());
  return page.toUtf8();
}

}  // namespace tavelin::preview
