/*
 * Turns the served panes into lookups from a place in a pane to what the preview should outline.
 * The SourceMap constructor gathers style rules from the CSS pane and each <style> of the HTML
 * pane through cssRules, and keeps the HTML tags for openElementsAt. outlineAt then chooses either
 * the innermost rule at an offset, reduced to an element selector, or the HTML elements open
 * there. markPositions writes each tag's pane offset into a copy of the page, and EditedOffsets
 * maps offsets between served text and later edits.
 */
#include "SourceMap.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavelin::preview {
namespace {

bool oneOf(const QString& name, std::initializer_list<QStringView> names) {
  return std::find(names.begin(), names.end(), QStringView(name)) != names.end();
}

// Counts lines forward through a text whose positions are asked in increasing order.
class LineCounter {
 public:
  LineCounter(QStringView text, int firstLine) : text_(text), line_(firstLine) {}
  // Only text past the furthest offset already counted is scanned, so increasing offsets cost one
  // pass; an earlier offset returns the line already reached. With "a\nb\nc" and firstLine 1,
  // at(4) gives 3 and a later at(1) still gives 3.
  int at(qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, text_.size());
    if (offset > counted_) line_ += int(text_.mid(counted_, offset - counted_).count(u'\n'));
    counted_ = std::max(counted_, offset);
    return line_;
  }

 private:
  QStringView text_;
  int line_;
  qsizetype counted_ = 0;
};

// The comma-separated parts of a selector, commas inside brackets and strings left alone.
QStringList selectorParts(const QString& selector) {
  // Splits on commas only at bracket depth zero and outside quotes, so a, b:is(c, d), [x=","]
  // gives three trimmed parts.
  QStringList parts;
  int depth = 0;
  QChar quote;
  qsizetype start = 0;
  for (qsizetype i = 0; i < selector.size(); ++i) {
    const QChar c = selector[i];
    if (!quote.isNull()) {
      if (c == u'\\')
        ++i;
      else if (c == quote)
        quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'(' || c == u'[') {
      ++depth;
    } else if ((c == u')' || c == u']') && depth > 0) {
      --depth;
    } else if (c == u',' && depth == 0) {
      parts << selector.mid(start, i - start).trimmed();
      start = i + 1;
    }
  }
  parts << selector.mid(start).trimmed();
  return parts;
}

// A rule nested in another styles what its selector finds relative to the parent's elements.
QString nested(const QString& parent, const QString& selector) {
  // Wrapping the parent in :is() keeps a comma list together: parent .a, .b with "& p, span" gives
  // ":is(.a, .b) p, :is(.a, .b) span", a part without & becoming a descendant.
  const QString outer = u":is("_s + parent + u')';
  QStringList parts = selectorParts(selector);
  for (QString& part : parts)
    part = part.contains(u'&') ? QString(part).replace(u'&', outer) : outer + u' ' + part;
  return parts.join(u", "_s);
}

}  // namespace

MarkedHtml markPositions(const QString& html, const std::vector<HtmlTag>& tags) {
  MarkedHtml marked;
  marked.text.reserve(html.size() + html.size() / 4);
  marked.tags.reserve(tags.size());
  qsizetype copied = 0;
  int hidden = 0;  // depth in template contents and noscript
  for (const HtmlTag& tag : tags) {
    HtmlTag moved = tag;
    const qsizetype shift = marked.text.size() - copied;
    if (tag.closing) {
      if (hidden > 0 && oneOf(tag.name, {u"template", u"noscript"})) --hidden;
    } else {
      // The template or noscript start tag itself is marked; only the tags inside it, counted by
      // hidden, are left alone.
      if (hidden == 0) {
        // The attribute goes right after the tag name, so other attributes stay as written:
        // "<p>x</p>" becomes <p data-tavelin-at="0">x</p>, the tag's end moving from 3 to 23.
        qsizetype nameEnd = tag.begin + 1;
        while (nameEnd < tag.end && !html[nameEnd].isSpace() && html[nameEnd] != u'/' &&
               html[nameEnd] != u'>')
          ++nameEnd;
        marked.text += QStringView(html).mid(copied, nameEnd - copied);
        marked.text += u" "_s + QString::fromUtf16(kPositionAttribute) + u"=\""_s +
                       QString::number(tag.begin) + u'"';
        copied = nameEnd;
      }
      if (oneOf(tag.name, {u"template", u"noscript"})) ++hidden;
    }
    // begin takes the shift from before this tag's insertion, since its '<' precedes it; end takes
    // the shift after.
    moved.begin += shift;
    moved.end += marked.text.size() - copied;
    marked.tags.push_back(std::move(moved));
  }
  marked.text += QStringView(html).mid(copied);
  return marked;
}

