#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace tavelin::formats {

// A 64-bit digest of a file's bytes (XXH64, seed 0) that is the same in every process, on every
// machine and in every build: a stamp kept in a recovery snapshot must still compare after a
// restart. Not a defence against someone forging a collision, only a quick and sure sign that
// another program wrote something else; it reads gigabytes a second, as a file is stamped at
// every Open and Save.
quint64 contentHash(QByteArrayView bytes);

}  // namespace tavelin::formats
