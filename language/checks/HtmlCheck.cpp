#include "language/checks/HtmlCheck.h"

#include <tidy.h>
#include <tidybuffio.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "language/checks/Utf8Text.h"

namespace tavelin::language {
namespace {

constexpr std::size_t kMostProblems = 1000;

// libtidy's language is one setting for the whole process, and a document made afterwards may set
// it back: every run takes the lock and sets it again.
std::mutex& tidyLock() {
  static std::mutex lock;
  return lock;
}

bool startsWithIgnoringCase(std::u16string_view text, std::size_t at, std::u16string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char16_t c = text[at + i];
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    if (c != word[i]) return false;
  }
  return true;
}

bool endsTagName(std::u16string_view text, std::size_t at) {
  if (at >= text.size()) return true;
  const char16_t c = text[at];
  return c == u'>' || c == u'/' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' ||
         c == u'\f';
}

// What libtidy reads in place of the pane's text. Each character stays one character on its line,
// so libtidy's lines and columns are the pane's. libtidy predates a few things HTML5 allows: the
// inert content of a <template> (a lone <tr> say) reads as blanks, and <menu> holding <li> reads
// as the list it is.
std::u16string prepared(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c == u'\0') c = u' ';
  std::size_t depth = 0, maskFrom = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != u'<') continue;
    const bool closing = i + 1 < out.size() && out[i + 1] == u'/';
    const std::size_t name = i + (closing ? 2 : 1);
    if (startsWithIgnoringCase(out, name, u"template") && endsTagName(out, name + 8)) {
      if (!closing && depth++ == 0) {
        const std::size_t end = out.find(u'>', name);
        if (end == std::u16string::npos) break;
        maskFrom = end + 1;
        i = end;
      } else if (closing && depth > 0 && --depth == 0) {
        for (std::size_t j = maskFrom; j < i; ++j)
          if (out[j] != u'\n') out[j] = u' ';
      }
    } else if (depth == 0 && startsWithIgnoringCase(out, name, u"menu") &&
               endsTagName(out, name + 4)) {
      out.replace(name, 4, u"ul  ");
    }
  }
  return out;
}

// libtidy counts a line's characters; the pane counts UTF-16 units, two for a character beyond
// the first plane.
class Columns {
 public:
  explicit Columns(std::u16string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == u'\n') starts_.push_back(i + 1);
  }
  int unitColumn(int line, int characterColumn) const {
    if (line < 1 || std::size_t(line) > starts_.size() || characterColumn <= 1)
      return std::max(characterColumn, 1);
    std::size_t at = starts_[std::size_t(line) - 1];
    for (int k = 1; k < characterColumn && at < text_.size() && text_[at] != u'\n'; ++k)
      at += isHighSurrogate(text_[at]) && at + 1 < text_.size() && isLowSurrogate(text_[at + 1])
                ? 2
                : 1;
    return int(at - starts_[std::size_t(line) - 1]) + 1;
  }

 private:
  std::u16string_view text_;
  std::vector<std::size_t> starts_;
};

// Reports that are no mistake in a page written by hand.
bool isNoise(std::string_view key, std::string_view message) {
  static constexpr std::string_view kNoise[] = {
      "INSERTING_TAG",          // the <html>, <head>, <body> a page may leave out
      "MISSING_TITLE_ELEMENT",  // a pane may hold a page's body alone
      "TRIM_EMPTY_ELEMENT",     // an empty <p> or <span> a script fills
      "PROPRIETARY_ATTRIBUTE",  // data-*, aria-*, role and attributes newer than libtidy
      "PROPRIETARY_ELEMENT",   "PREVIOUS_LOCATION",
  };
  for (std::string_view noise : kNoise)
    if (key == noise) return true;
  // <form method="dialog"> closes its <dialog>; libtidy knows only get and post.
  if (key == "BAD_ATTRIBUTE_VALUE" && message.find("\"dialog\"") != std::string_view::npos)
    return true;
  // Text after the head's last element ends the head, as HTML5 has it.
  if (key == "TAG_NOT_ALLOWED_IN" && message.starts_with("plain text") &&
      message.find("<head>") != std::string_view::npos)
    return true;
  return false;
}

