#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace tavelin::testing {

// Answers the next modal dialog of the real Qt services as a person would: `answer` runs once the
// dialog is up, inside its own event loop, and must close it. A dialog it leaves open is rejected,
// so a wrong answer fails the test instead of hanging it.
template <class Dialog>
void whenModalShows(std::function<void(Dialog&)> answer) {
  QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<Dialog*>(modal);
    if (!dialog) {
      ADD_FAILURE() << "no modal " << Dialog::staticMetaObject.className() << " is shown"
                    << (modal ? " but a " : "") << (modal ? modal->metaObject()->className() : "");
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
      return;
    }
    answer(*dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the answer left the dialog open";
      dialog->reject();
    }
  });
}

}  // namespace tavelin::testing
