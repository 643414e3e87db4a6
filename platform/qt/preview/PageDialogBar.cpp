/*
 * Shows a page's alert, confirm and prompt requests in a bar and holds each caller in a nested
 * event loop until it is answered. Each ask keeps its Pending on its own stack and pushes its
 * address onto open_. The bar shows the newest entry, and the buttons answer that entry and exit
 * its loop. answerAll ends every wait with a cancelled reply. Once stopped_ is set, later asks
 * return cancelled at once until newPage, which also resets the page's dialog count.
 */
#include "PageDialogBar.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tavelin::platform {

struct PageDialogBar::Pending {
  Pending(Kind kind, QString message, QString value)
      : kind(kind), message(std::move(message)), value(std::move(value)) {}
  Kind kind;
  QString message;
  QString value;
  // Stays default-constructed (not accepted, empty text) when answerAll ends the wait.
  Reply reply;
  QEventLoop loop;
};

namespace {

// A message of any length fits the bar; the whole of it is in the tooltip and can be selected.
constexpr int kMessageLines = 4;

}  // namespace

PageDialogBar::PageDialogBar(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  QPalette shade = palette();
  shade.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
  shade.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
  setPalette(shade);

  message_ = new QLabel(this);
  message_->setObjectName(u"message"_s);
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Caps the label at four lines of the current font, so a long message cannot make the bar
  // taller.
  message_->setMaximumHeight(message_->fontMetrics().lineSpacing() * kMessageLines);
  input_ = new QLineEdit(this);
  input_->setObjectName(u"input"_s);
  ok_ = new QPushButton(u"确定"_s, this);
  ok_->setObjectName(u"ok"_s);
  cancel_ = new QPushButton(u"取消"_s, this);
  cancel_->setObjectName(u"cancel"_s);
  stop_ = new QPushButton(u"停止此页面"_s, this);
  stop_->setObjectName(u"stop"_s);
  stop_->setToolTip(u"结束这个页面，不再显示它的对话框；再按“运行结果”会重新显示页面"_s);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 4, 6, 4);
  row->addWidget(message_, 1);
  row->addWidget(input_, 1);
  row->addWidget(ok_);
  row->addWidget(cancel_);
  row->addWidget(stop_);

  connect(ok_, &QPushButton::clicked, this, [this] { answerLatest(true); });
  connect(cancel_, &QPushButton::clicked, this, [this] { answerLatest(false); });
  connect(input_, &QLineEdit::returnPressed, this, [this] { answerLatest(true); });
  connect(stop_, &QPushButton::clicked, this, [this] {
    // Set before answering, so any dialog the page raises afterwards returns cancelled without
    // being shown.
    stopped_ = true;
    answerAll();
    if (stopPage) stopPage();
  });
  hide();
}

PageDialogBar::~PageDialogBar() {
  // Waits still running end; each finds the bar gone and answers as cancelled.
  answerAll();
}

PageDialogBar::Reply PageDialogBar::ask(Kind kind, const QString& message, const QString& value) {
  if (stopped_) return {};
  ++raisedByPage_;
  Pending pending(kind, message, value);
  open_.push_back(&pending);
  showLatest();
  // ~PageDialogBar answers every wait, so exec can return after the bar is gone; the guard keeps
  // ask from touching open_ or widgets then.
  const QPointer<PageDialogBar> alive(this);
  pending.loop.exec();
  if (!alive) return {};
  std::erase(open_, &pending);
  showLatest();
  return pending.reply;
}

void PageDialogBar::newPage() {
  answerAll();
  raisedByPage_ = 0;
  stopped_ = false;
}

void PageDialogBar::showLatest() {
  if (open_.empty()) {
    hide();
    return;
  }
  const Pending& latest = *open_.back();
  message_->setText(latest.message);
  message_->setToolTip(latest.message);
  input_->setVisible(latest.kind == Prompt);
  input_->setText(latest.value);
  cancel_->setVisible(latest.kind != Alert);
  // Counted per page: the first ask makes raisedByPage_ 1 and hides Stop, and the second makes it
  // 2 and shows it.
  stop_->setVisible(raisedByPage_ > 1);
  show();
}

void PageDialogBar::answerLatest(bool accepted) {
  if (open_.empty()) return;
  Pending& latest = *open_.back();
  // Text is kept only for an accepted prompt; Cancel, or a confirm, gives empty text.
  latest.reply = {accepted, latest.kind == Prompt && accepted ? input_->text() : QString()};
  // Only marks the loop to end; the waiting ask resumes when control gets back to its exec.
  latest.loop.exit();
}

void PageDialogBar::answerAll() {
  for (Pending* pending : open_) {
    pending->reply = {};
    pending->loop.exit();
  }
}

}  // namespace tavelin::platform
