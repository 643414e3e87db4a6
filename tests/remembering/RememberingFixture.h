#pragma once

#include <QMenu>
#include <QTemporaryDir>
#include <memory>

#include "../file_commands/FileCommandsFixture.h"
#include "QtSettings.h"

namespace tavelin::testing {

// The editor window with a settings file of its own, which a restart reads again: the window is
// destroyed as at exit and a new one made over the same file.
class Remembering : public FileCommands {
 public:
  using EditorFixture::qtWindow;
  QString settingsFile() const { return configDir.filePath(QStringLiteral("Tavelin.ini")); }

  void restart() {
    form.reset();
    settings = std::make_unique<platform::QtSettings>(settingsFile());
    // A new process has a new layout engine: the old window's records would place the panes.
    nextEngine = std::make_unique<layout::LayoutEngine>();
    form = std::make_unique<editor::frmM>(services(), *nextEngine);
    form->Show(filesAtStart, lastPageAtStart);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow()));
  }

  // The entries of File › 最近打开的文件, as the menu shows them.
  QList<QAction*> recentEntries() {
    auto* menu = mainWindow().findChild<QMenu*>(QStringLiteral("mnuFileRecent"));
    EXPECT_NE(menu, nullptr);
    return menu ? menu->actions() : QList<QAction*>();
  }
  QStringList recentShown() {
    QStringList files;
    for (QAction* entry : recentEntries()) files << entry->data().toString();
    return files;
  }

  QTemporaryDir configDir;
  std::unique_ptr<platform::QtSettings> settings =
      std::make_unique<platform::QtSettings>(settingsFile());
  bool lastPageAtStart = false;
  std::unique_ptr<layout::LayoutEngine> nextEngine;

 protected:
  platform::Services services() override {
    platform::Services s = FileCommands::services();
    s.settings = settings.get();
    return s;
  }
};

}  // namespace tavelin::testing
