#include "QtSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cstdio>

namespace tavelin::platform {
namespace {

// The file this class writes is a few lines of UTF-8 text. QSettings reads nearly any bytes as
// some INI file, so bytes that are no such text (a NUL, a control character, broken UTF-8, a size
// no settings come near) are taken for a damaged file rather than for keys and values.
bool looksLikeSettingsText(const QString& path) {
  constexpr qint64 kMostBytes = 1 << 20;
  QFile file(path);
  if (!file.exists()) return true;
  if (file.size() > kMostBytes || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t') ||
               c == 0x7f;
      }))
    return false;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  return !utf8.hasError();
}

}  // namespace

QtSettings::QtSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QCoreApplication::organizationName(),
                                            QCoreApplication::applicationName())) {
  checkReadable();
}

QtSettings::QtSettings(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {
  checkReadable();
}

QtSettings::~QtSettings() = default;

void QtSettings::checkReadable() {
  // QSettings writes through QSaveFile only while atomic sync is required; said here so that
  // no default of a later Qt can turn it into writing over the file in place.
  settings_->setAtomicSyncRequired(true);
  const QFileInfo file(settings_->fileName());
  const bool unreadable =
      file.exists() && (!file.isReadable() || !looksLikeSettingsText(file.filePath()));
  if (settings_->status() == QSettings::NoError && !unreadable) return;
  damaged_ = true;
  std::fprintf(stderr, "Tavelin: the settings in %s cannot be read; starting from the defaults\n",
               qPrintable(settings_->fileName()));
}

bool QtSettings::flag(const QString& key, bool fallback) const {
  if (damaged_) return fallback;
  const QVariant value = settings_->value(key);
  const QString text = value.toString();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return fallback;
}

void QtSettings::setFlag(const QString& key, bool on) { write(key, on); }

double QtSettings::number(const QString& key, double fallback) const {
  if (damaged_) return fallback;
  bool ok = false;
  const double value = settings_->value(key).toString().toDouble(&ok);
  return ok ? value : fallback;
}

void QtSettings::setNumber(const QString& key, double value) { write(key, value); }

QStringList QtSettings::list(const QString& key) const {
  if (damaged_) return {};
  const QVariant value = settings_->value(key);
  if (value.typeId() == QMetaType::QStringList) return value.toStringList();
  if (value.typeId() == QMetaType::QString) return {value.toString()};
  return {};
}

void QtSettings::setList(const QString& key, const QStringList& values) { write(key, values); }

void QtSettings::write(const QString& key, const QVariant& value) {
  if (damaged_) {
    // Writing would merge what is left of the damaged file into the new one: start it afresh.
    settings_->clear();
    damaged_ = false;
  }
  settings_->setValue(key, value);
  settings_->sync();
  if (settings_->status() != QSettings::NoError && !writeFailureNoted_) {
    writeFailureNoted_ = true;
    std::fprintf(stderr, "Tavelin: the settings cannot be written to %s\n",
                 qPrintable(settings_->fileName()));
  }
}

}  // namespace tavelin::platform
