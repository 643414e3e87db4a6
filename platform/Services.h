#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace tavelin::platform {

class CommonDialog;
class Settings;
class SnapshotStore;

// The system clipboard, plain text only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual QString text() const = 0;  // empty when it holds no text
  virtual void setText(const QString& text) = 0;
};

// Modal message boxes.
class MessageBox {
 public:
  enum Answer { Yes, No };
  virtual ~MessageBox() = default;
  // Yes and No, Yes the default, no icon.
  virtual Answer askYesNo(const QString& text, const QString& title) = 0;
  // Yes and No, No the default, a warning icon: for a step the user may not have meant, so that
  // a hasty Enter leaves things as they are.
  virtual Answer askCaution(const QString& text, const QString& title) = 0;
  // A failure the user must know of.
  virtual void reportFailure(const QString& text, const QString& title) = 0;
  // Something the user should know of that is no failure: the command did what it was asked.
  virtual void inform(const QString& text, const QString& title) = 0;
};

// Starts another program from a command line, detached, without waiting for it.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts the program of the command line and returns at once. A program that cannot be started
  // raises PlatformFailure; one that ends with a failure soon after it started (it found nothing
  // to open the address with, say) is reported to `failedLater`, with the reason.
  virtual void shell(const QString& commandLine,
                     std::function<void(const QString& reason)> failedLater = {}) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
};

// Everything outside the window that its commands talk to. Tests plug in scripted variants.
struct Services {
  CommonDialog& dialog;
  Clipboard& clipboard;
  MessageBox& messageBox;
  ProgramStarter& programStarter;
  Clock& clock;
  // Where unsaved text is kept against a crash; without one, nothing is kept.
  SnapshotStore* snapshots = nullptr;
  // What is remembered between runs; without one, every run starts from the defaults.
  Settings* settings = nullptr;
};

}  // namespace tavelin::platform
