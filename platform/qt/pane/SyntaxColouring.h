#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <QTimer>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "UnwrappedDocumentLayout.h"
#include "formats/lexers/Lexer.h"

class QTextDocument;

namespace tavelin::platform {

// Syntax colours of a code pane, for display only: the layout lays them over the paragraphs it
// paints, so they never reach the document's formats, its undo history, its files or its change
// notification, and a colour the user gave the text shows instead.
//
// Each paragraph keeps, as its user state, the lexer state at its end (an index into the states
// seen so far). Paragraphs [0, valid) hold their true states. An edit lexes its own paragraphs at
// once and the ones after while their state differs from before, up to a bounded amount of text.
// A paragraph painted beyond what is known is lexed up to at once when that is a short way;
// otherwise it keeps the colours it had (or none) while the states are caught up in slices of a
// few milliseconds between events, and is painted again once they reach it. So no turn of the
// event loop lexes more than a slice, however far a jump goes.
//
// Only the first kColouredCharacters of a paragraph are coloured; the rest of a longer one is
// drawn in the text's own colour, and the paragraph after it starts where the coloured part
// ended. Minified pages hold lines of megabytes: colouring them whole would cost every key and
// every paint in proportion to the line.
class SyntaxColouring : public QObject, public UnwrappedDocumentLayout::Decorator {
  Q_OBJECT

 public:
  static constexpr int kColouredCharacters = 20000;

  SyntaxColouring(QTextDocument* document, lexers::Language language,
                  const UnwrappedDocumentLayout& layout);

  int decorationKey(const QTextBlock& block, bool work) override;
  QList<QTextLayout::FormatRange> decorations(const QTextBlock& block) override;

  // The lexer state the paragraph starts in, with `lex` lexed up to when that is a short way; none
  // while it is not known yet.
  std::optional<lexers::LexState> startStateOf(const QTextBlock& block, bool lex);
  lexers::Language language() const { return language_; }

  // Whether states are still being caught up for paragraphs that were painted without them.
  bool isCatchingUp() const { return catchUp_.isActive(); }

  // The colour a kind of token is shown in.
  static QColor colourOf(lexers::TokenKind kind);

 Q_SIGNALS:
  // Paragraphs now start in another state than they were painted with: what is shown needs
  // painting again.
  void recoloured();

 private:
  struct StateHash {
    std::size_t operator()(const lexers::LexState& state) const { return lexers::hashOf(state); }
  };
  // The coloured part of a paragraph's text, read from the document's own storage: a copy only
  // when the paragraph is stored in pieces, into a buffer kept for it.
  class LineReader {
   public:
    explicit LineReader(const QTextDocument& document);
    std::u16string_view read(const QTextBlock& block);

   private:
    const QString buffer_;  // shares the document's storage while no edit runs
    std::u16string scratch_;
  };

  void follow(int from, int charsRemoved, int charsAdded);
  // The state the paragraph starts in, or -1 when that is not known yet: with `work` it is lexed
  // up to when that is a short way, else left to the catch-up.
  int stateBefore(const QTextBlock& block, bool work);
  // Lexes on from the first paragraph not known up to `target`, or until the clock runs out;
  // whether it got there.
  bool lexUpTo(int target, const QElapsedTimer* clock);
  void catchUpSlice();
  int lexBlock(LineReader& reader, const QTextBlock& block, int startState,
               std::vector<lexers::Token>* tokens);
  int intern(const lexers::LexState& state);

  QTextDocument* document_;
  lexers::Language language_;
  const UnwrappedDocumentLayout& layout_;
  std::vector<lexers::LexState> states_;
  std::unordered_map<lexers::LexState, int, StateHash> ids_;
  int valid_ = 0;
  int blockCount_ = 0;
  // The furthest paragraph painted without its state; the catch-up runs until it is known.
  int wanted_ = -1;
  QTimer catchUp_;
  std::vector<lexers::Token> tokens_;
  std::array<QTextCharFormat, lexers::kTokenKinds> formats_;
};

}  // namespace tavelin::platform
