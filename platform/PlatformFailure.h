#pragma once

#include <QString>
#include <stdexcept>

namespace tavelin::platform {

// The one failure every platform binding raises. It carries what was being done, the file it was
// done to (empty when none) and the operating system's own reason, so the window can tell the user
// exactly what went wrong without knowing which binding failed. Operations and the program's own
// reasons are written in Chinese, like every caption of the window.
class PlatformFailure : public std::runtime_error {
 public:
  PlatformFailure(QString operation, QString file, QString reason);

  const QString& operation() const { return operation_; }
  const QString& file() const { return file_; }
  const QString& reason() const { return reason_; }

  // "无法<operation>“<file>”：<reason>" — one sentence for a message box. A reason the operating
  // system gave in English is shown in Chinese, with its own words after it.
  QString describe() const;

 private:
  QString operation_;
  QString file_;
  QString reason_;
};

// The operating system's reason as a Chinese reader reads it: the common reasons Qt reports in
// English get their Chinese words, followed by the original; any other reason is returned as is.
QString readableReason(const QString& reason);

}  // namespace tavelin::platform
