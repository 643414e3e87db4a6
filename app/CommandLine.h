#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace tavelin::app {

// The program's command line: --help, --version, --last and the files to open. Describe it once a
// translator is installed, so the parser's own texts come out in Chinese too.
class CommandLine {
 public:
  CommandLine();

  // Whether the arguments ask only for help or the version: those are answered without a window,
  // so they work where there is no display.
  static bool asksOnlyForInformation(const QStringList& arguments);

  // The program's arguments as text that keeps every byte of them: a file's name need not be
  // UTF-8, and the toolkit's own list of arguments puts U+FFFD in place of what is not.
  static QStringList argumentsOf(int argc, char** argv);

  // Reads the arguments (the program's name first). Help, the version and a wrong option are
  // answered here and end the program, as QCommandLineParser::process does.
  void process(const QStringList& arguments);
  // Reads the given arguments (the program's name first); false for a wrong option.
  bool parse(const QStringList& arguments);

  // The files named, each made an absolute path, so the window shows and keeps the full path.
  QStringList files() const;
  // Whether the page the panes last held is to be opened again (--last).
  bool lastPage() const;

 private:
  QCommandLineParser parser_;
};

}  // namespace tavelin::app
