#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tavelin::preview {

// The joined page as a file of its own, in UTF-8: one <meta charset="utf-8"> at the start of its
// head stands in place of every charset the page declared, since a page read from a GBK file still
// names GBK although its text is now written as UTF-8. With `folder` given (a page that has none
// of its own <base>), a <base> leads the page's relative addresses to that folder, wherever the
// file itself lies.
QByteArray standalonePage(const QString& joined, const QUrl& folder = {});

}  // namespace tavelin::preview
