/*
 * Sets up a Qt command-line parser with help, version, --last and file arguments, then reads the
 * program's arguments through it. The static helpers can run before any application object exists:
 * one turns argv into text, and the other tests for help or version alone. Call process or parse
 * before files or lastPage.
 */
#include "CommandLine.h"

#include "formats/FileName.h"

using namespace Qt::StringLiterals;

namespace tavelin::app {

CommandLine::CommandLine() {
  parser_.setApplicationDescription(
      u"Tavelin：网页的 HTML、CSS 和 JavaScript 代码编辑器，带预览。"_s);
  parser_.addHelpOption();
  parser_.addVersionOption();
  parser_.addOption(
      QCommandLineOption(u"last"_s, u"重新打开上次的网页：三个代码编辑区上次打开或保存的文件。"_s));
  parser_.addPositionalArgument(
      u"文件"_s,
      u"要打开的文件：.css 文件进入 CSS 代码编辑区，.js 文件进入 JS 代码编辑区，"
      u".html、.htm 及其他文件进入 HTML 代码编辑区。"_s,
      u"[文件...]"_s);
}

bool CommandLine::asksOnlyForInformation(const QStringList& arguments) {
  // A throwaway parser is used with parse rather than process, so nothing is printed and the
  // program does not end here.
  CommandLine line;
  line.parse(arguments);  // a wrong option beside them does not matter here
  return line.parser_.isSet(u"help"_s) || line.parser_.isSet(u"version"_s);
}

QStringList CommandLine::argumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << formats::nameFromNative(argv[i]);
  return arguments;
}

void CommandLine::process(const QStringList& arguments) { parser_.process(arguments); }

bool CommandLine::parse(const QStringList& arguments) { return parser_.parse(arguments); }

QStringList CommandLine::files() const {
  QStringList files;
  // The files keep the order in which they were given on the command line.
  for (const QString& file : parser_.positionalArguments()) files << formats::absoluteName(file);
  return files;
}

bool CommandLine::lastPage() const { return parser_.isSet(u"last"_s); }

}  // namespace tavelin::app
