#pragma once

#include <QObject>
#include <QTextCharFormat>
#include <array>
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
// seen so far). Paragraphs [0, valid) hold their true states; an edit lexes its own paragraphs at
// once and the ones after while their state differs from before, a few hundred at most; anything
// further is lexed when it is painted, from the last paragraph known.
class SyntaxColouring : public QObject, public UnwrappedDocumentLayout::Decorator {
  Q_OBJECT

 public:
  SyntaxColouring(QTextDocument* document, lexers::Language language,
                  const UnwrappedDocumentLayout& layout);

  int decorationKey(const QTextBlock& block, bool work) override;
  QList<QTextLayout::FormatRange> decorations(const QTextBlock& block) override;

  // The colour a kind of token is shown in.
  static QColor colourOf(lexers::TokenKind kind);

 Q_SIGNALS:
  // Paragraphs after an edit now start in another state: what is shown needs painting again.
  void recoloured();

 private:
  struct StateHash {
    std::size_t operator()(const lexers::LexState& state) const { return lexers::hashOf(state); }
  };
  void follow(int from, int charsRemoved, int charsAdded);
  // The state the paragraph starts in; with `work`, lexing the paragraphs before it as needed,
  // else -1 when that would be needed.
  int stateBefore(const QTextBlock& block, bool work);
  int lexBlock(const QTextBlock& block, int startState, std::vector<lexers::Token>* tokens);
  int intern(const lexers::LexState& state);

  QTextDocument* document_;
  lexers::Language language_;
  const UnwrappedDocumentLayout& layout_;
  std::vector<lexers::LexState> states_;
  std::unordered_map<lexers::LexState, int, StateHash> ids_;
  int valid_ = 0;
  int blockCount_ = 0;
  std::vector<lexers::Token> tokens_;
  std::array<QTextCharFormat, lexers::kTokenKinds> formats_;
};

}  // namespace tavelin::platform
