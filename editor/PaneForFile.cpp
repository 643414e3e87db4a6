/*
 * Maps a path's suffix, compared without regard to case, through a small table to a pane index:
 * css gives 1, js gives 2, and anything else, including no suffix, gives 0.
 */
#include "PaneForFile.h"

#include <QFileInfo>

namespace tavelin::editor {

int paneForFile(const QString& path) {
  struct Kind {
    const char* suffix;
    int pane;
  };
  static constexpr Kind kKinds[] = {{"css", 1}, {"js", 2}};
  const QString suffix = QFileInfo(path).suffix();
  for (const Kind& kind : kKinds)
    if (suffix.compare(QLatin1StringView(kind.suffix), Qt::CaseInsensitive) == 0) return kind.pane;
  return 0;
}

}  // namespace tavelin::editor
