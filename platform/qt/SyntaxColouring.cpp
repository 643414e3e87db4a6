/*
 * Colours code for display by lexing each paragraph from the lexer state at the end of the
 * paragraph before it. Each distinct lexer state is stored once and given a small integer id, and
 * each paragraph keeps the id of its end state as its user state. `valid_` counts the leading
 * paragraphs whose ids are correct. `decorations` lexes on demand while painting and extends that
 * counted run. `follow` runs on each document change: it relexes the touched paragraphs, then the
 * ones after them until an end state matches its value before the edit, and emits `recoloured`.
 */
#include "SyntaxColouring.h"

#include <QTextBlock>
#include <QTextDocument>

namespace tavelin::platform {
namespace {

using lexers::TokenKind;

// An edit touching more paragraphs than this leaves them all to be lexed when painted.
constexpr int kLexedAtOnce = 64;
// Paragraphs after an edit lexed at once while their state keeps changing; a comment opened at
// the top of a long page leaves the rest to be lexed when painted.
constexpr int kFollowedAtOnce = 512;

// The view points into the QString's own buffer, so it is usable only while `text` lives
// unchanged; `lexBlock` keeps a local copy of the paragraph's text alive for that reason.
std::u16string_view viewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

}  // namespace

// Kinds sharing a case share a colour; a kind outside the switch gets a default-constructed,
// invalid QColor.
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

SyntaxColouring::SyntaxColouring(QTextDocument* document, lexers::Language language,
                                 const UnwrappedDocumentLayout& layout)
    : QObject(document), document_(document), language_(language), layout_(layout) {
  intern(lexers::LexState{});  // state 0: where the first paragraph starts
  // `formats_` is indexed by a TokenKind's numeric value, so every kind from 0 to kTokenKinds - 1
  // gets a format.
  for (std::size_t kind = 0; kind < lexers::kTokenKinds; ++kind)
    formats_[kind].setForeground(colourOf(TokenKind(kind)));
  // Kept so that `follow` can tell how many paragraphs an edit added or removed.
  blockCount_ = document->blockCount();
  connect(document, &QTextDocument::contentsChange, this, &SyntaxColouring::follow);
}

// Equal states share one id, so user states can be compared as plain ints. With 3 states stored, a
// new state gets id 3 and is appended; a repeated state returns its old id.
int SyntaxColouring::intern(const lexers::LexState& state) {
  const auto [it, added] = ids_.try_emplace(state, int(states_.size()));
  if (added) states_.push_back(state);
  return it->second;
}

// Returns the id of the state at the paragraph's end. `tokens` may be null when only that state is
// wanted.
int SyntaxColouring::lexBlock(const QTextBlock& block, int startState,
                              std::vector<lexers::Token>* tokens) {
  lexers::LexState state = states_[std::size_t(startState)];
  const QString text = block.text();
  lexers::lexLine(language_, viewOf(text), state, tokens);
  return intern(state);
}

// For a paragraph beyond the valid run, this lexes forward from paragraph `valid_` and stores each
// end state as it goes. With `valid_` 3 and block 6, it lexes paragraphs 3, 4 and 5, leaves
// `valid_` at 6 and returns paragraph 5's end state.
int SyntaxColouring::stateBefore(const QTextBlock& block, bool work) {
  const int number = block.blockNumber();
  if (number == 0) return 0;
  if (number <= valid_) return block.previous().userState();
  if (!work) return -1;
  QTextBlock next = document_->findBlockByNumber(valid_);
  int state = valid_ == 0 ? 0 : next.previous().userState();
  for (; next.isValid() && valid_ < number; next = next.next(), ++valid_) {
    state = lexBlock(next, state, nullptr);
    next.setUserState(state);
  }
  return state;
}

// The key is the start state, so it changes whenever the paragraph would start lexing differently;
// it is -1 when that state is unknown without lexing.
int SyntaxColouring::decorationKey(const QTextBlock& block, bool work) {
  return stateBefore(block, work);
}

QList<QTextLayout::FormatRange> SyntaxColouring::decorations(const QTextBlock& block) {
  const int start = stateBefore(block, true);
  tokens_.clear();
  const int end = lexBlock(block, start, &tokens_);
  // `valid_` grows only when this is the very next paragraph after the valid run, so the run never
  // has a gap.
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
    // Splits the token around the user's spans. A token [0,10) with a user span [3,5) yields [0,3)
    // and [5,10); this relies on the fragments coming in order.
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
  // `characterCount` includes the final paragraph separator, so this is the last position
  // `findBlock` accepts.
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
  // A large edit only shortens the valid run; its paragraphs are lexed when they are painted.
  if (lastNumber - firstNumber >= kLexedAtOnce) {
    Q_EMIT recoloured();
    return;
  }
  int state = stateBefore(first, true);
  int number = firstNumber;
  for (QTextBlock block = first; block.isValid(); block = block.next(), ++number) {
    const int old = block.userState();
    state = lexBlock(block, state, nullptr);
    block.setUserState(state);
    valid_ = number + 1;
    // Every paragraph the edit touched is relexed; the early stop is tried only from the last one
    // on.
    if (number < lastNumber) continue;
    if (number < knownBefore && old == state) {
      valid_ = knownBefore;
      // `recoloured` is emitted only if paragraphs past the edited ones were relexed.
      if (number > lastNumber) Q_EMIT recoloured();
      return;
    }
    // Leaves `valid_` just past this paragraph, so the rest is lexed when painted.
    if (number - lastNumber >= kFollowedAtOnce) break;
  }
  Q_EMIT recoloured();
}

}  // namespace tavelin::platform
