#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tavelin::testing {

// A file's bytes as they are on disk now; a file that is not there (or cannot be read) shows as
// "<missing>", which no expected content holds.
inline QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
}

}  // namespace tavelin::testing
