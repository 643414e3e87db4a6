#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace tavelin::formats {

// The charset label a page declares for itself, as a browser finds it: in an HTML file (by its
// name) the first <meta charset> or <meta http-equiv="Content-Type" content="...; charset=...">
// within its first 1024 bytes, outside comments; in a CSS file an @charset rule at its very start.
// Empty when the file declares none.
QByteArray declaredCharset(QByteArrayView bytes, QStringView fileName);

}  // namespace tavelin::formats
