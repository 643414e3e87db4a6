#include "CarriedAnalysis.h"

#include <QtGui/private/qtextdocument_p.h>

#include <QTextLayout>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavelin::platform {
namespace {

// Room is made for this many characters more than a paragraph holds, so that the keys after an
// edit that grew it move nothing to a larger place.
qsizetype roomFor(qsizetype length) { return length + length / 16 + 4096; }

bool oneCharFormat(const QTextBlock& block) {
  int format = -1;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const int index = it.fragment().charFormatIndex();
    if (format >= 0 && index != format) return false;
    format = index;
  }
  return true;
}

// The window's ends cut items that need no cut: joined again, so that a run of keys leaves no trail
// of small items behind, as long as the toolkit's longest item is not exceeded. `end` is where the
// last of them ends.
QScriptItemArray joined(const QScriptItemArray& items, int end) {
  QScriptItemArray result;
  result.reserve(items.size());
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QScriptItem& item = items.at(i);
    const int itemEnd = i + 1 < items.size() ? items.at(i + 1).position : end;
    if (!result.isEmpty() && item.analysis.flags == QScriptAnalysis::None &&
        result.back().analysis == item.analysis &&
        itemEnd - result.back().position <= CarriedAnalysis::kLongestItem)
      continue;
    result.append(QScriptItem(item.position, item.analysis));
  }
  return result;
}

// Whether a character has a script of its own, which the characters common to all scripts after
// it (spaces, digits, punctuation) take on: the toolkit gives them that of the nearest such
// character before them, or after them when there is none before. Combining marks take their base
// character's.
bool hasOwnScript(const QString& text, int at) {
  char32_t c = text.at(at).unicode();
  if (QChar::isLowSurrogate(c) && at > 0 && text.at(at - 1).isHighSurrogate()) return false;
  if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
    c = QChar::surrogateToUcs4(char16_t(c), text.at(at + 1).unicode());
  const QChar::Category category = QChar::category(c);
  return QChar::script(c) > QChar::Script_Common && category != QChar::Mark_NonSpacing &&
         category != QChar::Mark_SpacingCombining && category != QChar::Mark_Enclosing;
}

// How far a window is widened to reach such a character, at most: beyond that, characters common
// to all scripts may be given another script than the toolkit would give them, which changes
// little more than the font their glyphs are taken from.
constexpr int kScriptReach = 4096;

}  // namespace

// A window that starts at a character with a script of its own (or at the paragraph's start)
// gives each of its characters the script the whole paragraph would.
int CarriedAnalysis::windowStart(const QString& text, int start) {
  const int stop = qMax(0, start - kScriptReach);
  for (int at = start; at > stop; --at)
    if (hasOwnScript(text, at)) return at;
  return stop == 0 ? 0 : start;
}

// A window whose characters after the edit include one with a script of its own (or that reaches
// the paragraph's end) leaves the characters after it the scripts they had.
int CarriedAnalysis::windowEnd(const QString& text, int edited, int end) {
  const int length = int(text.size());
  const int stop = qMin(length, edited + kScriptReach);
  for (int at = edited; at < stop; ++at)
    if (hasOwnScript(text, at)) return qMax(end, at + 1);
  return stop == length ? length : end;
}

std::size_t CarriedAnalysis::attributeWords(qsizetype length) {
  return sizeof(QCharAttributes) * std::size_t(length) / sizeof(void*) + 1;
}

std::size_t CarriedAnalysis::clusterWords(qsizetype length) {
  return sizeof(unsigned short) * std::size_t(length) / sizeof(void*) + 1;
}

std::size_t CarriedAnalysis::glyphWords(int glyphs) {
  return std::size_t(glyphs) * QGlyphLayout::SpaceNeeded / sizeof(void*) + 2;
}

bool CarriedAnalysis::isLentTo(const QTextEngine& engine) const {
  return memory_ && engine.layoutData && engine.layoutData->memory_on_stack &&
         engine.layoutData->memory == memory_.get();
}

void CarriedAnalysis::release(QTextEngine& engine) {
  if (isLentTo(engine)) engine.invalidate();
  clear();
}

void CarriedAnalysis::clear() {
  text_ = QString();
  memory_.reset();
  words_ = 0;
  analysed_ = 0;
  items_ = QScriptItemArray();
  itemsCarried_ = false;
}

