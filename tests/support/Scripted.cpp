/*
 * Answers the editor's dialogs and questions from queues the test fills beforehand, one queued
 * answer per request, in the order asked. Each method first records what was shown, then takes the
 * front answer. An empty queue adds a GoogleTest failure and returns what a cancel returns (false,
 * nullptr or No), so the editor carries on and the test reports the fault. A queued std::nullopt
 * stands for the user cancelling.
 */
#include "Scripted.h"

#include <gtest/gtest.h>

namespace tavelin::testing {

bool ScriptedDialog::showFile(const QString& kind) {
  record(kind);
  // FileName is cleared so that a path left from an earlier answer is not read as this answer.
  if (files_.empty()) {
    ADD_FAILURE() << "an unscripted " << kind.toStdString() << " dialog was shown";
    FileName.clear();
    return false;
  }
  const auto answer = files_.front();
  files_.pop_front();
  // A cancel leaves FileName empty and returns false; a scripted path returns true.
  FileName = answer.value_or(QString());
  return answer.has_value();
}

bool ScriptedDialog::ShowFont() {
  record(QStringLiteral("font"));
  if (fonts_.empty()) {
    ADD_FAILURE() << "an unscripted font dialog was shown";
    return false;
  }
  const auto answer = fonts_.front();
  fonts_.pop_front();
  // On a cancel the Font fields keep their starting values.
  if (!answer) return false;
  FontName = answer->name;
  FontSize = answer->size;
  FontBold = answer->bold;
  FontItalic = answer->italic;
  FontUnderline = answer->underline;
  FontStrikethru = answer->strikethru;
  return true;
}

bool ScriptedDialog::ShowColor() {
  record(QStringLiteral("color"));
  if (colors_.empty()) {
    ADD_FAILURE() << "an unscripted colour dialog was shown";
    return false;
  }
  const auto answer = colors_.front();
  colors_.pop_front();
  if (!answer) return false;
  Color = *answer;
  return true;
}

platform::PrinterDevice* ScriptedDialog::ShowPrinter() {
  record(QStringLiteral("printer"));
  if (printers_.empty()) {
    ADD_FAILURE() << "an unscripted printer dialog was shown";
    return nullptr;
  }
  const auto answer = printers_.front();
  printers_.pop_front();
  if (!answer) return nullptr;
  // Each answer builds a new PDF printer that writes to the scripted path. The returned device
  // stays valid until the next ShowPrinter or until this object is destroyed.
  printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setOutputFileName(*answer);
  device_ = std::make_unique<platform::PrinterDevice>(*printer_);
  return device_.get();
}

platform::MessageBox::Answer ScriptedMessageBox::askCaution(const QString& text,
                                                            const QString& title) {
  // byDefault records the button each kind of box starts on: No for a caution, Yes for a yes/no
  // question. The answer returned still comes only from the script.
  questions.push_back({text, title, No});
  return next(text);
}

platform::MessageBox::Answer ScriptedMessageBox::askYesNo(const QString& text,
                                                          const QString& title) {
  questions.push_back({text, title, Yes});
  return next(text);
}

platform::MessageBox::Answer ScriptedMessageBox::next(const QString& text) {
  if (answers_.empty()) {
    ADD_FAILURE() << "an unscripted question was asked: " << text.toStdString();
    return No;
  }
  const Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

}  // namespace tavelin::testing
