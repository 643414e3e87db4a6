// New, Open, Save, Save As and the label double-clicks, as sequences of what a user does, each with
// the panes' flags and captions, the window caption, the dialogs shown and the files on disk after.
#include <initializer_list>
#include <vector>

#include "FileCommandsFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

struct Step {
  enum Kind { Type, Menu, Toolbar, Click, DblClick, Undo, Redo } kind;
  // The text typed, the menu item's object name or the toolbar button's text, read by run() only
  // for Type, Menu and Toolbar steps.
  const char* what;  // text typed, menu item, toolbar key; unused for the others
  // Defaults to the HTML pane; run() reads it only for Type, Click, DblClick, Undo and Redo, so
  // Menu and Toolbar steps carry kHtml without using it.
  int pane = kHtml;  // the pane typed into, undone in or whose label is clicked
  // Type: unused. Others: the file dialog's answer: nullptr when no dialog may be shown, "" when
  // the user closes it without a choice, else a file name in the folder.
  const char* answer = nullptr;
};

// A Type step leaves answer at nullptr, so run() queues nothing for the file dialog before typing.
Step typeInto(int pane, const char* text) { return {Step::Type, text, pane}; }
// Without an answer no file dialog reply is queued; if the command still shows a dialog, the count
// compared at the end of the test no longer matches.
Step menu(const char* item, const char* answer = nullptr) {
  return {Step::Menu, item, kHtml, answer};
}
// Same as menu(), but run() presses the toolbar button named by key, so a sequence can check that
// both routes end in the same state.
Step toolbar(const char* key, const char* answer = nullptr) {
  return {Step::Toolbar, key, kHtml, answer};
}
// A single click on the pane's label shows that pane; no dialog reply is queued, so it must not
// save anything.
Step click(int pane) { return {Step::Click, nullptr, pane}; }
// Given an answer, the reply is queued before the double-click, because the save dialog it may
// open reads its reply from the scripted dialog.
Step doubleClick(int pane, const char* answer = nullptr) {
  return {Step::DblClick, nullptr, pane, answer};
}
// Undo and Redo are sent as key presses to the pane, so they go through the pane's own shortcut
// handling rather than a direct call.
Step undo(int pane) { return {Step::Undo, nullptr, pane}; }
Step redo(int pane) { return {Step::Redo, nullptr, pane}; }

// The state one pane must end in: its plain text, whether it counts as unsaved, and the file it is
// bound to.
struct PaneAfter {
  const char* text;
  bool dirty;
  // A bare name in the test's folder; the test turns it into a full path before comparing it with
  // the form's stored file.
  const char* file;  // the pane's own file, nullptr while it has none
};
// One file in the test's folder, named relative to it, with its exact bytes.
struct FileAfter {
  const char* name;
  const char* bytes;
};

