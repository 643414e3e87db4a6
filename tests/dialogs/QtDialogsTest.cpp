// What Qt's own dialogs show through the dialog component, read from the dialogs themselves: the
// file filters exactly as described and still filtering by their patterns, the font and colour
// dialogs under their own titles, the printer dialog without a page-range choice.
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QListView>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "EventWait.h"
#include "FileFilters.h"
#include "ModalDialogs.h"
#include "QtPrinting.h"
#include "QtServices.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

// ---- File dialogs ----

struct FilterCase {
  const char* name;
  bool save;
  const char* filter;  // as the window sets it
  const char* title;
  QStringList shown;   // the filter list as the dialog shows it
  int chosen;          // the filter the user picks, by position
  QStringList listed;  // the files the dialog lists with it
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

const QStringList kOpenFilters = {
    u"html超文本文件"_s, u"Text文本文件"_s, u"Word文本文件"_s, u"RTF文本文件"_s, u"C语言文件"_s,
    u"HTML源文件"_s,     u"CSS源文件"_s,    u"JS源文件"_s,     u"INF文件"_s,     u"INI文本文件"_s,
    u"ASM文本文件"_s,    u"log文件"_s,      u"BAT源文件"_s,    u"所有文件"_s};

const FilterCase kFilterCases[] = {
    {"html_save",
     true,
     editor::kHtmlFilter,
     "另存为",
     {u"html超文本文件(*.html)"_s},
     0,
     {u"page.html"_s}},
    {"css_save", true, editor::kCssFilter, "另存为", {u"CSS文件(*.css)"_s}, 0, {u"style.css"_s}},
    {"js_save", true, editor::kJsFilter, "另存为", {u"js文件(*.js)"_s}, 0, {u"code.js"_s}},
    {"open_first_filter", false, editor::kOpenFilter, "打开", kOpenFilters, 0, {u"page.html"_s}},
    {"open_text_filter", false, editor::kOpenFilter, "打开", kOpenFilters, 1, {u"notes.txt"_s}},
    // Every file, also one without a dot in its name.
    {"open_all_files",
     false,
     editor::kOpenFilter,
     "打开",
     kOpenFilters,
     13,
     {u"Makefile"_s, u"code.js"_s, u"notes.txt"_s, u"page.html"_s, u"style.css"_s}},
};

class FileDialogFilters : public ::testing::TestWithParam<FilterCase> {};

QStringList listedFiles(QFileDialog& dialog) {
  auto* list = dialog.findChild<QListView*>(u"listView"_s);
  if (!list || !list->model()) return {u"<no file list>"_s};
  QStringList names;
  const QModelIndex root = list->rootIndex();
  for (int row = 0; row < list->model()->rowCount(root); ++row)
    names << list->model()->index(row, 0, root).data().toString();
  names.sort();
  return names;
}

TEST_P(FileDialogFilters, ShowEachFilterOnceAsDescribedAndFilterByItsPattern) {
  const FilterCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"page.html", "style.css", "code.js", "notes.txt", "Makefile"}) {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  platform::QtCommonDialog component;
  component.DialogTitle = QString::fromUtf8(c.title);
  component.Filter = QString::fromUtf8(c.filter);
  component.FileName = u"left from before"_s;

  QString title;
  QStringList shown, listed;
  whenModalShows<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    if (auto* combo = dialog.findChild<QComboBox*>(u"fileTypeCombo"_s))
      for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    dialog.setDirectory(dir.path());
    dialog.selectNameFilter(dialog.nameFilters().value(c.chosen));
    (void)waitUntil([&] { return listedFiles(dialog) == c.listed; });  // read below
    listed = listedFiles(dialog);
    dialog.reject();
  });
  const bool chosen = c.save ? component.ShowSave() : component.ShowOpen();

  EXPECT_EQ(title, QString::fromUtf8(c.title));
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(listed, c.listed);
  EXPECT_FALSE(chosen);
  EXPECT_TRUE(component.FileName.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileDialogFilters, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Font and colour dialogs ----

TEST(FontAndColourDialogs, ShowTheirOwnTitlesWhateverTheFileDialogsLeft) {
  platform::QtCommonDialog component;
  component.DialogTitle = u"另存为"_s;  // as the last Save As leaves it
  QString fontTitle, colourTitle;
  whenModalShows<QFontDialog>([&](QFontDialog& dialog) {
    fontTitle = dialog.windowTitle();
    dialog.reject();
  });
  EXPECT_FALSE(component.ShowFont());
  whenModalShows<QColorDialog>([&](QColorDialog& dialog) {
    colourTitle = dialog.windowTitle();
    dialog.reject();
  });
  EXPECT_FALSE(component.ShowColor());

  EXPECT_EQ(fontTitle, u"选择字体"_s);
  EXPECT_EQ(colourTitle, u"选择颜色"_s);
}

// ---- Printer dialog ----

struct PrinterCase {
  const char* name;
  int flags;
  bool pageRange;  // whether a page range can be chosen
  bool selection;  // whether Selection is marked
};
void PrintTo(const PrinterCase& c, std::ostream* os) { *os << c.name; }

class PrinterDialog : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterDialog, OffersAPageRangeOnlyWithoutPdNoPageNums) {
  const PrinterCase& c = GetParam();
  platform::QtCommonDialog component;
  component.Flags = c.flags;
  bool optionOn = true;
  QStringList rangeChoices, choices;
  bool selectionMarked = false;
  whenModalShows<QPrintDialog>([&](QPrintDialog& dialog) {
    // The range choices lie under the dialog's options, folded away at first.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text().contains(u">>"_s)) button->click();
    optionOn = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
    for (const QString& name :
         {u"printRange"_s, u"from"_s, u"to"_s, u"pagesRadioButton"_s, u"pagesLineEdit"_s}) {
      auto* widget = dialog.findChild<QWidget*>(name);
      if (widget && widget->isVisibleTo(&dialog)) rangeChoices << name;
    }
    for (const QString& name : {u"printAll"_s, u"printSelection"_s}) {
      auto* widget = dialog.findChild<QAbstractButton*>(name);
      if (widget && widget->isVisibleTo(&dialog)) choices << name;
    }
    if (auto* selection = dialog.findChild<QAbstractButton*>(u"printSelection"_s))
      selectionMarked = selection->isChecked();
    dialog.reject();
  });
  EXPECT_EQ(component.ShowPrinter(), nullptr);

  EXPECT_EQ(optionOn, c.pageRange);
  EXPECT_EQ(!rangeChoices.isEmpty(), c.pageRange) << rangeChoices.join(u", "_s).toStdString();
  EXPECT_EQ(choices, QStringList({u"printAll"_s, u"printSelection"_s}));
  EXPECT_EQ(selectionMarked, c.selection);
}

const PrinterCase kPrinterCases[] = {
    {"print_264_whole_text", 264, false, false},
    {"print_265_with_a_selection", 265, false, true},
    // Without PD_NOPAGENUMS the range is there: the dialog is read where it would show.
    {"without_pd_nopagenums", 256, true, false},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, PrinterDialog, ::testing::ValuesIn(kPrinterCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavelin::testing
