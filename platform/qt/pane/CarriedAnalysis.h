#pragma once

#include <QtGui/private/qtextengine_p.h>

#include <QString>
#include <QTextBlock>
#include <cstddef>
#include <memory>

namespace tavelin::platform {

// What the toolkit finds out about a paragraph before it can shape any of it: its text, copied out
// of the document; where its graphemes and lines may break (character attributes); and its runs of
// one script and direction (items). It finds all of it anew for the whole paragraph after every
// edit, and clears room for it first: in a line of megabytes that is most of what a key costs,
// tens of megabytes copied and cleared.
//
// Kept here instead, for a paragraph on several rows, and moved along in place by each edit: only
// the characters around the edit are analysed again. The engine of the paragraph's layout is then
// handed all of it as if it had found it itself: it shares the text, and it is lent the memory the
// attributes are kept in, laid out as its own would be (attributes, room for log clusters, room for
// a few rows' glyphs), which it never frees and gives up as soon as it needs more glyphs.
class CarriedAnalysis {
 public:
  // An edit of a paragraph: `removed` characters at `at` (from its start) replaced by `added` ones.
  struct Edit {
    int at;
    int removed;
    int added;
  };

  // Characters of an edit analysed again either side of it, of which the outer kBreakReach may
  // come out wrong, cut off from their context: no grapheme or line break rule looks further than
  // that, short of runs of combining marks or flags.
  static constexpr int kContext = 96;
  static constexpr int kBreakReach = 32;
  // The toolkit's own items are never longer than this.
  static constexpr int kLongestItem = 4096;

  CarriedAnalysis() = default;
  CarriedAnalysis(const CarriedAnalysis&) = delete;
  CarriedAnalysis& operator=(const CarriedAnalysis&) = delete;

  // The engine of `block`'s layout after `edit`, its lines already set: given the analysis
  // carried from before the edit, with room for `glyphs` glyphs. False when there is nothing to
  // carry, or what there is does not fit the paragraph as it now is; then nothing is given.
  bool lend(QTextEngine& engine, const QTextBlock& block, Edit edit, int glyphs);
  // Keeps the analysis the engine made itself, to be carried across the next edit, and lends it
  // back to the engine in place of its own, with room for `glyphs` glyphs.
  void learn(QTextEngine& engine, const QTextBlock& block, int glyphs);
  // Forgets it all, taking back from the engine of the paragraph's layout what it was lent.
  void release(QTextEngine& engine);

  // The items of a paragraph after an edit, changed in place: those before the window around it
  // as they were, the window's own, and those after it moved along, the one the window cut
  // starting again at its end. Items the window's ends cut for nothing are joined again.
  static void spliceItems(QScriptItemArray& items, const QScriptItemArray& window, int from, int to,
                          int delta, int length);

  // Characters of a paragraph, from its start, read from the document's storage.
  static QString textOf(const QTextBlock& block, int from, int length);

 private:
  // Words of the memory the toolkit lays a paragraph's analysis out in, as it counts them.
  static std::size_t attributeWords(qsizetype length);
  static std::size_t clusterWords(qsizetype length);
  static std::size_t glyphWords(int glyphs);
  // Where the window analysed again around an edit starts, at `start` or before, and ends, at
  // `end` or after; `edited` is where the edit's characters end.
  static int windowStart(const QString& text, int start);
  static int windowEnd(const QString& text, int edited, int end);
  // Makes room for the attributes of a paragraph of `length` characters after `edit`, moving
  // those after the edit along.
  void makeRoom(Edit edit, int length, int glyphs);
  // Cleared memory with room for a paragraph of `length` characters and some more, and for
  // `glyphs` glyphs; words_ is set to its size.
  std::unique_ptr<void*[]> newMemory(qsizetype length, int glyphs);
  void lendMemory(QTextEngine::LayoutData& data, int glyphs);
  // Whether the engine still uses memory lent from here.
  bool isLentTo(const QTextEngine& engine) const;
  void clear();

  QString text_;
  std::unique_ptr<void*[]> memory_;  // the attributes of the text first
  std::size_t words_ = 0;
  int analysed_ = 0;  // characters whose attributes are held
  QScriptItemArray items_;
  // Items are carried only in a paragraph of one direction and one character format, whose items
  // depend on its scripts alone.
  bool itemsCarried_ = false;
};

}  // namespace tavelin::platform
