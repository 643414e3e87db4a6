#include "SyntaxColouring.h"

#include <private/qtextdocument_p.h>

#include <QTextBlock>
#include <QTextDocument>

namespace tavelin::platform {
namespace {

using lexers::TokenKind;

// An edit touching more paragraphs than this leaves them all to be lexed when painted.
constexpr int kLexedAtOnce = 64;
// Paragraphs, and characters, after an edit lexed at once while their state keeps changing; a
// comment opened at the top of a long page leaves the rest to be lexed when painted.
constexpr int kFollowedAtOnce = 512;
constexpr int kFollowedCharacters = 256 * 1024;
// A paragraph painted this close after the known ones is lexed up to at once: scrolling on by a
// few pages shows its colours in the same paint. Further ones are left to the catch-up.
constexpr int kNearCharacters = 128 * 1024;
constexpr int kNearParagraphs = 4096;
// One slice of the catch-up, well inside a frame, and how many paragraphs between looks at the
// clock (each lexes kColouredCharacters at most).
constexpr qint64 kSliceMs = 8;
constexpr int kParagraphsPerClockLook = 16;

}  // namespace

QColor SyntaxColouring::colourOf(TokenKind kind) {
  switch (kind) {
    case TokenKind::Comment:
      return QColor(0x00, 0x80, 0x00);
    case TokenKind::Keyword:
      return QColor(0x00, 0x00, 0xFF);
    case TokenKind::String:
    case TokenKind::Template:
      return QColor(0xA3, 0x15, 0x15);
    case TokenKind::Number:
      return QColor(0x09, 0x86, 0x58);
    case TokenKind::Regex:
      return QColor(0x81, 0x1F, 0x3F);
    case TokenKind::Tag:
      return QColor(0x80, 0x00, 0x00);
    case TokenKind::Attribute:
    case TokenKind::Property:
      return QColor(0xE5, 0x00, 0x00);
    case TokenKind::Value:
      return QColor(0x00, 0x00, 0xCD);
    case TokenKind::Entity:
      return QColor(0xB0, 0x40, 0x00);
    case TokenKind::Doctype:
      return QColor(0x80, 0x80, 0x80);
    case TokenKind::Selector:
      return QColor(0x80, 0x00, 0x80);
    case TokenKind::AtRule:
      return QColor(0xAF, 0x00, 0xDB);
  }
  return QColor();
}

SyntaxColouring::LineReader::LineReader(const QTextDocument& document)
    : buffer_(QTextDocumentPrivate::get(&document)->buffer()) {}

std::u16string_view SyntaxColouring::LineReader::read(const QTextBlock& block) {
  const int length = qMin(block.length() - 1, kColouredCharacters);
  if (length <= 0) return {};
  const auto* chars = reinterpret_cast<const char16_t*>(buffer_.constData());
  const int start = block.position();
  const int end = start + length;
  const QTextDocumentPrivate* document = QTextDocumentPrivate::get(block);
  auto fragment = document->find(start);
  const int offset = start - fragment.position();
  if (fragment.position() + int(fragment.size()) >= end)
    return {chars + fragment.value()->stringPosition + offset, std::size_t(length)};
  scratch_.clear();
  for (; !fragment.atEnd() && fragment.position() < end; ++fragment) {
    const int from = qMax(start, fragment.position());
    const int to = qMin(end, fragment.position() + int(fragment.size()));
    scratch_.append(chars + fragment.value()->stringPosition + (from - fragment.position()),
                    std::size_t(to - from));
  }
  return scratch_;
}

SyntaxColouring::SyntaxColouring(QTextDocument* document, lexers::Language language,
                                 const UnwrappedDocumentLayout& layout)
    : QObject(document), document_(document), language_(language), layout_(layout) {
  intern(lexers::LexState{});  // state 0: where the first paragraph starts
  for (std::size_t kind = 0; kind < lexers::kTokenKinds; ++kind)
    formats_[kind].setForeground(colourOf(TokenKind(kind)));
  blockCount_ = document->blockCount();
  catchUp_.setSingleShot(true);
  catchUp_.setInterval(0);
  connect(&catchUp_, &QTimer::timeout, this, &SyntaxColouring::catchUpSlice);
  connect(document, &QTextDocument::contentsChange, this, &SyntaxColouring::follow);
}

int SyntaxColouring::intern(const lexers::LexState& state) {
  const auto [it, added] = ids_.try_emplace(state, int(states_.size()));
  if (added) states_.push_back(state);
  return it->second;
}

int SyntaxColouring::lexBlock(LineReader& reader, const QTextBlock& block, int startState,
                              std::vector<lexers::Token>* tokens) {
  lexers::LexState state = states_[std::size_t(startState)];
  lexers::lexLine(language_, reader.read(block), state, tokens);
  return intern(state);
}

bool SyntaxColouring::lexUpTo(int target, const QElapsedTimer* clock) {
  if (valid_ >= target) return true;
  LineReader reader(*document_);
  QTextBlock next = document_->findBlockByNumber(valid_);
  int state = valid_ == 0 ? 0 : next.previous().userState();
  for (int done = 1; next.isValid() && valid_ < target; next = next.next(), ++valid_, ++done) {
    state = lexBlock(reader, next, state, nullptr);
    next.setUserState(state);
    if (clock && done % kParagraphsPerClockLook == 0 && clock->elapsed() >= kSliceMs) {
      ++valid_;
      return valid_ >= target;
    }
  }
  return valid_ >= target;
}

void SyntaxColouring::catchUpSlice() {
  QElapsedTimer clock;
  clock.start();
  const int target = qMin(wanted_, document_->blockCount() - 1);
  if (!lexUpTo(target, &clock)) {
    catchUp_.start();
    return;
  }
  wanted_ = -1;
  Q_EMIT recoloured();
}

int SyntaxColouring::stateBefore(const QTextBlock& block, bool work) {
  const int number = block.blockNumber();
  if (number == 0) return 0;
  if (number <= valid_) return block.previous().userState();
  if (!work) return -1;
  const int known = document_->findBlockByNumber(valid_).position();
  if (number - valid_ <= kNearParagraphs && block.position() - known <= kNearCharacters) {
    lexUpTo(number, nullptr);
    return block.previous().userState();
  }
  wanted_ = qMax(wanted_, number);
  if (!catchUp_.isActive()) catchUp_.start();
  return -1;
}

std::optional<lexers::LexState> SyntaxColouring::startStateOf(const QTextBlock& block, bool lex) {
  const int state = stateBefore(block, lex);
  if (state < 0) return std::nullopt;
  return states_[std::size_t(state)];
}

int SyntaxColouring::decorationKey(const QTextBlock& block, bool work) {
  return stateBefore(block, work);
}

QList<QTextLayout::FormatRange> SyntaxColouring::decorations(const QTextBlock& block) {
  const int start = stateBefore(block, true);
  if (start < 0) return {};
  LineReader reader(*document_);
  tokens_.clear();
  const int end = lexBlock(reader, block, start, &tokens_);
  if (block.blockNumber() == valid_) {
    QTextBlock own = block;
    own.setUserState(end);
    ++valid_;
  }
  // Characters the user coloured keep their colour: no token colours them.
  QList<std::pair<int, int>> userColoured;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush))
      userColoured.append({fragment.position() - block.position(),
                           fragment.position() - block.position() + fragment.length()});
  }
  QList<QTextLayout::FormatRange> ranges;
  ranges.reserve(qsizetype(tokens_.size()));
  for (const lexers::Token& token : tokens_) {
    int from = int(token.start);
    const int to = int(token.start + token.length);
    for (const auto& [userFrom, userTo] : userColoured) {
      if (userTo <= from || userFrom >= to) continue;
      if (userFrom > from)
        ranges.append({from, userFrom - from, formats_[std::size_t(token.kind)]});
      from = qMax(from, userTo);
    }
    if (to > from) ranges.append({from, to - from, formats_[std::size_t(token.kind)]});
  }
  return ranges;
}

