#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavelin::platform {

// The page's own dialogs (alert, confirm, prompt, the question before it is left), shown as a
// bar inside the preview rather than as windows of the program: a page that raises them in a
// loop holds up itself alone, while the editor's menus, Save and Exit go on working. From the
// page's second dialog on, the bar offers to stop the page.
class PageDialogBar : public QFrame {
  Q_OBJECT
 public:
  enum Kind { Alert, Confirm, Prompt };
  struct Reply {
    bool accepted = false;
    QString text;  // what the user typed into a prompt
  };

  explicit PageDialogBar(QWidget* parent);
  ~PageDialogBar() override;

  // Shows the dialog and waits for its answer. The page that raised it waits, as a page waits on
  // a dialog; the program's events go on meanwhile. A dialog raised while one is open is shown
  // in its place and answered first.
  Reply ask(Kind kind, const QString& message, const QString& value = QString());
  // Another page: the dialogs still open are answered as cancelled, and the new page's own
  // dialogs show again.
  void newPage();
  // Whether the page is held by its dialogs: waiting on one.
  bool holdsPage() const { return !open_.empty(); }
  // Ends the page: answering its dialogs at once would leave a page that raises them in a loop
  // running flat out, flooding the program with them.
  std::function<void()> stopPage;

 private:
  struct Pending;
  void showLatest();
  void answerLatest(bool accepted);
  void answerAll();

  std::vector<Pending*> open_;
  int raisedByPage_ = 0;
  bool stopped_ = false;
  QLabel* message_;
  QLineEdit* input_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* stop_;
};

}  // namespace tavelin::platform
