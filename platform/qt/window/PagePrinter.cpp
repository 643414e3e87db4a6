#include "PagePrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

#include "PlatformFailure.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

// Two centimetres all round, in the screen's 96 dots per inch; the layout scales frame margins to
// the printer's resolution itself.
constexpr qreal kMargin = 2.0 / 2.54 * 96.0;

void failed(const QPrinter& printer, const QString& reason) {
  throw PlatformFailure(u"打印"_s, printer.outputFileName(), reason);
}

}  // namespace

void printPages(const QTextDocument& source, QPrinter& printer) {
  // A copy laid out for the printer, so the pane's own layout and view stay as they are.
  const std::unique_ptr<QTextDocument> document(source.clone());
  QPainter painter;
  if (!painter.begin(&printer)) failed(printer, u"打印机无法开始打印"_s);
  document->documentLayout()->setPaintDevice(&printer);
  QTextFrameFormat frame = document->rootFrame()->frameFormat();
  frame.setLeftMargin(kMargin);
  frame.setRightMargin(kMargin);
  frame.setTopMargin(kMargin);
  frame.setBottomMargin(kMargin);
  document->rootFrame()->setFrameFormat(frame);
  const QSizeF page(printer.width(), printer.height());
  document->setPageSize(page);

  const int pages = document->pageCount();
  const bool lastFirst = printer.pageOrder() == QPrinter::LastPageFirst;
  // A printer that makes copies itself is sent each page once.
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  const bool collate = printer.collateCopies();
  const int documentCopies = collate ? copies : 1;
  const int pageCopies = collate ? 1 : copies;
  bool first = true;
  for (int d = 0; d < documentCopies; ++d) {
    for (int i = 0; i < pages; ++i) {
      const int index = lastFirst ? pages - 1 - i : i;
      for (int c = 0; c < pageCopies; ++c) {
        if (!first && !printer.newPage()) failed(printer, u"打印机不接受新的一页"_s);
        first = false;
        const QRectF area(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -area.top());
        painter.setClipRect(area);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = area;
        document->documentLayout()->draw(&painter, context);
        painter.restore();
      }
    }
  }
  if (!painter.end()) failed(printer, u"打印机没有完成打印"_s);
}

}  // namespace tavelin::platform
