#pragma once

#include <QDateTime>
#include <QPrinter>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "CommonDialog.h"
#include "PrinterDevice.h"
#include "Services.h"

namespace tavelin::testing {

// The dialog component as a person at the keyboard would answer it: each Show takes the next
// scripted answer. An unscripted dialog is a test fault and fails loudly.
class ScriptedDialog : public platform::CommonDialog {
 public:
  struct FontChoice {
    QString name;
    float size;
    bool bold, italic, underline, strikethru;
  };
  // One record per dialog shown, taken before the answer is applied; font is therefore the font
  // the caller set, not the one chosen.
  struct Shown {
    QString kind;  // "open", "save", "font", "color", "printer"
    QString title;
    QString filter;
    int flags;
    FontChoice font;  // the font the dialog starts at
  };

  // An answer pushes a value and a cancel pushes std::nullopt onto the same queue, so a cancel
  // uses up its turn like any answer.
  void answerFile(const QString& path) { files_.push_back(path); }
  void cancelFile() { files_.push_back(std::nullopt); }
  void answerFont(const FontChoice& font) { fonts_.push_back(font); }
  void cancelFont() { fonts_.push_back(std::nullopt); }
  // The value is copied into Color unchanged when the colour dialog is answered.
  void answerColor(std::uint32_t bgr) { colors_.push_back(bgr); }
  void cancelColor() { colors_.push_back(std::nullopt); }
  // The printer prints into this PDF file.
  void answerPrinterPdf(const QString& pdfPath) { printers_.push_back(pdfPath); }
  void cancelPrinter() { printers_.push_back(std::nullopt); }

  const std::vector<Shown>& shown() const { return shown_; }
  // True only when all four dialog queues are empty. The message-box answers are not counted here.
  bool allAnswersUsed() const {
    return files_.empty() && fonts_.empty() && colors_.empty() && printers_.empty();
  }

  bool ShowOpen() override { return showFile(QStringLiteral("open")); }
  bool ShowSave() override { return showFile(QStringLiteral("save")); }
  bool ShowFont() override;
  bool ShowColor() override;
  platform::PrinterDevice* ShowPrinter() override;

 private:
  bool showFile(const QString& kind);
  // Copies the fields the caller set on the dialog before calling Show.
  void record(const QString& kind) {
    shown_.push_back({kind,
                      DialogTitle,
                      Filter,
                      Flags,
                      {FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru}});
  }

  std::deque<std::optional<QString>> files_;
  std::deque<std::optional<FontChoice>> fonts_;
  std::deque<std::optional<std::uint32_t>> colors_;
  std::deque<std::optional<QString>> printers_;
  std::vector<Shown> shown_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<platform::PrinterDevice> device_;
};

// The message box answered by script; failures are recorded instead of shown.
class ScriptedMessageBox : public platform::MessageBox {
 public:
  struct Question {
    QString text, title;
    // Failures and notices are stored with only text and title, so for them byDefault stays Yes.
    Answer byDefault = Yes;
  };
  void answer(Answer a) { answers_.push_back(a); }
  Answer askYesNo(const QString& text, const QString& title) override;
  Answer askCaution(const QString& text, const QString& title) override;
  void reportFailure(const QString& text, const QString& title) override {
    failures.push_back({text, title});
  }
  void inform(const QString& text, const QString& title) override {
    notices.push_back({text, title});
  }
  // Every question is recorded, including unscripted ones, in the order asked.
  std::vector<Question> questions;
  std::vector<Question> failures;
  std::vector<Question> notices;

 private:
  Answer next(const QString& text);
  std::deque<Answer> answers_;
};

class MemoryClipboard : public platform::Clipboard {
 public:
  QString text() const override { return text_; }
  void setText(const QString& text) override { text_ = text; }

 private:
  QString text_;
};

class FixedClock : public platform::Clock {
 public:
  QDateTime now() const override { return now_; }
  // now_ is public, so a test can move the clock before an action that reads it.
  QDateTime now_ = QDateTime(QDate(2026, 12, 11), QTime(9, 5, 7));
};

}  // namespace tavelin::testing
