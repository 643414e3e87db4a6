#pragma once

#include <QSettings>
#include <memory>

#include "Settings.h"

namespace tavelin::platform {

// The settings kept in an INI file: by default the user's own, in the config folder under the
// organisation and application names the program sets. Each change is written at once, through a
// temporary file renamed over the old one, so a crash or a full disk leaves the old file whole.
// A damaged or unreadable file is read as empty, with one note on stderr.
class QtSettings : public Settings {
 public:
  QtSettings();
  explicit QtSettings(const QString& iniFile);
  ~QtSettings() override;

  bool flag(const QString& key, bool fallback) const override;
  void setFlag(const QString& key, bool on) override;
  double number(const QString& key, double fallback) const override;
  void setNumber(const QString& key, double value) override;
  QStringList list(const QString& key) const override;
  void setList(const QString& key, const QStringList& values) override;

  QString fileName() const { return settings_->fileName(); }

 private:
  void checkReadable();
  void write(const QString& key, const QVariant& value);

  std::unique_ptr<QSettings> settings_;
  // Reading failed: nothing from the file is trusted, and nothing more is said about it.
  bool damaged_ = false;
  bool writeFailureNoted_ = false;
};

}  // namespace tavelin::platform