// One user story: files put in the folder first, the steps run in order, and every pane, caption,
// dialog and file that must follow from them.
struct Sequence {
  const char* name;
  // Written before the first step, so Open steps have something to read and Save As steps
  // something to replace.
  std::vector<FileAfter> filesBefore;
  std::vector<Step> steps;
  PaneAfter html, css, js;
  const char* windowCaption;          // "<dir>/" stands for the test's folder
  // Compared with kHtml, kCss or kJs; besides the label colour it decides whether pane heights are
  // checked.
  int shown;                          // the pane whose label is highlighted
  std::vector<const char*> dialogs;   // "open", "save html", "save css", "save js", in order
  std::vector<FileAfter> filesAfter;  // every file in the folder
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

// A pane no step touched: empty, clean and without a file.
constexpr PaneAfter kUntouched{"", false, nullptr};

// clang-format off
const Sequence kSequences[] = {
    {"new_with_unsaved_text_asks_nothing_empties_and_marks_the_html_pane",
     {},
     {typeInto(kHtml, "<p>草稿</p>"), typeInto(kCss, "p{}"), menu("mnuFileNew")},
     {"", true, nullptr}, {"p{}", true, nullptr}, kUntouched,
     "Tavelin", kHtml, {}, {}},
    // New leaves the pane without a file: Save asks for one rather than write over the last.
    {"save_as_a_then_new_then_save_asks_for_a_file_and_leaves_a",
     {},
     {typeInto(kHtml, "<p>一</p>"), menu("mnuFileSaveAs", "a.html"), menu("mnuFileNew"),
      typeInto(kHtml, "<p>二</p>"), menu("mnuFileSave", "b.html")},
     {"<p>二</p>", false, "b.html"}, kUntouched, kUntouched,
     "<dir>/b.html", kHtml, {"save html", "save html"},
     {{"a.html", "<p>一</p>"}, {"b.html", "<p>二</p>"}}},
    {"open_then_new_then_save_asks_for_a_file_and_leaves_the_opened_one",
     {{"opened.html", "<p>原文</p>"}},
     {menu("mnuFileOpen", "opened.html"), menu("mnuFileNew"), typeInto(kHtml, "<p>新</p>"),
      menu("mnuFileSave", "new.html")},
     {"<p>新</p>", false, "new.html"}, kUntouched, kUntouched,
     "<dir>/new.html", kHtml, {"open", "save html"},
     {{"new.html", "<p>新</p>"}, {"opened.html", "<p>原文</p>"}}},
    // The opened pane holds exactly its file: nothing in it is unsaved.
    {"open_loads_the_file_binds_it_leaves_the_pane_clean_and_shows_the_path",
     {{"opened.html", "<p>原文</p>"}},
     {typeInto(kHtml, "<p>丢掉</p>"), menu("mnuFileOpen", "opened.html")},
     {"<p>原文</p>", false, "opened.html"}, kUntouched, kUntouched,
     "<dir>/opened.html", kHtml, {"open"}, {{"opened.html", "<p>原文</p>"}}},
    {"open_then_undo_brings_back_the_unsaved_draft_marked",
     {{"opened.html", "<p>原文</p>"}},
     {typeInto(kHtml, "<p>草稿</p>"), menu("mnuFileOpen", "opened.html"), undo(kHtml)},
     {"<p>草稿</p>", true, nullptr}, kUntouched, kUntouched,
     "Tavelin 2.0", kHtml, {"open"}, {{"opened.html", "<p>原文</p>"}}},
    // Undo back to the text as last read or written leaves nothing unsaved; Redo away from it
    // marks the pane again. Every pane keeps its own mark.
    {"open_then_type_then_undo_is_clean_and_redo_marks_it_again",
     {{"opened.html", "<p>原文</p>"}},
     {menu("mnuFileOpen", "opened.html"), typeInto(kHtml, "加一行"), undo(kHtml)},
     {"<p>原文</p>", false, "opened.html"}, kUntouched, kUntouched,
     "<dir>/opened.html", kHtml, {"open"}, {{"opened.html", "<p>原文</p>"}}},
    {"open_then_type_then_undo_then_redo_is_unsaved",
     {{"opened.html", "<p>原文</p>"}},
     {menu("mnuFileOpen", "opened.html"), typeInto(kHtml, "加一行"), undo(kHtml), redo(kHtml)},
     {"<p>原文</p>加一行", true, "opened.html"}, kUntouched, kUntouched,
     "<dir>/opened.html", kHtml, {"open"}, {{"opened.html", "<p>原文</p>"}}},
    {"css_and_js_saved_then_typed_then_undone_are_clean",
     {},
     {typeInto(kCss, "a{}"), doubleClick(kCss, "style.css"), typeInto(kCss, "b"),
      typeInto(kJs, "var a;"), doubleClick(kJs, "code.js"), typeInto(kJs, "var b;"), undo(kCss),
      undo(kJs)},
     kUntouched, {"a{}", false, "style.css"}, {"var a;", false, "code.js"},
     "<dir>/code.js", kJs, {"save css", "save js"},
     {{"code.js", "var a;"}, {"style.css", "a{}"}}},
    {"save_then_type_then_undo_past_the_save_is_unsaved",
     {},
     {typeInto(kHtml, "一"), menu("mnuFileSaveAs", "a.html"), typeInto(kHtml, "二"), undo(kHtml),
      undo(kHtml)},
     {"", true, "a.html"}, kUntouched, kUntouched,
     "<dir>/a.html", kHtml, {"save html"}, {{"a.html", "一"}}},
    {"cancelled_open_changes_nothing",
     {},
     {typeInto(kHtml, "<p>留下</p>"), menu("mnuFileOpen", "")},
     {"<p>留下</p>", true, nullptr}, kUntouched, kUntouched,
     "Tavelin 2.0", kHtml, {"open"}, {}},
    {"open_then_save_writes_the_opened_file",
     {{"opened.html", "<p>原文</p>"}},
     {menu("mnuFileOpen", "opened.html"), typeInto(kHtml, "<p>加</p>"), menu("mnuFileSave")},
     {"<p>原文</p><p>加</p>", false, "opened.html"}, kUntouched, kUntouched,
     "<dir>/opened.html", kHtml, {"open"}, {{"opened.html", "<p>原文</p><p>加</p>"}}},
    // The file opened last is the pane's: Save writes it back as it was read, and the file of the
    // earlier Save As keeps its own text.
    {"save_as_a_then_open_b_then_save_writes_b_and_leaves_a",
     {{"b.html", "<p>原文</p>"}},
     {typeInto(kHtml, "<p>旧</p>"), menu("mnuFileSaveAs", "a.html"), menu("mnuFileOpen", "b.html"),
      menu("mnuFileSave")},
     {"<p>原文</p>", false, "b.html"}, kUntouched, kUntouched,
     "<dir>/b.html", kHtml, {"save html", "open"},
     {{"a.html", "<p>旧</p>"}, {"b.html", "<p>原文</p>"}}},
    // Save writes plain text, which would drop an RTF file's formatting: it asks for a new file.
    {"open_rtf_then_save_asks_for_a_file_and_leaves_the_rtf_file",
     {{"letter.rtf", "{\\rtf1\\ansi {\\b Dear} reader\\par}"}},
     {typeInto(kHtml, "<p>丢掉</p>"), menu("mnuFileSaveAs", "a.html"),
      menu("mnuFileOpen", "letter.rtf"), menu("mnuFileSave", "letter.html")},
     {"Dear reader", false, "letter.html"}, kUntouched, kUntouched,
     "<dir>/letter.html", kHtml, {"save html", "open", "save html"},
     {{"a.html", "<p>丢掉</p>"},
      {"letter.html", "Dear reader"},
      {"letter.rtf", "{\\rtf1\\ansi {\\b Dear} reader\\par}"}}},
    {"cancelled_save_as_keeps_the_pane_unsaved",
     {},
     {typeInto(kHtml, "<p>未存</p>"), menu("mnuFileSaveAs", "")},
     {"<p>未存</p>", true, nullptr}, kUntouched, kUntouched,
     "Tavelin 2.0", kHtml, {"save html"}, {}},
    {"save_whose_save_as_is_cancelled_keeps_the_pane_unsaved",
     {},
     {typeInto(kHtml, "<p>未存</p>"), menu("mnuFileSave", "")},
     {"<p>未存</p>", true, nullptr}, kUntouched, kUntouched,
     "Tavelin 2.0", kHtml, {"save html"}, {}},
    {"save_of_a_clean_pane_with_a_file_writes_it_without_a_dialog",
     {},
     {typeInto(kHtml, "<p>内容</p>"), menu("mnuFileSaveAs", "a.html"), menu("mnuFileSave")},
     {"<p>内容</p>", false, "a.html"}, kUntouched, kUntouched,
     "<dir>/a.html", kHtml, {"save html"}, {{"a.html", "<p>内容</p>"}}},
    {"save_of_a_clean_pane_without_a_file_runs_save_as",
     {},
     {menu("mnuFileSave", "a.html")},
     {"", false, "a.html"}, kUntouched, kUntouched,
     "<dir>/a.html", kHtml, {"save html"}, {{"a.html", ""}}},
    {"save_as_onto_an_existing_file_replaces_it_without_a_question",
     {{"a.html", "很长很长的旧内容，比新内容长得多"}},
     {typeInto(kHtml, "<p>新</p>"), menu("mnuFileSaveAs", "a.html")},
     {"<p>新</p>", false, "a.html"}, kUntouched, kUntouched,
     "<dir>/a.html", kHtml, {"save html"}, {{"a.html", "<p>新</p>"}}},
    {"save_as_keeps_the_name_as_typed_without_adding_an_extension",
     {},
     {typeInto(kHtml, "x"), menu("mnuFileSaveAs", "page")},
     {"x", false, "page"}, kUntouched, kUntouched,
     "<dir>/page", kHtml, {"save html"}, {{"page", "x"}}},
    {"html_save_as_leaves_the_css_and_js_panes_alone",
     {},
     {typeInto(kHtml, "<p>页</p>"), typeInto(kCss, "p{}"), typeInto(kJs, "var a;"),
      menu("mnuFileSaveAs", "a.html")},
     {"<p>页</p>", false, "a.html"}, {"p{}", true, nullptr}, {"var a;", true, nullptr},
     "<dir>/a.html", kHtml, {"save html"}, {{"a.html", "<p>页</p>"}}},
    {"double_click_on_label4_shows_the_css_pane_then_saves_it",
     {},
     {typeInto(kHtml, "<p>页</p>"), typeInto(kCss, "body{}"), doubleClick(kCss, "style.css")},
     {"<p>页</p>", true, nullptr}, {"body{}", false, "style.css"}, kUntouched,
     "<dir>/style.css", kCss, {"save css"}, {{"style.css", "body{}"}}},
    {"a_css_pane_with_a_file_saves_on_double_click_without_asking",
     {},
     {typeInto(kCss, "a{}"), doubleClick(kCss, "style.css"), typeInto(kCss, "b{}"),
      doubleClick(kCss)},
     kUntouched, {"a{}b{}", false, "style.css"}, kUntouched,
     "<dir>/style.css", kCss, {"save css"}, {{"style.css", "a{}b{}"}}},
    {"save_as_of_the_js_pane_sets_the_window_caption_to_its_path",
     {},
     {typeInto(kJs, "var 变量 = 1;"), doubleClick(kJs, "code.js")},
     kUntouched, kUntouched, {"var 变量 = 1;", false, "code.js"},
     "<dir>/code.js", kJs, {"save js"}, {{"code.js", "var 变量 = 1;"}}},
    {"cancelled_js_save_as_keeps_the_js_pane_unsaved",
     {},
     {typeInto(kJs, "let b;"), doubleClick(kJs, "")},
     kUntouched, kUntouched, {"let b;", true, nullptr},
     "Tavelin 2.0", kJs, {"save js"}, {}},
    {"double_click_on_label1_shows_and_saves_the_html_pane",
     {},
     {typeInto(kHtml, "<p>页</p>"), click(kCss), doubleClick(kHtml, "a.html")},
     {"<p>页</p>", false, "a.html"}, kUntouched, kUntouched,
     "<dir>/a.html", kHtml, {"save html"}, {{"a.html", "<p>页</p>"}}},
    {"toolbar_open_and_save_run_the_same_commands_as_the_menu",
     {{"opened.html", "<p>原文</p>"}},
     {toolbar("打开", "opened.html"), typeInto(kHtml, "<p>加</p>"), toolbar("保存")},
     {"<p>原文</p><p>加</p>", false, "opened.html"}, kUntouched, kUntouched,
     "<dir>/opened.html", kHtml, {"open"}, {{"opened.html", "<p>原文</p><p>加</p>"}}},
    {"toolbar_new_empties_the_html_pane",
     {},
     {typeInto(kHtml, "<p>草稿</p>"), toolbar("新建")},
     {"", true, nullptr}, kUntouched, kUntouched,
     "Tavelin", kHtml, {}, {}},
    // Undo of an Open or New brings back the earlier text with the file it belongs to, and Redo
    // the opened file with the format it was read in: Save never writes one file's text over
    // another's.
    {"save_as_a_then_open_gbk_b_then_undo_then_save_writes_a_in_utf8_and_leaves_b",
     {{"b.html", "<meta charset=\"gbk\">\r\n<p>\xd6\xd0</p>"}},
     {typeInto(kHtml, "<p>旧</p>"), menu("mnuFileSaveAs", "a.html"), menu("mnuFileOpen", "b.html"),
      undo(kHtml), typeInto(kHtml, "<p>改</p>"), menu("mnuFileSave")},
     {"<p>旧</p><p>改</p>", false, "a.html"}, kUntouched, kUntouched,
     "<dir>/a.html", kHtml, {"save html", "open"},
     {{"a.html", "<p>旧</p><p>改</p>"}, {"b.html", "<meta charset=\"gbk\">\r\n<p>\xd6\xd0</p>"}}},
    {"open_gbk_b_then_undo_then_redo_then_save_writes_b_in_its_own_bytes",
     {{"b.html", "<meta charset=\"gbk\">\r\n<p>\xd6\xd0</p>"}},
     {typeInto(kHtml, "<p>旧</p>"), menu("mnuFileSaveAs", "a.html"), menu("mnuFileOpen", "b.html"),
      undo(kHtml), redo(kHtml), typeInto(kHtml, "<p>加</p>"), menu("mnuFileSave")},
     {"<meta charset=\"gbk\">\n<p>中</p><p>加</p>", false, "b.html"}, kUntouched, kUntouched,
     "<dir>/b.html", kHtml, {"save html", "open"},
     {{"a.html", "<p>旧</p>"}, {"b.html", "<meta charset=\"gbk\">\r\n<p>\xd6\xd0</p><p>\xbc\xd3</p>"}}},
    {"save_as_a_then_new_then_undo_then_save_writes_a_without_a_dialog",
     {},
     {typeInto(kHtml, "<p>一</p>"), menu("mnuFileSaveAs", "a.html"), menu("mnuFileNew"),
      undo(kHtml), typeInto(kHtml, "<p>二</p>"), menu("mnuFileSave")},
     {"<p>一</p><p>二</p>", false, "a.html"}, kUntouched, kUntouched,
     "<dir>/a.html", kHtml, {"save html"}, {{"a.html", "<p>一</p><p>二</p>"}}},
    {"open_into_an_untitled_pane_then_undo_then_save_asks_for_a_file",
     {{"b.html", "<p>原文</p>"}},
     {typeInto(kHtml, "<p>草稿</p>"), menu("mnuFileOpen", "b.html"), undo(kHtml),
      menu("mnuFileSave", "c.html")},
     {"<p>草稿</p>", false, "c.html"}, kUntouched, kUntouched,
     "<dir>/c.html", kHtml, {"open", "save html"},
     {{"b.html", "<p>原文</p>"}, {"c.html", "<p>草稿</p>"}}},
    // The text's own U+2029, which the pane shows as a line end like any other, is saved as itself.
    {"open_a_with_u2029_then_open_b_then_undo_then_save_writes_a_as_it_was",
     {{"a.html", "<p>x\xe2\x80\xa9y</p>\n"}, {"b.html", "<p>原文</p>"}},
     {menu("mnuFileOpen", "a.html"), menu("mnuFileOpen", "b.html"), undo(kHtml),
      menu("mnuFileSave")},
     {"<p>x\ny</p>\n", false, "a.html"}, kUntouched, kUntouched,
     "<dir>/a.html", kHtml, {"open", "open"},
     {{"a.html", "<p>x\xe2\x80\xa9y</p>\n"}, {"b.html", "<p>原文</p>"}}},
    // A side's binding comes back as it was when last shown, Save As included.
    {"open_b_then_undo_then_save_as_c_then_redo_and_undo_then_save_writes_c",
     {{"b.html", "<p>原文</p>"}},
     {typeInto(kHtml, "<p>旧</p>"), menu("mnuFileOpen", "b.html"), undo(kHtml),
      menu("mnuFileSaveAs", "c.html"), redo(kHtml), undo(kHtml), typeInto(kHtml, "<p>改</p>"),
      menu("mnuFileSave")},
     {"<p>旧</p><p>改</p>", false, "c.html"}, kUntouched, kUntouched,
     "<dir>/c.html", kHtml, {"open", "save html"},
     {{"b.html", "<p>原文</p>"}, {"c.html", "<p>旧</p><p>改</p>"}}},
};
// clang-format on

// What each kind of dialog must be shown with: its title and exactly its filter, and no flags.
struct DialogSettings {
  const char* kind;
  const char* title;
  const char* filter;
};
// Maps a name from Sequence::dialogs to the title and filter the dialog must be shown with.
DialogSettings settingsOf(const QString& shown) {
  // The open dialog's filter is compared as one exact string, so its entries, their order and
  // their separators all matter.
  if (shown == u"open")
    return {"open", "打开",
            "html超文本文件|*.html|Text文本文件|*.txt|Word文本文件|*.doc|RTF文本文件|*.rtf|"
            "C语言文件|*.C|HTML源文件|*.html|CSS源文件|*.css|JS源文件|*.js|INF文件|*.inf|"
            "INI文本文件|*.ini|ASM文本文件|*.asm|log文件|*.log|BAT源文件|*.bat|所有文件|*.*"};
  if (shown == u"save html") return {"save", "另存为", "html超文本文件(*.html)|*.html"};
  if (shown == u"save css") return {"save", "另存为", "CSS文件(*.css)|*.css"};
  if (shown == u"save js") return {"save", "另存为", "js文件(*.js)|*.js"};
  // An unknown name records a failure but returns empty settings, so the comparison loop still
  // runs and reports the other dialogs.
  ADD_FAILURE() << "unknown dialog " << shown.toStdString();
  return {"", "", ""};
}

// Runs one Sequence per instance on top of the FileCommands fixture, which supplies the form, the
// scripted dialogs and the test folder.
class PaneStateMachine : public FileCommands, public ::testing::WithParamInterface<Sequence> {
 protected:
  // Queues the dialog reply first and then performs the action, since a command that opens a file
  // dialog takes its reply from the scripted dialog while it runs.
  void run(const Step& step) {
    if (step.answer) {
      // An empty answer stands for the user closing the dialog without a choice; any other answer
      // is a file name joined to the test's folder.
      if (*step.answer)
        dialog.answerFile(path(QString::fromUtf8(step.answer)));
      else
        dialog.cancelFile();
    }
    switch (step.kind) {
      case Step::Type:
        typeAtEnd(step.pane, QString::fromUtf8(step.what));
        break;
      case Step::Menu:
        chooseMenu(step.what);
        break;
      case Step::Toolbar:
        pressToolbar(step.what);
        break;
      case Step::Click:
        // A plain left click on the label, which only shows the pane, unlike the double-click
        // below, which may also save it.
        QTest::mouseClick(widget(kPanes[step.pane].label), Qt::LeftButton);
        break;
      case Step::DblClick:
        doubleClickLabel(step.pane);
        break;
      case Step::Undo:
        // Ctrl+Z undoes; Ctrl+Shift+Z below redoes.
        QTest::keyClick(pane(step.pane), Qt::Key_Z, Qt::ControlModifier);
        break;
      case Step::Redo:
        QTest::keyClick(pane(step.pane), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    }
  }
  // Puts the test's folder in place of "<dir>", so "<dir>/a.html" becomes the folder path followed
  // by "/a.html"; captions without "<dir>", such as "Tavelin 2.0", pass through unchanged.
  QString inFolder(const char* text) {
    return QString::fromUtf8(text).replace(u"<dir>"_s, dir.path());
  }
};

// Writes the starting files, replays every step, then checks each pane, the window caption, the
// dialogs in order, the whole folder and that no question was asked.
TEST_P(PaneStateMachine, FlagsCaptionsDialogsAndFilesFollowTheUser) {
  const Sequence& s = GetParam();
  // The starting files are written before any step, so an Open step finds them in place.
  for (const FileAfter& f : s.filesBefore) writeFile(path(QString::fromUtf8(f.name)), f.bytes);
  for (const Step& step : s.steps) run(step);

  // These four arrays line up by index, so kHtml, kCss and kJs must number their entries in
  // exactly that order.
  const PaneAfter* expected[] = {&s.html, &s.css, &s.js};
  const QString* files[] = {&form->strHtmlFile, &form->strCssFile, &form->strJsFile};
  const editor::Boolean* hasFile[] = {&form->blnHtmlHasFile, &form->blnCssHasFile,
                                      &form->blnJsHasFile};
  const editor::Boolean* dirty[] = {&form->blnHtmlDirty, &form->blnCssDirty, &form->blnJsDirty};
  for (int i : {kHtml, kCss, kJs}) {
    // Names the pane in every failure below, since the same checks run for all three.
    SCOPED_TRACE(kPanes[i].box);
    const PaneAfter& want = *expected[i];
    EXPECT_EQ(pane(i)->toPlainText(), QString::fromUtf8(want.text));
    EXPECT_EQ(*dirty[i], want.dirty ? editor::vbTrue : editor::vbFalse);
    // A pane's caption is its clean caption, followed by "(未保存)" exactly while its dirty flag is
    // set.
    EXPECT_EQ(caption(i),
              QString::fromUtf8(kPanes[i].clean) + (want.dirty ? u"(未保存)"_s : u""_s));
    EXPECT_EQ(*hasFile[i], want.file ? editor::vbTrue : editor::vbFalse);
    // The form stores the full path, so the expected bare name is joined to the folder first; a
    // pane without a file must hold an empty string.
    EXPECT_EQ(*files[i], want.file ? path(QString::fromUtf8(want.file)) : QString());
    const bool shown = i == s.shown;
    // The shown pane's label must carry the first colour value and every other label the second.
    EXPECT_EQ(form->window().label(kPanes[i].label).backColor(), shown ? 0x80000003u : 0x8000000Fu);
    // Heights are checked only when a pane other than HTML is shown: that pane must be 625 high
    // and the other two 0.
    if (s.shown != kHtml) {
      EXPECT_EQ(pane(i)->height(), shown ? 625 : 0);
    }
  }
  // The window caption may hold the folder's path, so the expected value is expanded first.
  EXPECT_EQ(windowCaption(), inFolder(s.windowCaption));

  // ASSERT rather than EXPECT, so the loop below never reads past the dialogs that were actually
  // shown.
  ASSERT_EQ(dialog.shown().size(), s.dialogs.size());
  for (size_t i = 0; i < s.dialogs.size(); ++i) {
    SCOPED_TRACE(s.dialogs[i]);
    const DialogSettings want = settingsOf(QString::fromUtf8(s.dialogs[i]));
    const ScriptedDialog::Shown& got = dialog.shown()[i];
    EXPECT_EQ(got.kind, QString::fromUtf8(want.kind));
    EXPECT_EQ(got.title, QString::fromUtf8(want.title));
    EXPECT_EQ(got.filter, QString::fromUtf8(want.filter));
    // Every file dialog must be shown with no flags at all.
    EXPECT_EQ(got.flags, 0);
  }
  // A reply queued but never taken means a dialog the sequence expected was never shown.
  EXPECT_TRUE(dialog.allAnswersUsed());

  // Compared as a map of name to bytes for the whole folder, so a stray file or an extra byte
  // fails, whatever order filesAfter lists them in.
  std::map<QString, QByteArray> wantFiles;
  for (const FileAfter& f : s.filesAfter) wantFiles[QString::fromUtf8(f.name)] = f.bytes;
  EXPECT_EQ(filesOnDisk(), wantFiles);
  // No file command asks the user anything of its own.
  EXPECT_TRUE(messageBox.questions.empty());
}

// Each instance is named after its Sequence's name, so a failing case can be picked out by that
// name.
INSTANTIATE_TEST_SUITE_P(FileCommands, PaneStateMachine, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Undo ----

// New and Open replace the whole text as one edit, so one undo brings back what was there.
struct UndoCase {
  const char* name;
  // Runs the New or Open command against the fixture, setting up any file and dialog reply it
  // needs first.
  void (*replace)(FileCommands&);
};
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

// Runs once per UndoCase, checking that the command replacing the HTML text is a single undo step.
class ReplacingIsUndoable : public FileCommands, public ::testing::WithParamInterface<UndoCase> {};

const UndoCase kUndoCases[] = {
    {"new", [](FileCommands& t) { t.chooseMenu("mnuFileNew"); }},
    {"open",
     [](FileCommands& t) {
       // A two-line file whose text differs from the pane's, so the check that the text changed
       // holds for Open.
       t.writeFile(t.path(u"opened.html"_s), "<p>打开的</p>\n<p>两行</p>");
       t.dialog.answerFile(t.path(u"opened.html"_s));
       t.chooseMenu("mnuFileOpen");
     }},
};

TEST_P(ReplacingIsUndoable, OneUndoBringsBackThePreviousText) {
  // The text is first put in the pane and then typed, so the undo must bring back both, not only
  // the last input.
  putHtml(u"<p>第一段</p>\n<p>第二段</p>"_s);
  typeAtEnd(kHtml, u"<p>打的字</p>"_s);
  const QString before = pane(kHtml)->toPlainText();

  GetParam().replace(*this);
  // Stops the test if the command left the text as it was, since the undo check below would then
  // pass without proving anything.
  ASSERT_NE(pane(kHtml)->toPlainText(), before);

  // Exactly one Ctrl+Z must restore the earlier text; if New or Open counted as several edits, the
  // text would still differ.
  QTest::keyClick(pane(kHtml), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(pane(kHtml)->toPlainText(), before);
}

// Instances are named "new" and "open" after their cases.
INSTANTIATE_TEST_SUITE_P(FileCommands, ReplacingIsUndoable, ::testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavelin::testing
