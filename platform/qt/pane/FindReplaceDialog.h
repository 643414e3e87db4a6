#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "FindReplace.h"
#include "TextSearch.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tavelin::platform {

class RichTextEdit;

// Find, replace and go to line, on the pane it was shown for. Not modal: the user goes on
// typing in the pane with the dialog open, and finds again from wherever the caret is.
class FindReplaceDialog : public QDialog, public FindReplace {
  Q_OBJECT

 public:
  // `paneOf` names the widget behind a pane of the window.
  FindReplaceDialog(QWidget* parent, std::function<RichTextEdit*(RichTextPane&)> paneOf);

  void showFor(RichTextPane& pane, Page page) override;

  // The dialog's commands, as its buttons run them.
  bool findNext(bool backward);
  void replaceOne();
  void replaceAll();
  void goToLine();
  QString status() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void placeNearWindow();
  TextSearch search() const;
  void say(const QString& message);
  void showPage(Page page);

  std::function<RichTextEdit*(RichTextPane&)> paneOf_;
  QPointer<RichTextEdit> pane_;
  QStackedWidget* pages_;
  QLineEdit* findText_;
  QLineEdit* replaceText_;
  QFormLayout* fields_;
  QCheckBox* matchCase_;
  QCheckBox* wholeWord_;
  QCheckBox* regularExpression_;
  QPushButton* findNext_;
  QPushButton* findPrevious_;
  QPushButton* replace_;
  QPushButton* replaceAll_;
  QLineEdit* lineNumber_;
  QLabel* status_;
};

}  // namespace tavelin::platform
