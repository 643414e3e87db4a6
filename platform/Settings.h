#pragma once

#include <QString>
#include <QStringList>

namespace tavelin::platform {

// What the program remembers between runs: a few values by key. A value never written, or one
// that does not read as its type, gives the fallback the caller names, so a stale or hand-edited
// file can only cost a remembered choice, never the program.
class Settings {
 public:
  virtual ~Settings() = default;
  virtual bool flag(const QString& key, bool fallback) const = 0;
  virtual void setFlag(const QString& key, bool on) = 0;
  virtual double number(const QString& key, double fallback) const = 0;
  virtual void setNumber(const QString& key, double value) = 0;
  virtual QStringList list(const QString& key) const = 0;  // empty when never written
  virtual void setList(const QString& key, const QStringList& values) = 0;
};

}  // namespace tavelin::platform
