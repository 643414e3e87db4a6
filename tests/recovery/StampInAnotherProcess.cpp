// Prints the stamp this process takes of the file named by its argument, as a snapshot carries
// it, so that a test can compare it with one taken by another process.
#include <cstdio>

#include "RegularFile.h"
#include "formats/FileName.h"
#include "formats/PaneSnapshot.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using namespace tavelin;
  formats::PaneSnapshot snapshot;
  snapshot.file = formats::nameFromNative(argv[1]);
  snapshot.hasFile = true;
  try {
    snapshot.stamp = platform::readRegularFile(snapshot.file, 1 << 20, QString()).stamp;
  } catch (...) {
    return 1;
  }
  const QByteArray bytes = snapshot.toBytes();
  return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
             ? 0
             : 1;
}
