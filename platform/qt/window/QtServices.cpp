#include "QtServices.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

#include "PlatformFailure.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {

QStringList nameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    // "*.*" means every file, as the filter's description says ("所有文件"); to Qt it would mean
    // only names with a dot, hiding files such as "Makefile".
    for (QString& pattern : patterns)
      if (pattern == u"*.*"_s) pattern = u"*"_s;
    filters << parts[i] + u" ("_s + patterns.join(u' ') + u')';
  }
  return filters;
}

bool QtCommonDialog::showFileDialog(bool save) {
  QFileDialog dialog(owner_, DialogTitle);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Each filter is shown as its description alone, exactly as written ("html超文本文件(*.html)"),
  // while the pattern still filters. Qt's own dialog does so on every desktop; a desktop's native
  // dialog would add the patterns to the description again.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  const QStringList filters = nameFilters(Filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    FileName.clear();
    return false;
  }
  FileName = dialog.selectedFiles().constFirst();
  return true;
}

bool QtCommonDialog::ShowOpen() { return showFileDialog(false); }

bool QtCommonDialog::ShowSave() { return showFileDialog(true); }

bool QtCommonDialog::ShowFont() {
  QFont initial;
  if (!FontName.isEmpty()) initial.setFamily(FontName);
  if (FontSize > 0) initial.setPointSizeF(FontSize);
  initial.setBold(FontBold);
  initial.setItalic(FontItalic);
  initial.setUnderline(FontUnderline);
  initial.setStrikeOut(FontStrikethru);
  bool ok = false;
  // The title set for the file dialogs stays in the component, but is not this dialog's: the font
  // dialog keeps its own.
  const QFont font = QFontDialog::getFont(&ok, initial, owner_);
  if (!ok) return false;
  FontName = font.family();
  FontSize = float(font.pointSizeF());
  FontBold = font.bold();
  FontItalic = font.italic();
  FontUnderline = font.underline();
  FontStrikethru = font.strikeOut();
  return true;
}

bool QtCommonDialog::ShowColor() {
  const QColor initial(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF));
  const QColor chosen = QColorDialog::getColor(initial, owner_);  // its own title, as the font's
  if (!chosen.isValid()) return false;
  Color = std::uint32_t(chosen.red()) | (std::uint32_t(chosen.green()) << 8) |
          (std::uint32_t(chosen.blue()) << 16);
  return true;
}

namespace {

// Qt's own print dialog offers its page-range choices ("Pages from ... to", "Pages") even with the
// page-range option off. Once the dialog has set up its widgets for showing, the range group keeps
// only the choices the options ask for: all pages, the selection, the current page.
class PageRangeHider : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QPrintDialog*>(watched);
    QWidget* group = dialog ? dialog->findChild<QWidget*>(u"gbPrintRange"_s) : nullptr;
    if (!group) return false;
    static const QStringList kKept = {u"printAll"_s, u"printSelection"_s, u"printCurrentPage"_s};
    for (QWidget* choice : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!kKept.contains(choice->objectName())) choice->hide();
    return false;
  }
};

}  // namespace

PrinterDevice* QtCommonDialog::ShowPrinter() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer_.get(), owner_);
  const bool pageRange = (Flags & PD_NOPAGENUMS) == 0;
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
  dialog.setPrintRange((Flags & PD_SELECTION) ? QAbstractPrintDialog::Selection
                                              : QAbstractPrintDialog::AllPages);
  PageRangeHider hider;
  if (!pageRange) dialog.installEventFilter(&hider);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  device_ = std::make_unique<PrinterDevice>(*printer_);
  return device_.get();
}

QString QtClipboard::text() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) throw PlatformFailure(u"读取剪贴板"_s, QString(), u"没有剪贴板"_s);
  return clipboard->text();
}

void QtClipboard::setText(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) throw PlatformFailure(u"使用剪贴板"_s, QString(), u"没有剪贴板"_s);
  clipboard->setText(text);
}

MessageBox::Answer QtMessageBox::askYesNo(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, owner_);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes ? Yes : No;
}

MessageBox::Answer QtMessageBox::askCaution(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, owner_);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? Yes : No;
}

void QtMessageBox::reportFailure(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, owner_);
  box.exec();
}

void QtMessageBox::inform(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner_);
  box.exec();
}

void QtProgramStarter::shell(const QString& commandLine,
                             std::function<void(const QString& reason)> failedLater) {
  QStringList arguments = QProcess::splitCommand(commandLine);
  if (arguments.isEmpty()) throw PlatformFailure(u"启动程序"_s, QString(), u"命令行是空的"_s);
  const QString program = arguments.takeFirst();
  if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable())
    throw PlatformFailure(u"启动"_s, program, u"找不到这个程序，或者它不能运行"_s);
  // Watched for a while, not waited for: a failure that shows at once is told, and a program
  // that runs on is left to run.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(program);
  process->setArguments(arguments);
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  auto watching = std::make_shared<bool>(true);
  QTimer::singleShot(kWatchMs, process, [watching] { *watching = false; });
  QObject::connect(
      process, &QProcess::finished, process,
      [process, program, watching, failedLater](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (!*watching || !failedLater) return;
        if (status == QProcess::CrashExit)
          failedLater(u"%1 意外终止"_s.arg(program));
        else if (code != 0)
          failedLater(u"%1 没能打开它（退出码 %2）"_s.arg(program).arg(code));
      });
  process->start();
  if (!process->waitForStarted()) {
    const QString reason = u"这个程序不能运行（%1）"_s.arg(process->errorString());
    delete process;
    throw PlatformFailure(u"启动"_s, program, reason);
  }
}

}  // namespace tavelin::platform
