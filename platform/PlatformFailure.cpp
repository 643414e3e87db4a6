#include "PlatformFailure.h"

#include <algorithm>
#include <cerrno>

#include "formats/FileName.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {

PlatformFailure::PlatformFailure(QString operation, QString file, QString reason)
    : std::runtime_error(QString(operation + u": "_s + file + u": "_s + reason).toStdString()),
      operation_(std::move(operation)),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

QString PlatformFailure::describe() const {
  const QString reason = readableReason(reason_);
  if (file_.isEmpty()) return u"无法"_s + operation_ + u"："_s + reason;
  return u"无法"_s + operation_ + u"\u201C"_s + formats::shownName(file_) + u"\u201D："_s + reason;
}

QString readableReason(const QString& reason) {
  // A reason already given in the user's language (by Qt's translations or the C library under
  // a Chinese locale) needs no help.
  if (std::any_of(reason.begin(), reason.end(), [](QChar ch) { return ch.unicode() > 0x7F; }))
    return reason;
  // The C library's own Chinese wording of the reasons Qt gives in English.
  struct Known {
    int error;
    const char* chinese;
  };
  static constexpr Known kKnown[] = {
      {ENOENT, "没有那个文件或目录"},
      {EACCES, "权限不够"},
      {EPERM, "不允许的操作"},
      {ENOTDIR, "不是目录"},
      {EISDIR, "是一个目录"},
      {ENOSPC, "设备上没有空间"},
      {EFBIG, "文件过大"},
      {EROFS, "只读文件系统"},
      {EEXIST, "文件已存在"},
      {ENAMETOOLONG, "文件名过长"},
      {EMFILE, "打开的文件过多"},
      {EIO, "输入/输出错误"},
      {ELOOP, "符号连接的层数过多"},
      {EDQUOT, "超出磁盘限额"},
      {ETXTBSY, "文本文件忙"},
      {EBUSY, "设备或资源忙"},
      {EINVAL, "无效的参数"},
      {EXDEV, "无效的跨设备链接"},
  };
  for (const Known& known : kKnown)
    if (reason == qt_error_string(known.error))
      return QString::fromUtf8(known.chinese) + u"（"_s + reason + u"）"_s;
  return reason;
}

}  // namespace tavelin::platform
