// Writes the program's icon for the desktop's icon theme from the window icon's own drawings: a
// scalable SVG of the 32 x 32 drawing and PNGs of the sizes desktops ask for, each an exact
// multiple of a drawing's pixels, so no size is blurred.
// Usage: tavelin_icons <output folder> <icon name>
// Writes <folder>/scalable/apps/<name>.svg and <folder>/<n>x<n>/apps/<name>.png.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "QtWindow.h"
#include "pictures/Pictures.h"

using namespace Qt::StringLiterals;

namespace {

// One rectangle per run of equal pixels in a row, sharp at every size.
QByteArray svgOf(const QImage& image) {
  QByteArray svg = QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                       "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
                       .arg(image.width())
                       .arg(image.height())
                       .toUtf8();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width();) {
      const QRgb pixel = image.pixel(x, y);
      int end = x + 1;
      while (end < image.width() && image.pixel(end, y) == pixel) ++end;
      if (qAlpha(pixel) != 0)
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                   .arg(x)
                   .arg(y)
                   .arg(end - x)
                   .arg(QColor(pixel).name())
                   .toUtf8();
      x = end;
    }
  }
  return svg + "</svg>\n";
}

bool write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(path.section(u'/', 0, -2));
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <icon name> <size in pixels>...\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  using tavelin::platform::pictureImage;
  const QImage large = pictureImage(tavelin::editor::windowIcon32());
  const QImage small = pictureImage(tavelin::editor::windowIcon16());

  bool ok = write(folder + u"/scalable/apps/"_s + name + u".svg"_s, svgOf(large));
  for (int i = 3; i < argc; ++i) {
    const int pixels = std::atoi(argv[i]);
    // Whole multiples of the 32-pixel drawing scale it; other sizes scale the 16-pixel one, whose
    // pixels stay sharp at 48.
    const QImage& drawing = pixels % 32 == 0 ? large : small;
    const QString path = folder + u"/%1x%1/apps/"_s.arg(pixels) + name + u".png"_s;
    QDir().mkpath(path.section(u'/', 0, -2));
    ok = pixels > 0 &&
         drawing.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation)
             .save(path, "PNG") &&
         ok;
  }
  if (!ok) std::fprintf(stderr, "could not write the icons into %s\n", argv[1]);
  return ok ? 0 : 1;
}