void SyntaxColouring::follow(int from, int /*charsRemoved*/, int charsAdded) {
  if (layout_.isRedecorating()) return;
  const int blockCount = document_->blockCount();
  const int shift = blockCount - blockCount_;
  blockCount_ = blockCount;
  const int lastPosition = document_->characterCount() - 1;
  const QTextBlock first = document_->findBlock(qBound(0, from, lastPosition));
  const QTextBlock last = document_->findBlock(qBound(0, from + charsAdded, lastPosition));
  if (!first.isValid() || !last.isValid()) return;
  const int firstNumber = first.blockNumber();
  const int lastNumber = last.blockNumber();
  if (firstNumber >= valid_) return;  // nothing known was touched

  // Paragraphs from here on held their true states before the edit, each at its old number
  // plus the shift; a paragraph whose new state equals its old one ends the relexing, since the
  // ones after it start where they started before.
  const int knownBefore = valid_ + shift;
  valid_ = firstNumber;
  if (lastNumber - firstNumber >= kLexedAtOnce) {
    // A new page, or most of one: what is painted next asks for its own states.
    wanted_ = -1;
    catchUp_.stop();
    Q_EMIT recoloured();
    return;
  }
  LineReader reader(*document_);
  int state = stateBefore(first, false);
  int number = firstNumber;
  int lexed = 0;
  for (QTextBlock block = first; block.isValid(); block = block.next(), ++number) {
    const int old = block.userState();
    state = lexBlock(reader, block, state, nullptr);
    lexed += qMin(block.length(), kColouredCharacters);
    block.setUserState(state);
    valid_ = number + 1;
    if (number < lastNumber) continue;
    if (number < knownBefore && old == state) {
      valid_ = qMax(valid_, knownBefore);
      if (number > lastNumber) Q_EMIT recoloured();
      return;
    }
    if (number - lastNumber >= kFollowedAtOnce || lexed >= kFollowedCharacters) break;
  }
  Q_EMIT recoloured();
}

}  // namespace tavelin::platform
