/*
 * Builds HTML pages that come out the same on every run, and the shared setup that puts widgets
 * into a settled, painted state before timing. A fixed-seed generator picks one of four line
 * shapes per row, filled with sentences of English and Chinese words. makeHtmlPage adds lines
 * until the page reaches the requested UTF-8 size. keptPage writes each size and shape to a
 * temporary directory once and returns the same path afterwards. The widget helpers all end by
 * running the event loop, so that queued work is done before a measurement starts.
 */
#include "PaneBenchSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>
#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <string_view>

#include "QtWindow.h"
#include "RichTextEdit.h"
#include "UnwrappedDocumentLayout.h"
#include "frmMDescription.h"

using namespace Qt::StringLiterals;

namespace tavelin::bench {
namespace {

// A small fixed generator: the page must be the same from run to run.
class Lcg {
 public:
  // The state wraps modulo 2^64, and the shift by 33 keeps its top 31 bits, so next() never
  // exceeds 2^31 − 1.
  std::uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return std::uint32_t(state_ >> 33);
  }
  // The result is reduced modulo n, so below(4) gives 0 to 3; n must be at least 1.
  int below(int n) { return int(next() % std::uint32_t(n)); }

 private:
  std::uint64_t state_ = 0x5EEDu;
};

const std::array kWords = {u"section"_s, u"content"_s, u"navigation"_s, u"header"_s,
                           u"footer"_s,  u"article"_s, u"summary"_s,    u"details"_s,
                           u"item"_s,    u"link"_s,    u"button"_s,     u"value"_s};
const std::array kChinese = {u"网页设计"_s, u"代码编辑"_s, u"首页"_s,     u"新闻中心"_s,
                             u"联系我们"_s, u"产品介绍"_s, u"关于我们"_s, u"在线留言"_s};

QString sentence(Lcg& random, int chars) {
  QString out;
  // Words are added until the length reaches chars, so the sentence can run past it by up to one
  // word; chars of 0 gives an empty string.
  while (out.size() < chars) {
    if (!out.isEmpty()) out += u' ';
    // below(4) == 0 makes about one word in four Chinese.
    out += random.below(4) == 0 ? kChinese[size_t(random.below(int(kChinese.size())))]
                                : kWords[size_t(random.below(int(kWords.size())))];
  }
  return out;
}

QString line(Lcg& random, int n) {
  // Indents are 2, 4, 6, 8 or 10 spaces.
  const QString indent(2 * (1 + random.below(5)), u' ');
  const QString cls = kWords[size_t(random.below(int(kWords.size())))];
  switch (random.below(4)) {
    case 0:
      return indent +
             u"<div class=\"%1-%2\" id=\"block%3\">"_s.arg(cls).arg(random.below(100)).arg(n) +
             sentence(random, 20 + random.below(50)) + u"</div>"_s;
    case 1:
      return indent + u"<a href=\"/%1/page%2.html\" title=\""_s.arg(cls).arg(n) +
             sentence(random, 10 + random.below(30)) + u"\">"_s +
             sentence(random, 10 + random.below(20)) + u"</a>"_s;
    case 2:
      return indent +
             u"<p style=\"margin: %1px; color: #%2;\">"_s.arg(random.below(20))
                 .arg(random.below(0xFFFFFF), 6, 16, QChar(u'0')) +
             sentence(random, 30 + random.below(50)) + u"</p>"_s;
    default:
      return indent + u"<li><span class=\"%1\">"_s.arg(cls) +
             sentence(random, 30 + random.below(60)) + u"</span></li>"_s;
  }
}

}  // namespace

QString makeHtmlPage(qsizetype bytes) {
  Lcg random;
  QString page =
      u"<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n"
      "  <title>示例页面</title>\n</head>\n<body>\n"_s;
  // Bytes are counted in UTF-8, because each Chinese character takes three bytes there but one
  // QString unit; the last line and the closing tags push the page slightly past the target.
  qsizetype utf8 = page.toUtf8().size();
  for (int n = 0; utf8 < bytes; ++n) {
    const QString next = line(random, n) + u'\n';
    utf8 += next.toUtf8().size();
    page += next;
  }
  page += u"</body>\n</html>\n"_s;
  return page;
}

QFont paneFont() { return platform::paneFontOf(editor::frmMDescription().paneFont); }

std::unique_ptr<platform::RichTextEdit> programPane() {
  auto pane = std::make_unique<platform::RichTextEdit>();
  pane->setPaneFont(paneFont());
  // Only the row named RichTextBox1 sets the syntax; if no row matches, the pane gets none.
  for (const platform::ControlRow& row : editor::frmMDescription().controls)
    if (std::string_view(row.name) == "RichTextBox1") pane->setSyntax(row.syntax);
  pane->switchWordWrapOff();
  showAsPane(*pane);
  return pane;
}

void showAsPane(QWidget& widget) {
  widget.resize(kPaneWidth, kPaneHeight);
  widget.show();
  // Settling before the repaint lets the pending resize and show events be handled first.
  settle();
  widget.repaint();
}

void typeKey(QWidget& target, QWidget& viewport, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&target, &release);
  // Work that the key posted runs before the paint, so a caller's timing covers it.
  QApplication::processEvents();
  viewport.repaint();
}

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void settle() {
  // Handling events can post new ones, so five rounds are run; this is a fixed count, not a wait
  // until the queue is empty.
  for (int i = 0; i < 5; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

}  // namespace tavelin::bench

namespace tavelin::bench {

namespace {

// The page of `bytes` on disk, made on first use and kept for the whole run; `oneLine` joins its
// lines with spaces, as minified pages are.
const QString& keptPage(qsizetype bytes, bool oneLine) {
  static QTemporaryDir dir;
  static std::map<std::pair<qsizetype, bool>, QString> files;
  auto it = files.find({bytes, oneLine});
  if (it != files.end()) return it->second;
  QString text = makeHtmlPage(bytes);
  // Swapping newline for space keeps the size in bytes unchanged.
  if (oneLine) text.replace(u'\n', u' ');
  const QString file = dir.filePath((oneLine ? u"minified%1.html"_s : u"page%1.html"_s).arg(bytes));
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
    qFatal("cannot write the benchmark page");
  // References into a std::map stay valid when later entries are added, so the returned path stays
  // valid for the whole run.
  return files.emplace(std::pair{bytes, oneLine}, file).first->second;
}

}  // namespace

const QString& pageFile(qsizetype bytes) { return keptPage(bytes, false); }

const QString& oneLinePageFile(qsizetype bytes) { return keptPage(bytes, true); }

void finishLayout(QTextDocument& document) {
  // qobject_cast gives null when the document uses any other layout, which sends control to the
  // toolkit branch.
  if (auto* unwrapped = qobject_cast<platform::UnwrappedDocumentLayout*>(document.documentLayout()))
    unwrapped->finishLayout();
  else
    (void)document.documentLayout()->documentSize();  // the toolkit's layout finishes on asking
  settle();
}

}  // namespace tavelin::bench
