#include "language/matching/CodeMatching.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/matching/TagPieces.h"

namespace tavelin::language {
namespace {

using lexers::Token;
using lexers::TokenKind;

// Text whose brackets and tags are words, not code.
bool isLiteral(TokenKind kind) {
  switch (kind) {
    case TokenKind::Comment:
    case TokenKind::String:
    case TokenKind::Regex:
    case TokenKind::Template:
    case TokenKind::Value:
    case TokenKind::Entity:
    case TokenKind::Doctype:
      return true;
    default:
      return false;
  }
}

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool sameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// Elements whose end tag may be left out: one missing is no mistake worth marking.
bool mayOmitEndTag(std::u16string_view name) {
  static constexpr std::u16string_view kOptional[] = {
      u"p",  u"li",  u"dt",    u"dd",    u"option", u"optgroup", u"tr",
      u"td", u"th",  u"thead", u"tbody", u"tfoot",  u"colgroup", u"rb",
      u"rt", u"rtc", u"rp",    u"html",  u"head",   u"body",     u"caption"};
  return std::any_of(std::begin(kOptional), std::end(kOptional),
                     [&](std::u16string_view each) { return sameName(each, name); });
}

}  // namespace

// What the search walks over in a line: brackets outside literals, and the parts of tags. Not
// private to this file: the lines the matching memory keeps hold them.
namespace detail {
struct Item {
  enum Kind { Open, Close, StartTag, EndTag, TagEnd, SelfClosingEnd } kind;
  int column;
  int length;
  char16_t bracket = 0;  // the opening bracket of the pair, for Open and Close
  std::u16string_view name;
};
}  // namespace detail

namespace {

using detail::Item;

char16_t openerOf(char16_t c) {
  switch (c) {
    case u')':
      return u'(';
    case u']':
      return u'[';
    case u'}':
      return u'{';
    default:
      return 0;
  }
}

bool isOpener(char16_t c) { return c == u'(' || c == u'[' || c == u'{'; }

void addBrackets(std::u16string_view text, int from, int to, std::vector<Item>& items) {
  for (int i = from; i < to; ++i) {
    const char16_t c = text[std::size_t(i)];
    if (isOpener(c))
      items.push_back({Item::Open, i, 1, c, {}});
    else if (char16_t opener = openerOf(c))
      items.push_back({Item::Close, i, 1, opener, {}});
  }
}

struct LexedLine {
  std::vector<Item> items;
};

// Lexes a line and lists what matching walks over, in order.
void itemsOf(lexers::Language language, std::u16string_view text, lexers::LexState& state,
             std::vector<Token>& tokens, std::vector<Item>& items) {
  tokens.clear();
  items.clear();
  lexers::lexLine(language, text, state, &tokens);
  int at = 0;
  std::vector<TagPiece> pieces;
  for (const Token& token : tokens) {
    const int start = int(token.start);
    const int end = start + int(token.length);
    if (isLiteral(token.kind)) {
      addBrackets(text, at, start, items);
      at = end;
      continue;
    }
    if (token.kind != TokenKind::Tag) continue;
    addBrackets(text, at, start, items);
    at = end;
    pieces.clear();
    appendTagPieces(text.substr(std::size_t(start), std::size_t(token.length)), start, pieces);
    for (const TagPiece& piece : pieces) {
      static constexpr Item::Kind kKinds[] = {Item::StartTag, Item::EndTag, Item::TagEnd,
                                              Item::SelfClosingEnd};
      items.push_back({kKinds[piece.kind], piece.column, piece.length, 0, piece.name});
    }
  }
  addBrackets(text, at, int(text.size()), items);
}

}  // namespace

// A line as a search read it. Items name tags by views of `text`, which therefore never moves.
struct MatchMemory::Line {
  lexers::LexState start;
  std::u16string text;
  std::vector<Item> items;
  lexers::LexState end;
};

MatchMemory::MatchMemory() = default;
MatchMemory::~MatchMemory() = default;

void MatchMemory::forgetLine(int line) { lines_.erase(line); }

void MatchMemory::forgetAll() { lines_.clear(); }

namespace detail {

class Search {
 public:
  Search(lexers::Language language, LineSource& lines, const MatchLimits& limits,
         MatchMemory& memory)
      : language_(language),
        lines_(lines),
        budget_(limits.characters),
        lineBudget_(limits.lines),
        memory_(memory) {
    if (memory.language_ == language) kept_ = std::move(memory.lines_);
    memory.lines_.clear();
    memory.language_ = language;
  }
  // The memory is left holding what this search read and no more, so it never outgrows the
  // search's limits however far the caret wanders.
  ~Search() { memory_.lines_ = std::move(read_); }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  // A line's items, from the memory while it starts in the state it was read in, else lexed;
  // none when the search must stop undecided. A line after one just loaded starts where that one
  // ended; others ask the source. What is returned lives as long as the search.
  const MatchMemory::Line* load(int line, bool carry = false) {
    if (--lineBudget_ < 0) return nullptr;
    const std::optional<lexers::LexState> state = carry ? after_ : lines_.startState(line);
    if (!state) return nullptr;
    std::unique_ptr<MatchMemory::Line> kept;
    if (auto it = kept_.find(line); it != kept_.end() && it->second->start == *state)
      kept = std::move(it->second);
    std::optional<std::u16string_view> text;
    if (!kept) {
      text = lines_.text(line);
      if (!text) return nullptr;
    }
    budget_ -= int(kept ? kept->text.size() : text->size()) + 1;
    if (budget_ < 0) return nullptr;
    if (!kept) {
      kept = std::make_unique<MatchMemory::Line>();
      kept->start = kept->end = *state;
      kept->text = *text;
      itemsOf(language_, kept->text, kept->end, tokens_, kept->items);
    }
    after_ = kept->end;
    // A line read twice in one search must not pull its items from under the first reading.
    auto& slot = read_[line];
    if (slot) retired_.push_back(std::move(slot));
    slot = std::move(kept);
    return slot.get();
  }