bool CarriedAnalysis::lend(QTextEngine& engine, const QTextBlock& block, Edit edit, int glyphs) {
  // What was lent is about to change under it.
  if (isLentTo(engine)) engine.invalidate();
  const int length = block.length() - 1;
  if (!memory_ || edit.at < 0 || edit.at + edit.removed > analysed_ ||
      analysed_ - edit.removed + edit.added != length || text_.size() != analysed_ ||
      (engine.layoutData && !engine.layoutData->items.isEmpty()))
    return false;

  // The text, changed where the edit changed it. The engine that shared it let it go with the
  // edit, so it changes in place.
  text_.replace(edit.at, edit.removed, textOf(block, edit.at, edit.added));
  if (text_.size() != length) {
    clear();  // the edit was not the one described
    return false;
  }
  const int from = windowStart(text_, qMax(0, edit.at - kContext));
  const int to =
      windowEnd(text_, edit.at + edit.added, qMin(length, edit.at + edit.added + kContext));
  const QString window = textOf(block, from, to - from);
  if (QStringView(text_).sliced(from, to - from) != window) {
    clear();
    return false;
  }
  constexpr QTextOption::Flags kMarksAdded =
      QTextOption::ShowDocumentTerminator | QTextOption::ShowLineAndParagraphSeparators;
  if (!engine.layoutData && !(engine.option.flags() & kMarksAdded)) {
    engine.layoutData = new QTextEngine::LayoutData();
    engine.layoutData->string = text_;
  }
  engine.validate();  // copies the text only when it could not be shared
  QTextEngine::LayoutData& data = *engine.layoutData;
  QTextLayout around(window);
  around.setTextOption(engine.option);
  const QCharAttributes* found = around.engine()->attributes();
  if (data.string.size() != length || !found) {
    clear();
    return false;
  }

  makeRoom(edit, length, glyphs);
  auto* attributes = reinterpret_cast<QCharAttributes*>(memory_.get());
  const int copyFrom = from == 0 ? 0 : from + kBreakReach;
  const int copyTo = to == length ? length : to - kBreakReach;
  std::copy(found + (copyFrom - from), found + (copyTo - from), attributes + copyFrom);
  analysed_ = length;

  const QTextEngine::LayoutData& windowData = *around.engine()->layoutData;
  if (itemsCarried_ && !items_.isEmpty() && !windowData.hasBidi && oneCharFormat(block)) {
    spliceItems(items_, windowData.items, from, to, edit.added - edit.removed, length);
    data.items = items_;
  }
  engine.itemize();  // nothing left to do when the items were carried
  items_ = data.items;
  itemsCarried_ = !data.hasBidi && oneCharFormat(block);

  if (data.memory)  // room the engine made itself, before it was asked
    std::copy(attributes, attributes + length, reinterpret_cast<QCharAttributes*>(data.memory));
  else
    lendMemory(data, glyphs);
  data.haveCharAttributes = true;
  return true;
}

void CarriedAnalysis::learn(QTextEngine& engine, const QTextBlock& block, int glyphs) {
  release(engine);
  const QCharAttributes* all = engine.attributes();
  if (!all) return;
  QTextEngine::LayoutData& data = *engine.layoutData;
  const qsizetype length = data.string.size();
  memory_ = newMemory(length, glyphs);
  std::copy(all, all + length, reinterpret_cast<QCharAttributes*>(memory_.get()));
  // A copy with room to grow: the first key would otherwise copy it to a larger place.
  text_ = data.string;
  text_.reserve(roomFor(length));
  analysed_ = int(length);
  items_ = data.items;
  itemsCarried_ = !data.hasBidi && oneCharFormat(block);
  // The engine takes these copies in place of its own, which would otherwise double what a line
  // of megabytes holds until its first edit; not once it has shaped anything into its memory.
  data.string = text_;
  if (data.used == 0 && !data.memory_on_stack && data.memory) {
    std::free(data.memory);  // the engine's own, from realloc
    data.memory = nullptr;
    lendMemory(data, glyphs);
  }
}

