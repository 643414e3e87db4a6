#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace tavelin::formats {

// The converters to try, in order, for a charset label a page declares: only a label a browser
// knows counts, read with the converter a browser would use for it (gb2312 is read as GBK,
// iso-8859-1 as windows-1252), then any wider one that keeps the same bytes. Empty for a label
// browsers do not know (utf-7, hz, iscii...), for one they read as no text at all (iso-2022-kr)
// and for UTF-16, which a page cannot declare for itself.
QByteArrayList convertersForDeclared(QByteArrayView label);

// The same for an encoding the detector names: its names that browsers know are read as browsers
// read them; any other encoding the toolkit has is taken as named.
QByteArrayList convertersForDetected(QByteArrayView name);

}  // namespace tavelin::formats