  std::optional<Match> at(int line, int column) {
    const MatchMemory::Line* read = load(line);
    if (!read) return std::nullopt;
    const std::vector<Item>& here = read->items;
    // The bracket after the caret, then the one before it.
    for (const int want : {column, column - 1})
      for (std::size_t i = 0; i < here.size(); ++i)
        if ((here[i].kind == Item::Open || here[i].kind == Item::Close) && here[i].column == want)
          return bracket(line, here, i);
    return tag(line, column, here);
  }

 private:
  // Walks the items after (or before) item `from` of `line`, line by line, handing each to
  // `visit` until it returns true; false when the walk ended undecided. `visit` sees each item
  // with its line. Reaching the page's start or end leaves *ended set.
  template <typename Visit>
  bool walk(int line, const std::vector<Item>& first, std::size_t from, bool forward, bool& ended,
            Visit visit) {
    ended = false;
    if (forward) {
      for (std::size_t i = from + 1; i < first.size(); ++i)
        if (visit(line, first[i])) return true;
      for (int next = line + 1; next < lines_.lineCount(); ++next) {
        const MatchMemory::Line* read = load(next, true);
        if (!read) return false;
        for (const Item& item : read->items)
          if (visit(next, item)) return true;
      }
    } else {
      for (std::size_t i = from; i-- > 0;)
        if (visit(line, first[i])) return true;
      for (int next = line - 1; next >= 0; --next) {
        const MatchMemory::Line* read = load(next);
        if (!read) return false;
        for (std::size_t i = read->items.size(); i-- > 0;)
          if (visit(next, read->items[i])) return true;
      }
    }
    ended = true;
    return false;
  }

  std::optional<Match> bracket(int line, const std::vector<Item>& items, std::size_t index) {
    const Item& origin = items[index];
    const bool forward = origin.kind == Item::Open;
    Match match{{line, origin.column, 1}, std::nullopt};
    int depth = 0;
    bool ended = false;
    const bool found = walk(line, items, index, forward, ended, [&](int at, const Item& item) {
      if (item.bracket != origin.bracket) return false;
      if (item.kind == origin.kind) {
        ++depth;
        return false;
      }
      if (item.kind != Item::Open && item.kind != Item::Close) return false;
      if (depth-- > 0) return false;
      match.partner = LinePlace{at, item.column, 1};
      return true;
    });
    if (found || ended) return match;
    return std::nullopt;
  }