// libtidy's messages in Chinese where it carries none, keyed by its English pattern, so a
// pattern worded otherwise in another release falls back to libtidy's own text.
struct Translation {
  std::string_view english;
  std::string_view chinese;
};
constexpr Translation kTranslations[] = {
    {"missing </%s>", "缺少 </%s>"},
    {"missing </%s> before %s", "%2$s 之前缺少 </%1$s>"},
    {"discarding unexpected %s", "多余的 %s，已略去"},
    {"%s is not recognized!", "不认识的元素 %s"},
    {"%s lacks \"%s\" attribute", "%s 缺少“%s”属性"},
    {"%s anchor \"%s\" already defined", "%s 的 id“%s”已用过"},
    {"%s attribute \"%s\" has invalid value \"%s\"", "%s 的属性“%s”的值“%s”无效"},
    {"entity \"%s\" doesn't end in ';'", "实体“%s”没有以分号结尾"},
    {"unescaped & or unknown entity \"%s\"", "未转义的 & 或不认识的实体“%s”"},
    {"missing <!DOCTYPE> declaration", "缺少 <!DOCTYPE> 声明"},
    {"%s isn't allowed in <%s> elements", "%s 不能放在 <%s> 里"},
    {"%s attribute \"%s\" lacks value", "%s 的属性“%s”缺少值"},
    {"%s has XML attribute \"%s\"", "%s 带有 XML 属性“%s”"},
    {"%s element not empty or not closed", "%s 元素不为空或没有结束"},
    {"unexpected </%s>", "多余的 </%s>"},
    {"%s attribute \"%s\" lacks value", "%s 的属性“%s”缺少值"},
    {"%s dropping value \"%s\" for repeated attribute \"%s\"",
     "%s 的属性“%3$s”重复，已略去值“%2$s”"},
    {"content occurs after end of body", "</body> 之后还有内容"},
    {"<%s> is probably intended as </%s>", "<%s> 也许应是 </%s>"},
    {"nested emphasis %s", "重复嵌套的强调 %s"},
    {"%s missing '>' for end of tag", "%s 缺少结束的“>”"},
    {"%s unexpected or duplicate quote mark", "%s 有多余或重复的引号"},
    {"unescaped %s in pre content", "<pre> 中有未转义的 %s"},
};

std::vector<std::string> argumentsOf(TidyMessage message) {
  std::vector<std::string> out;
  TidyIterator it = tidyGetMessageArguments(message);
  while (it) {
    TidyMessageArgument argument = tidyGetNextMessageArgument(message, &it);
    switch (tidyGetArgType(message, &argument)) {
      case tidyFormatType_STRING: {
        const char* value = tidyGetArgValueString(message, &argument);
        out.emplace_back(value ? value : "");
        break;
      }
      case tidyFormatType_INT:
        out.push_back(std::to_string(tidyGetArgValueInt(message, &argument)));
        break;
      case tidyFormatType_UINT:
        out.push_back(std::to_string(tidyGetArgValueUInt(message, &argument)));
        break;
      default:
        out.emplace_back();
        break;
    }
  }
  return out;
}

// Fills a pattern's %s and %n$s with the arguments.
std::string filled(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    std::size_t index = next++;
    std::size_t j = i + 1;
    if (pattern[j] >= '1' && pattern[j] <= '9' && j + 2 < pattern.size() && pattern[j + 1] == '$') {
      index = std::size_t(pattern[j] - '1');
      j += 2;
    }
    if (pattern[j] == 's' && index < arguments.size()) out += arguments[index];
    i = j;
  }
  return out;
}

std::string messageText(TidyMessage message) {
  const char* english = tidyGetMessageFormatDefault(message);
  const char* localised = tidyGetMessage(message);
  if (english && localised && std::strcmp(localised, tidyGetMessageDefault(message)) == 0) {
    for (const Translation& translation : kTranslations)
      if (translation.english == english) return filled(translation.chinese, argumentsOf(message));
  }
  return localised ? localised : "";
}

