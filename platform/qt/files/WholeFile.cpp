/*
 * Writes a file whole, ignoring what writeFileKeepingIdentity returns.
 */
#include "WholeFile.h"

#include "FileWriter.h"

namespace tavelin::platform {

void writeWholeFile(const QString& path, QByteArrayView bytes) {
  (void)writeFileKeepingIdentity(path, bytes);
}

}  // namespace tavelin::platform