  std::optional<Match> tag(int line, int column, const std::vector<Item>& items) {
    // The tag whose name starts before the caret and whose end, if on this line, is at or after it.
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& item = items[i];
      if (item.kind != Item::StartTag && item.kind != Item::EndTag) continue;
      if (column <= item.column) break;
      std::size_t close = i + 1;
      while (close < items.size() && items[close].kind != Item::TagEnd &&
             items[close].kind != Item::SelfClosingEnd && items[close].kind != Item::StartTag &&
             items[close].kind != Item::EndTag)
        ++close;
      const bool closedHere = close < items.size() && (items[close].kind == Item::TagEnd ||
                                                       items[close].kind == Item::SelfClosingEnd);
      if (closedHere && column > items[close].column + items[close].length) continue;
      if (closedHere && items[close].kind == Item::SelfClosingEnd) return std::nullopt;
      if (isVoidElement(item.name)) return std::nullopt;
      return tagPartner(line, items, i);
    }
    return std::nullopt;
  }

  std::optional<Match> tagPartner(int line, const std::vector<Item>& items, std::size_t index) {
    const Item& origin = items[index];
    const std::u16string_view name = origin.name;
    const bool forward = origin.kind == Item::StartTag;
    Match match{{line, origin.column, origin.length}, std::nullopt};
    int depth = 0;
    // Forward: the last start tag seen was of this name, so a "/>" closes it at once. Backward:
    // a "/>" was seen, so the start tag before it closes itself.
    bool pending = false;
    bool ended = false;
    const bool found = walk(line, items, index, forward, ended, [&](int at, const Item& item) {
      switch (item.kind) {
        case Item::StartTag:
          if (sameName(item.name, name)) {
            if (forward) {
              ++depth;
              pending = true;
              return false;
            }
            if (!pending && depth-- == 0) {
              match.partner = LinePlace{at, item.column, item.length};
              return true;
            }
          }
          pending = false;
          return false;
        case Item::EndTag:
          if (!sameName(item.name, name)) return false;
          if (!forward) {
            ++depth;
            return false;
          }
          if (depth-- > 0) return false;
          match.partner = LinePlace{at, item.column, item.length};
          return true;
        case Item::SelfClosingEnd:
          if (forward && pending) --depth;
          pending = !forward;
          return false;
        case Item::TagEnd:
          pending = false;
          return false;
        default:
          return false;
      }
    });
    if (found) return match;
    if (ended && !mayOmitEndTag(name)) return match;
    return std::nullopt;
  }

  lexers::Language language_;
  LineSource& lines_;
  int budget_;
  int lineBudget_;
  MatchMemory& memory_;
  std::unordered_map<int, std::unique_ptr<MatchMemory::Line>> kept_;
  std::unordered_map<int, std::unique_ptr<MatchMemory::Line>> read_;
  std::vector<std::unique_ptr<MatchMemory::Line>> retired_;
  std::vector<Token> tokens_;
  lexers::LexState after_;
};

}  // namespace detail

void appendTagPieces(std::u16string_view word, int column, std::vector<TagPiece>& pieces) {
  const auto namePart = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u':';
  };
  std::size_t i = 0;
  while (i < word.size()) {
    const int at = column + int(i);
    if (word[i] == u'>') {
      pieces.push_back({TagPiece::TagEnd, at, 1, {}});
      ++i;
    } else if (word.substr(i).starts_with(u"/>")) {
      pieces.push_back({TagPiece::SelfClosingEnd, at, 2, {}});
      i += 2;
    } else if (word[i] == u'<') {
      const bool end = i + 1 < word.size() && word[i + 1] == u'/';
      const std::size_t nameStart = i + (end ? 2 : 1);
      std::size_t nameEnd = nameStart;
      while (nameEnd < word.size() && namePart(word[nameEnd])) ++nameEnd;
      pieces.push_back({end ? TagPiece::EndTag : TagPiece::StartTag, at, int(nameEnd - i),
                        word.substr(nameStart, nameEnd - nameStart)});
      i = nameEnd;
    } else {
      ++i;
    }
  }
}

bool isVoidElement(std::u16string_view name) {
  static constexpr std::u16string_view kVoid[] = {
      u"area", u"base", u"br",    u"col",    u"embed", u"hr",  u"img",   u"input",
      u"link", u"meta", u"param", u"source", u"track", u"wbr", u"keygen"};
  return std::any_of(std::begin(kVoid), std::end(kVoid),
                     [&](std::u16string_view each) { return sameName(each, name); });
}

std::optional<Match> findMatch(lexers::Language language, LineSource& lines, int line, int column,
                               const MatchLimits& limits, MatchMemory* memory) {
  if (line < 0 || line >= lines.lineCount() || column < 0) return std::nullopt;
  MatchMemory once;
  return detail::Search(language, lines, limits, memory ? *memory : once).at(line, column);
}

}  // namespace tavelin::language
