#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace tavelin::formats {

// The converters to try, in order, for a charset label as pages declare it or the detector names
// it: the converter a browser would use for the label (gb2312 is read as GBK, iso-8859-1 as
// windows-1252, as every browser does), then any wider one that keeps the same bytes. Only
// converters this toolkit has are listed; empty for an unknown label and for UTF-16 and UTF-32,
// which a page cannot declare for itself.
QByteArrayList convertersFor(QByteArrayView label);

}  // namespace tavelin::formats
