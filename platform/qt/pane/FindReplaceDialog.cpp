/*
 * Builds a modeless dialog that stacks a find-and-replace page and a go-to-line page, and runs
 * their commands on the RichTextEdit that paneOf_ gives for a pane. showFor picks the pane and the
 * page, takes the find text from a selection within one line, shows the dialog and places it on
 * first showing. Buttons and Enter call findNext, replaceOne, replaceAll and goToLine. Each builds
 * a TextSearch from the fields as they are at that moment and reports through the status label.
 * pane_ is a QPointer, so once the pane is destroyed each command returns without acting.
 */
#include "FindReplaceDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "RichTextEdit.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

// With auto-default off, no button takes Enter on its own; keyPressEvent decides what Enter does.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

FindReplaceDialog::FindReplaceDialog(QWidget* parent,
                                     std::function<RichTextEdit*(RichTextPane&)> paneOf)
    : QDialog(parent), paneOf_(std::move(paneOf)) {
  setObjectName(u"findReplace"_s);
  setModal(false);
  setSizeGripEnabled(false);

  // Find and replace share a page; the replace row shows on the replace page only.
  auto* findPage = new QWidget(this);
  // fields_ is kept so that showPage can hide the replace row.
  auto* fields = fields_ = new QFormLayout;
  findText_ = new QLineEdit(findPage);
  findText_->setObjectName(u"findText"_s);
  fields->addRow(u"查找内容(&N):"_s, findText_);
  replaceText_ = new QLineEdit(findPage);
  replaceText_->setObjectName(u"replaceText"_s);
  fields->addRow(u"替换为(&P):"_s, replaceText_);
  matchCase_ = new QCheckBox(u"区分大小写(&C)"_s, findPage);
  matchCase_->setObjectName(u"matchCase"_s);
  wholeWord_ = new QCheckBox(u"全字匹配(&W)"_s, findPage);
  wholeWord_->setObjectName(u"wholeWord"_s);
  regularExpression_ = new QCheckBox(u"正则表达式(&E)"_s, findPage);
  regularExpression_->setObjectName(u"regularExpression"_s);
  auto* options = new QHBoxLayout;
  options->addWidget(matchCase_);
  options->addWidget(wholeWord_);
  options->addWidget(regularExpression_);
  options->addStretch();
  findNext_ = button(u"查找下一个(&F)"_s, "findNext", findPage);
  findPrevious_ = button(u"查找上一个(&B)"_s, "findPrevious", findPage);
  replace_ = button(u"替换(&R)"_s, "replace", findPage);
  replaceAll_ = button(u"全部替换(&A)"_s, "replaceAll", findPage);
  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {findNext_, findPrevious_, replace_, replaceAll_}) commands->addWidget(b);
  auto* findLayout = new QVBoxLayout(findPage);
  findLayout->setContentsMargins(0, 0, 0, 0);
  findLayout->addLayout(fields);
  findLayout->addLayout(options);
  findLayout->addLayout(commands);

  // The page is added second, which makes it index 1 of the stack, the index that showPage and
  // keyPressEvent test for.
  auto* linePage = new QWidget(this);
  lineNumber_ = new QLineEdit(linePage);
  lineNumber_->setObjectName(u"lineNumber"_s);
  // The validator bounds the number from below only; goToLine checks the upper bound against the
  // document's current block count.
  lineNumber_->setValidator(new QIntValidator(1, INT_MAX, lineNumber_));
  auto* goTo = button(u"转到(&G)"_s, "goToLine", linePage);
  auto* lineLayout = new QFormLayout(linePage);
  lineLayout->setContentsMargins(0, 0, 0, 0);
  lineLayout->addRow(u"行号(&L):"_s, lineNumber_);
  lineLayout->addRow(QString(), goTo);

  pages_ = new QStackedWidget(this);
  pages_->addWidget(findPage);
  pages_->addWidget(linePage);
  status_ = new QLabel(this);
  status_->setObjectName(u"status"_s);
  status_->setWordWrap(true);
  auto* close = button(u"关闭"_s, "close", this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(bottom);
  // The dialog is as large as its page needs: back to Find's size after Replace.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(findNext_, &QPushButton::clicked, this, [this] { findNext(false); });
  connect(findPrevious_, &QPushButton::clicked, this, [this] { findNext(true); });
  connect(replace_, &QPushButton::clicked, this, &FindReplaceDialog::replaceOne);
  connect(replaceAll_, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
  connect(goTo, &QPushButton::clicked, this, &FindReplaceDialog::goToLine);
  // Closing only hides the dialog, so its fields and options are still set when it is shown again.
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
  // What was said is about the search that was; a new one starts unsaid.
  for (QLineEdit* field : {findText_, replaceText_, lineNumber_})
    connect(field, &QLineEdit::textEdited, this, [this] { say(QString()); });
  for (QCheckBox* box : {matchCase_, wholeWord_, regularExpression_})
    connect(box, &QCheckBox::toggled, this, [this] { say(QString()); });
}

// Index 1 is the line page and 0 the page shared by Find and Replace, as the constructor added
// them.
void FindReplaceDialog::showPage(Page page) {
  const bool lines = page == Page::GoToLine;
  pages_->setCurrentIndex(lines ? 1 : 0);
  // A stack is as large as its largest page; the page not shown is left out of its size.
  for (int i = 0; i < pages_->count(); ++i) {
    const auto policy = i == pages_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    pages_->widget(i)->setSizePolicy(policy, policy);
  }
  fields_->setRowVisible(replaceText_, page == Page::Replace);
  replace_->setVisible(page == Page::Replace);
  replaceAll_->setVisible(page == Page::Replace);
  setWindowTitle(page == Page::Find ? u"查找"_s : page == Page::Replace ? u"替换"_s : u"转到行"_s);
  say(QString());
  if (lines) {
    // Without a pane the range shows as 1 - 1.
    const int count = pane_ ? pane_->document()->blockCount() : 1;
    lineNumber_->setPlaceholderText(u"1 - %1"_s.arg(count));
    lineNumber_->setFocus();
    lineNumber_->selectAll();
  } else {
    findText_->setFocus();
    findText_->selectAll();
  }
  // The page layouts are invalidated and the stack's geometry updated before the dialog's own
  // layout is activated. Without this, the fixed-size constraint would keep the size of the page
  // shown before, and Find would stay as tall as Replace after the replace row is hidden.
  for (int i = 0; i < pages_->count(); ++i)
    if (QLayout* pageLayout = pages_->widget(i)->layout()) pageLayout->invalidate();
  pages_->updateGeometry();
  layout()->activate();
  adjustSize();
}

void FindReplaceDialog::keyPressEvent(QKeyEvent* event) {
  // Enter runs the page's command wherever the focus is in the dialog, an option included: the
  // user hears at once what it found, or what is wrong with the pattern.
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  event->accept();
  // On the line page Enter goes to the line. In the replace field it replaces. A focused button is
  // clicked, and anywhere else, the find field or a checkbox, it finds forward.
  if (pages_->currentIndex() == 1)
    goToLine();
  else if (focusWidget() == replaceText_)
    replaceOne();
  else if (!qobject_cast<QPushButton*>(focusWidget()))
    findNext(false);
  else
    static_cast<QPushButton*>(focusWidget())->click();
}

// Centres the dialog on its owner window and then clamps it into the screen's available area. With
// the area from 0 to 1919 and a width of 400, the left edge may reach 1520. When the dialog is
// 2000 wide, right - width + 1 is -80, and std::max pins it to 0.
void FindReplaceDialog::placeNearWindow() {
  // Over the window it serves, on that window's screen, never partly off it.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (!owner) return;
  const QRect around = owner->frameGeometry();
  const QScreen* screen = owner->screen();
  QRect place(QPoint(), frameGeometry().size());
  place.moveCenter(around.center());
  if (screen) {
    const QRect room = screen->availableGeometry();
    place.moveLeft(std::clamp(place.left(), room.left(),
                              std::max(room.left(), room.right() - place.width() + 1)));
    place.moveTop(std::clamp(place.top(), room.top(),
                             std::max(room.top(), room.bottom() - place.height() + 1)));
  }
  move(place.topLeft());
}

void FindReplaceDialog::showFor(RichTextPane& pane, Page page) {
  // paneOf_ may give null; every command then returns at once.
  pane_ = paneOf_(pane);
  // A selection within one line is what the user most likely looks for.
  const QString selected = pane_ ? pane_->textCursor().selectedText() : QString();
  // selectedText ends lines in U+2029, so a selection spanning lines never becomes the pattern.
  // The go-to-line page leaves the find text alone.
  if (page != Page::GoToLine && !selected.isEmpty() &&
      !selected.contains(QChar::ParagraphSeparator))
    findText_->setText(selected);
  showPage(page);
  // Placed only when it opens, so a dialog the user moved stays where it is while it remains open.
  const bool opening = !isVisible();
  show();
  if (opening) placeNearWindow();
  raise();
  activateWindow();
}

QString FindReplaceDialog::status() const { return status_->text(); }

void FindReplaceDialog::say(const QString& message) { status_->setText(message); }

// Built from the fields on each command, so a change of text or option applies to the next
// command.
TextSearch FindReplaceDialog::search() const {
  return TextSearch(findText_->text(),
                    SearchOptions{matchCase_->isChecked(), wholeWord_->isChecked(),
                                  regularExpression_->isChecked()});
}

// Searches from the selection's end going forward and from its start going back, so the match now
// selected is not found again. It returns whether anything was found.
bool FindReplaceDialog::findNext(bool backward) {
  if (!pane_) return false;
  const TextSearch searching = search();
  if (!searching.problem().isEmpty()) {
    say(searching.problem());
    return false;
  }
  const QTextCursor caret = pane_->textCursor();
  const int from = backward ? caret.selectionStart() : caret.selectionEnd();
  const QTextCursor found = searching.find(*pane_->document(), from, backward, true);
  if (found.isNull()) {
    say(u"找不到“%1”。"_s.arg(findText_->text()));
    return false;
  }
  // A forward match that starts before the caret, or a backward one that starts at or after it,
  // means the search went round the end. With the caret at 50, a forward match at 10 has wrapped.
  const bool wrapped = backward ? found.selectionStart() >= from : found.selectionStart() < from;
  say(!wrapped   ? QString()
      : backward ? u"已到开头，从末尾继续查找。"_s
                 : u"已到末尾，从开头继续查找。"_s);
  pane_->setTextCursor(found);
  pane_->ensureCursorVisible();
  return true;
}

// insertText replaces the selected match and leaves the caret after the new text, so the findNext
// that follows goes on from there.
void FindReplaceDialog::replaceOne() {
  if (!pane_) return;
  const TextSearch searching = search();
  if (!searching.problem().isEmpty()) {
    say(searching.problem());
    return;
  }
  QTextCursor caret = pane_->textCursor();
  // The match found last is replaced; anything else selected is only searched from.
  if (searching.isMatch(caret)) {
    caret.insertText(searching.replacementFor(caret, replaceText_->text()));
    pane_->setTextCursor(caret);
  }
  findNext(false);
}

void FindReplaceDialog::replaceAll() {
  if (!pane_) return;
  const TextSearch searching = search();
  if (!searching.problem().isEmpty()) {
    say(searching.problem());
    return;
  }
  // A count of 0 is reported as nothing found, and any other count as that number of replacements.
  const int replaced = searching.replaceAll(*pane_->document(), replaceText_->text());
  say(replaced == 0 ? u"找不到“%1”。"_s.arg(findText_->text()) : u"已替换 %1 处。"_s.arg(replaced));
}

// toInt fails on an empty field. The number must lie between 1 and the current block count. Block
// numbers start at 0, hence line - 1. Focus goes back to the pane once the dialog hides.
void FindReplaceDialog::goToLine() {
  if (!pane_) return;
  const int count = pane_->document()->blockCount();
  bool number = false;
  const int line = lineNumber_->text().toInt(&number);
  if (!number || line < 1 || line > count) {
    say(u"请输入 1 到 %1 之间的行号。"_s.arg(count));
    return;
  }
  QTextCursor cursor(pane_->document()->findBlockByNumber(line - 1));
  pane_->setTextCursor(cursor);
  pane_->ensureCursorVisible();
  hide();
  pane_->setFocus();
}

}  // namespace tavelin::platform
