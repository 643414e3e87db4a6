#include "ConsoleStrip.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

constexpr int kOriginRole = Qt::UserRole;
constexpr int kVisibleRows = 5;

QString levelText(ConsoleStrip::Level level) {
  switch (level) {
    case ConsoleStrip::Warning:
      return u"警告"_s;
    case ConsoleStrip::Error:
      return u"错误"_s;
    case ConsoleStrip::Info:
      break;
  }
  return u"信息"_s;
}

QString paneName(preview::Source source) {
  switch (source) {
    case preview::Source::Html:
      return u"HTML"_s;
    case preview::Source::Css:
      return u"CSS"_s;
    case preview::Source::Js:
      return u"JS"_s;
    case preview::Source::None:
      break;
  }
  return QString();
}

}  // namespace

ConsoleStrip::ConsoleStrip(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(3);
  setHeaderLabels({u"级别"_s, u"消息"_s, u"位置"_s});
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setFocusPolicy(Qt::NoFocus);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(1, QHeaderView::Stretch);
  header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  setMaximumHeight(header()->sizeHint().height() + kVisibleRows * fontMetrics().height() * 3 / 2);
  hide();
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const auto origin = item->data(0, kOriginRole).value<QPoint>();
    if (origin.x() != int(preview::Source::None) && sourceClicked)
      sourceClicked({preview::Source(origin.x()), origin.y()});
  });
}

void ConsoleStrip::add(Level level, const QString& message, preview::SourceLine origin,
                       const QString& where) {
  QString place = origin.source == preview::Source::None ? where : paneName(origin.source);
  if (origin.line > 0) place += u" 第%1行"_s.arg(origin.line);
  auto* item = new QTreeWidgetItem(this, {levelText(level), message, place.trimmed()});
  item->setToolTip(1, message);
  item->setData(0, kOriginRole, QPoint(int(origin.source), origin.line));
  show();
  scrollToItem(item);
}

void ConsoleStrip::clearMessages() {
  clear();
  hide();
}

}  // namespace tavelin::platform