struct Run {
  Problems problems;
  const Columns* columns = nullptr;
  // Elements already named unknown: that libtidy then drops their tags says nothing more.
  std::vector<std::string> unknown;
};

// "<foo>", "</foo>" or "<foo attr>" as the tag's name.
std::string tagName(std::string_view tag) {
  std::size_t from = tag.find_first_not_of("</");
  if (from == std::string_view::npos) return {};
  const std::size_t to = tag.find_first_of(" >/", from);
  return std::string(tag.substr(from, to == std::string_view::npos ? to : to - from));
}

bool repeatsUnknown(Run& run, std::string_view key, TidyMessage message) {
  if (key != "UNKNOWN_ELEMENT" && key != "DISCARDING_UNEXPECTED") return false;
  const std::vector<std::string> arguments = argumentsOf(message);
  if (arguments.empty()) return false;
  const std::string name = tagName(arguments[0]);
  const bool known = std::find(run.unknown.begin(), run.unknown.end(), name) != run.unknown.end();
  if (key == "UNKNOWN_ELEMENT" && !known) run.unknown.push_back(name);
  return key == "DISCARDING_UNEXPECTED" && known;
}

Bool TIDY_CALL report(TidyMessage message) {
  auto* run = static_cast<Run*>(tidyGetAppData(tidyGetMessageDoc(message)));
  const TidyReportLevel level = tidyGetMessageLevel(message);
  if (level != TidyWarning && level != TidyError && level != TidyBadDocument) return no;
  const char* key = tidyGetMessageKey(message);
  const char* english = tidyGetMessageDefault(message);
  if (isNoise(key ? key : "", english ? english : "")) return no;
  if (repeatsUnknown(*run, key ? key : "", message)) return no;
  if (run->problems.size() >= kMostProblems) return no;
  Problem problem;
  problem.line = std::max(tidyGetMessageLine(message), 1);
  problem.column = run->columns->unitColumn(problem.line, tidyGetMessageColumn(message));
  problem.severity = level == TidyWarning ? Problem::Warning : Problem::Error;
  problem.message = fromUtf8(messageText(message));
  run->problems.push_back(std::move(problem));
  return no;
}

}  // namespace

Problems checkHtml(std::u16string_view text) {
  const std::u16string readable = prepared(text);
  const std::string bytes = toUtf8(readable);
  const Columns columns(text);
  Run run;
  run.columns = &columns;

  const std::lock_guard hold(tidyLock());
  TidyDoc doc = tidyCreate();
  tidySetLanguage("zh_cn");
  tidySetAppData(doc, &run);
  tidySetMessageCallback(doc, report);
  tidySetInCharEncoding(doc, "utf8");
  tidyOptSetInt(doc, TidyShowErrors, int(kMostProblems));
  tidyOptSetBool(doc, TidyShowWarnings, yes);
  tidyOptSetBool(doc, TidyShowInfo, no);
  tidyOptSetBool(doc, TidyQuiet, yes);
  // One column for a tab, as the pane counts it.
  tidyOptSetInt(doc, TidyTabSize, 1);
  tidyOptSetBool(doc, TidyDropEmptyElems, no);
  tidyOptSetBool(doc, TidyDropEmptyParas, no);
  tidyOptSetBool(doc, TidyWarnPropAttrs, no);
  // Custom elements (<my-widget>) are HTML5's own.
  tidyOptSetInt(doc, TidyUseCustomTags, TidyCustomInline);
  TidyBuffer errors;
  tidyBufInit(&errors);
  tidySetErrorBuffer(doc, &errors);
  TidyBuffer input;
  tidyBufInit(&input);
  if (!bytes.empty())
    tidyBufAppend(&input, const_cast<char*>(bytes.data()), static_cast<uint>(bytes.size()));
  tidyParseBuffer(doc, &input);
  tidyBufFree(&input);
  tidyBufFree(&errors);
  tidyRelease(doc);
  return std::move(run.problems);
}

}  // namespace tavelin::language