void CarriedAnalysis::makeRoom(Edit edit, int length, int glyphs) {
  auto* kept = reinterpret_cast<QCharAttributes*>(memory_.get());
  const int after = analysed_ - edit.at - edit.removed;
  if (attributeWords(length) + clusterWords(length) + glyphWords(glyphs) <= words_) {
    std::memmove(kept + edit.at + edit.added, kept + edit.at + edit.removed, std::size_t(after));
    return;
  }
  std::unique_ptr<void*[]> memory = newMemory(length, glyphs);
  auto* moved = reinterpret_cast<QCharAttributes*>(memory.get());
  std::copy(kept, kept + edit.at, moved);
  std::copy(kept + edit.at + edit.removed, kept + analysed_, moved + edit.at + edit.added);
  memory_ = std::move(memory);
}

std::unique_ptr<void* []> CarriedAnalysis::newMemory(qsizetype length, int glyphs) {
  const qsizetype room = roomFor(length);
  words_ = attributeWords(room) + clusterWords(room) + glyphWords(glyphs);
  std::unique_ptr<void*[]> memory(new void*[words_]);
  std::memset(memory.get(), 0, words_ * sizeof(void*));
  return memory;
}

void CarriedAnalysis::lendMemory(QTextEngine::LayoutData& data, int glyphs) {
  const qsizetype length = data.string.size();
  void** const memory = memory_.get();
  void** const clusters = memory + attributeWords(length);
  void** const glyphRoom = clusters + clusterWords(length);
  data.memory = memory;
  // The engine's name for memory it does not own: it never frees it, and once it needs room for
  // more glyphs it copies it all to memory of its own.
  data.memory_on_stack = true;
  data.allocated = int(attributeWords(length) + clusterWords(length) + glyphWords(glyphs));
  data.available_glyphs = glyphs;
  data.logClustersPtr = reinterpret_cast<unsigned short*>(clusters);
  data.glyphLayout = QGlyphLayout(reinterpret_cast<char*>(glyphRoom), glyphs);
  data.glyphLayout.clear();
}

void CarriedAnalysis::spliceItems(QScriptItemArray& items, const QScriptItemArray& window, int from,
                                  int to, int delta, int length) {
  const auto startingFrom = [&items](qsizetype first, int position) {
    return std::partition_point(
               items.cbegin() + first, items.cend(),
               [position](const QScriptItem& item) { return item.position < position; }) -
           items.cbegin();
  };
  const qsizetype first = startingFrom(0, from);  // the first item the window replaces
  const int oldTo = to - delta;
  const qsizetype last = to >= length ? items.size() : startingFrom(first, oldTo);
  // The items that take the place of [first, last), with the one before and the one after, which
  // may join them.
  const qsizetype before = first > 0 ? first - 1 : first;
  QScriptItemArray middle;
  middle.reserve(window.size() + 3);
  if (before < first)
    middle.append(QScriptItem(items.at(before).position, items.at(before).analysis));
  for (const QScriptItem& item : window)
    middle.append(QScriptItem(item.position + from, item.analysis));
  if (to < length && last > 0 && (last == items.size() || items.at(last).position > oldTo))
    middle.append(QScriptItem(to, items.at(last - 1).analysis));
  qsizetype after = last;
  if (after < items.size()) {
    middle.append(QScriptItem(items.at(after).position + delta, items.at(after).analysis));
    ++after;
  }
  const int middleEnd = after < items.size() ? items.at(after).position + delta : length;
  middle = joined(middle, middleEnd);

  // The items after the window move along, in place.
  for (auto it = items.begin() + after; it != items.end(); ++it) it->position += delta;
  const qsizetype replaced = after - before;
  if (middle.size() > replaced)
    items.insert(after, middle.size() - replaced, QScriptItem(0, QScriptAnalysis()));
  else
    items.remove(before + middle.size(), replaced - middle.size());
  std::copy(middle.cbegin(), middle.cend(), items.begin() + before);
}

QString CarriedAnalysis::textOf(const QTextBlock& block, int from, int length) {
  const QTextDocumentPrivate& storage = *QTextDocumentPrivate::get(block);
  const QChar* chars = storage.buffer().constData();
  const int start = block.position() + from;
  const int end = start + length;
  QString text;
  text.reserve(length);
  for (auto fragment = storage.find(start); !fragment.atEnd() && fragment.position() < end;
       ++fragment) {
    const int first = qMax(start, fragment.position());
    const int last = qMin(end, fragment.position() + int(fragment.size()));
    text.append(chars + fragment.value()->stringPosition + (first - fragment.position()),
                last - first);
  }
  return text;
}

}  // namespace tavelin::platform