std::vector<CssRule> cssRules(QStringView css, Source source, qsizetype offset, int firstLine) {
  // Media frames record their condition for rules inside; Transparent at-rules such as @supports
  // let inner rules through without one; Opaque frames, any other at-rule such as @keyframes, hide
  // everything inside.
  enum class Kind { Style, Media, Transparent, Opaque };
  struct Frame {
    Kind kind;
    QString selector, media;
    qsizetype begin;
    int line;
  };
  std::vector<Frame> open;
  std::vector<CssRule> rules;
  LineCounter lines(css, firstLine);
  // preludeStart follows the last '{', '}' or ';', so declarations before a nested rule never join
  // its selector.
  qsizetype preludeStart = 0;
  for (qsizetype i = 0; i < css.size(); ++i) {
    const QChar c = css[i];
    if (c == u'/' && i + 1 < css.size() && css[i + 1] == u'*') {
      const qsizetype end = css.indexOf(u"*/", i + 2);
      if (preludeStart == i) preludeStart = end < 0 ? css.size() : end + 2;
      i = end < 0 ? css.size() : end + 1;
    } else if (c == u'"' || c == u'\'') {
      for (++i; i < css.size() && css[i] != c && css[i] != u'\n'; ++i)
        if (css[i] == u'\\') ++i;
    } else if (c == u'{') {
      while (preludeStart < i && css[preludeStart].isSpace()) ++preludeStart;
      const QString prelude = css.mid(preludeStart, i - preludeStart).trimmed().toString();
      Frame frame{Kind::Opaque, {}, {}, preludeStart, lines.at(preludeStart)};
      const bool inOpaque = std::any_of(open.begin(), open.end(),
                                        [](const Frame& f) { return f.kind == Kind::Opaque; });
      // Inside an opaque block every block stays opaque, so keyframe selectors never become rules.
      if (inOpaque) {
      } else if (prelude.startsWith(u'@')) {
        static const QRegularExpression kName(u"^@([-\\w]+)\\s*(.*)$"_s,
                                              QRegularExpression::DotMatchesEverythingOption);
        const auto match = kName.match(prelude);
        const QString name = match.captured(1).toLower();
        if (name == u"media"_s) {
          frame.kind = Kind::Media;
          frame.media = match.captured(2).trimmed();
        } else if (oneOf(name, {u"supports", u"layer", u"container", u"scope", u"document"})) {
          frame.kind = Kind::Transparent;
        }
      } else {
        frame.kind = Kind::Style;
        frame.selector = prelude;
        // The nearest enclosing style rule's selector is already resolved, so nesting of any depth
        // resolves step by step.
        for (auto parent = open.rbegin(); parent != open.rend(); ++parent)
          if (parent->kind == Kind::Style) {
            frame.selector = nested(parent->selector, prelude);
            break;
          }
      }
      open.push_back(std::move(frame));
      preludeStart = i + 1;
    } else if (c == u'}') {
      if (!open.empty()) {
        Frame frame = std::move(open.back());
        open.pop_back();
        // Rules are recorded when their block closes, so an inner rule precedes its outer one;
        // "@media (x){a{b:c}}" gives rule a with media (x).
        if (frame.kind == Kind::Style && !frame.selector.isEmpty()) {
          QStringList media;
          for (const Frame& outer : open)
            if (outer.kind == Kind::Media) media << outer.media;
          rules.push_back(
              {source, frame.line, frame.begin + offset, i + 1 + offset, frame.selector, media});
        }
      }
      preludeStart = i + 1;
    } else if (c == u';') {
      preludeStart = i + 1;
    }
  }
  return rules;
}

const CssRule* ruleAt(const std::vector<CssRule>& rules, qsizetype offset) {
  // Of the rules holding the offset, the one beginning last is the innermost, since a nested rule
  // begins inside its parent.
  const CssRule* innermost = nullptr;
  for (const CssRule& rule : rules)
    if (rule.begin <= offset && offset < rule.end && (!innermost || rule.begin > innermost->begin))
      innermost = &rule;
  return innermost;
}

QString elementSelector(const QString& selector) {
  // Matches ::name with an optional argument and the four one-colon pseudo-elements, not
  // :before-x. A part left empty or ending in a combinator gets *, so "ul > ::marker" becomes "ul
  // >*".
  static const QRegularExpression kPseudoElement(
      u"::[-\\w]+(\\([^)]*\\))?|:(before|after|first-line|first-letter)(?![-\\w])"_s,
      QRegularExpression::CaseInsensitiveOption);
  QStringList parts = selectorParts(selector);
  for (QString& part : parts) {
    part.remove(kPseudoElement);
    part = part.trimmed();
    if (part.isEmpty() || part.endsWith(u'>') || part.endsWith(u'+') || part.endsWith(u'~'))
      part += u"*"_s;
  }
  return parts.join(u", "_s);
}

SourceMap::SourceMap(QString html, std::vector<HtmlTag> tags, const QString& css)
    : html_(std::move(html)), css_(css), tags_(std::move(tags)) {
  // The CSS pane's rules come first, then each <style>'s, read from its start tag's end to the
  // next tag's start with HTML pane offsets and lines.
  rules_ = cssRules(css, Source::Css);
  LineCounter lines(html_, 1);
  for (std::size_t i = 0; i < tags_.size(); ++i) {
    const HtmlTag& tag = tags_[i];
    if (tag.closing || tag.name != u"style"_s) continue;
    const qsizetype end = i + 1 < tags_.size() ? tags_[i + 1].begin : html_.size();
    std::vector<CssRule> inStyle = cssRules(QStringView(html_).mid(tag.end, end - tag.end),
                                            Source::Html, tag.end, lines.at(tag.end));
    rules_.insert(rules_.end(), std::make_move_iterator(inStyle.begin()),
                  std::make_move_iterator(inStyle.end()));
  }
}

std::vector<qsizetype> SourceMap::openElementsAt(qsizetype offset) const {
  static const std::initializer_list<QStringView> kVoid = {
      u"area",  u"base", u"br",   u"col",    u"embed", u"hr",  u"img",
      u"input", u"link", u"meta", u"source", u"track", u"wbr", u"param"};
  static const std::initializer_list<QStringView> kClosesParagraph = {
      u"address",  u"article", u"aside",  u"blockquote", u"details", u"div",   u"dl",
      u"fieldset", u"figure",  u"footer", u"form",       u"h1",      u"h2",    u"h3",
      u"h4",       u"h5",      u"h6",     u"header",     u"hr",      u"main",  u"menu",
      u"nav",      u"ol",      u"p",      u"pre",        u"section", u"table", u"ul"};
  // A stack replayed from tags before the offset; an end tag pops back to the nearest open tag of
  // its name, and one with no match changes nothing.
  std::vector<const HtmlTag*> open;
  const auto popTo = [&open](auto isIt) {
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if (isIt(**it)) {
        open.erase(std::next(it).base(), open.end());
        return;
      }
  };
  const auto topIs = [&open](std::initializer_list<QStringView> names) {
    return !open.empty() && oneOf(open.back()->name, names);
  };
  for (const HtmlTag& tag : tags_) {
    if (tag.begin >= offset) break;
    if (tag.closing) {
      popTo([&tag](const HtmlTag& o) { return o.name == tag.name; });
      continue;
    }
    // End tags the parser implies: a new item ends the one before, a block ends a paragraph.
    if (tag.name == u"li"_s || tag.name == u"option"_s || tag.name == u"dt"_s ||
        tag.name == u"dd"_s) {
      // A new li, option, dt or dd pops one sibling; cells and rows pop all on top. For
      // <ul><li>a<li>b at b, the result is the second li, then the ul.
      if (topIs({u"li", u"option", u"dt", u"dd"})) open.pop_back();
    } else if (tag.name == u"td"_s || tag.name == u"th"_s) {
      while (topIs({u"td", u"th"})) open.pop_back();
    } else if (tag.name == u"tr"_s) {
      while (topIs({u"td", u"th", u"tr"})) open.pop_back();
    } else if (oneOf(tag.name, kClosesParagraph)) {
      if (topIs({u"p"})) open.pop_back();
    }
    const bool inTag = offset < tag.end;
    // A "/>" tag, like a void element, is not kept open, unless the offset lies inside the tag,
    // which then is innermost and ends the walk.
    const bool selfClosing = tag.end - tag.begin >= 2 && html_[tag.end - 2] == u'/';
    if (inTag || !(oneOf(tag.name, kVoid) || selfClosing)) open.push_back(&tag);
    if (inTag) break;
  }
  std::vector<qsizetype> starts;
  for (auto it = open.rbegin(); it != open.rend(); ++it) starts.push_back((*it)->begin);
  return starts;
}

EditedOffsets::EditedOffsets(QStringView served, QStringView now) {
  // The common prefix and, within the shorter text's remainder, the common suffix enclose the
  // edit: served "abcd", now "abXYcd" give prefix 2, nowSuffixStart_ 4, shift_ 2.
  const qsizetype shortest = std::min(served.size(), now.size());
  while (prefix_ < shortest && served[prefix_] == now[prefix_]) ++prefix_;
  qsizetype suffix = 0;
  while (suffix < shortest - prefix_ &&
         served[served.size() - 1 - suffix] == now[now.size() - 1 - suffix])
    ++suffix;
  nowSuffixStart_ = now.size() - suffix;
  shift_ = now.size() - served.size();
}

qsizetype EditedOffsets::servedOffset(qsizetype now) const {
  if (now <= prefix_) return now;
  // With those numbers, now offset 5 maps to served 3, and now 3, inside XY, gives -1.
  if (now >= nowSuffixStart_) return now - shift_;
  return -1;
}

qsizetype EditedOffsets::nowOffset(qsizetype served) const {
  if (served <= prefix_) return served;
  if (served + shift_ >= nowSuffixStart_) return served + shift_;
  return prefix_;
}

OutlineRequest outlineAt(const SourceMap& map, Source pane, qsizetype offset) {
  OutlineRequest request;
  if (offset < 0) return request;
  std::vector<CssRule> paneRules;
  // Only the asked pane's rules count; outside a rule the HTML pane gives its open elements and
  // the CSS pane nothing.
  for (const CssRule& rule : map.rules())
    if (rule.source == pane) paneRules.push_back(rule);
  if (const CssRule* rule = ruleAt(paneRules, offset)) {
    request.selector = elementSelector(rule->selector);
  } else if (pane == Source::Html) {
    request.elements = map.openElementsAt(offset);
  }
  return request;
}

}  // namespace tavelin::preview
