// What the page the preview shows is made of: the three panes as they are now, and the files of
// the page's folder, served by the program itself. Each set-up is read back from the page's DOM.
#include <QDir>
#include <QImage>

#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

struct PageCase {
  const char* name;
  void (*arrange)(Preview&);
  const char* expression;  // JavaScript, read back as text
  const char* expected;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PanesPage : public Preview, public ::testing::WithParamInterface<PageCase> {};

// The HTML pane saved as site/page.html, with `html` as its text from then on.
void givenSavedPage(Preview& t, const QString& html) {
  ASSERT_TRUE(QDir().mkpath(t.path(u"site"_s)));
  t.putHtml(html);
  t.saveHtmlAs(u"site/page.html"_s);
  ASSERT_EQ(t.form->strHtmlFile, t.path(u"site/page.html"_s));
}

// A pane given a file through its label, as the user saves it, then edited without saving.
void givenSavedPane(Preview& t, const char* label, const QString& fileName, const QString& saved,
                    const QString& unsaved) {
  t.qtWindow()
      .pane(std::string_view(label) == "Label4" ? "RichTextBox2" : "RichTextBox3")
      .setText(saved);
  t.dialog.answerFile(t.path(fileName));
  Preview::doubleClick(t.widget(label));
  ASSERT_EQ(Preview::readFile(t.path(fileName)), saved);
  t.qtWindow()
      .pane(std::string_view(label) == "Label4" ? "RichTextBox2" : "RichTextBox3")
      .setText(unsaved);
}

const PageCase kPageCases[] = {
    {"css_pane_rule_is_in_the_computed_style",
     [](Preview& t) {
       t.putHtml(
           u"<!DOCTYPE html><html><head><title>t</title></head><body><p id=t>x</p></body></html>"_s);
       t.putCss(u"#t { color: rgb(1, 2, 3); }"_s);
     },
     "getComputedStyle(document.getElementById('t')).color", "rgb(1, 2, 3)"},
    {"js_pane_acts_on_the_page",
     [](Preview& t) {
       t.putHtml(u"<p id=t>原文</p>"_s);
       t.putJs(u"document.getElementById('t').textContent = '脚本改写';"_s);
     },
     "document.getElementById('t').textContent", "脚本改写"},
    // A page without head or body still gets both panes, in standards mode.
    {"panes_join_a_fragment_without_head_or_body",
     [](Preview& t) {
       t.putHtml(u"<!DOCTYPE html>\n<p id=t>x</p>"_s);
       t.putCss(u"p { margin-left: 7px }"_s);
       t.putJs(u"document.body.dataset.js = 'ran';"_s);
     },
     "document.compatMode + getComputedStyle(document.getElementById('t')).marginLeft + "
     "document.body.dataset.js",
     "CSS1Compat7pxran"},
    // The pane's own end tag inside its text does not end the element the pane is joined in as.
    {"pane_text_holding_its_end_tag_stays_whole",
     [](Preview& t) {
       t.putHtml(u"<p id=t></p>"_s);
       t.putJs(u"document.getElementById('t').textContent = '</script><b>' + 'ok';"_s);
     },
     "document.getElementById('t').textContent + document.querySelectorAll('b').length",
     "</script><b>ok0"},
    {"after_save_as_an_unsaved_change_shows",
     [](Preview& t) {
       givenSavedPage(t, u"<p id=t>已保存</p>"_s);
       t.putHtml(u"<p id=t>未保存</p>"_s);
     },
     "document.getElementById('t').textContent", "未保存"},
    {"linked_stylesheet_that_is_the_css_panes_file_gets_the_unsaved_text",
     [](Preview& t) {
       givenSavedPage(t, u"<link rel=\"stylesheet\" href=\"style.css\"><p id=t>x</p>"_s);
       givenSavedPane(t, "Label4", u"site/style.css"_s, u"p { color: rgb(9, 9, 9) }"_s,
                      u"p { color: rgb(4, 5, 6) }"_s);
     },
     // Linked, so not joined in a second time.
     "getComputedStyle(document.getElementById('t')).color + document.querySelectorAll('style')"
     ".length",
     "rgb(4, 5, 6)0"},
    {"linked_script_that_is_the_js_panes_file_gets_the_unsaved_text",
     [](Preview& t) {
       givenSavedPage(t, u"<p id=t>x</p><script src=\"/app.js\"></script>"_s);
       givenSavedPane(t, "Label5", u"site/app.js"_s, u"document.body.dataset.v = 'saved';"_s,
                      u"document.body.dataset.v = (document.body.dataset.v || '') + 'now';"_s);
     },
     "document.body.dataset.v", "now"},
    {"image_and_json_next_to_the_saved_page_load",
     [](Preview& t) {
       givenSavedPage(
           t,
           u"<img id=i src=\"pic.png\"><script>fetch('data.json').then(r => r.json())"
           u".then(j => { document.documentElement.dataset.json = j.value; })</script>"_s);
       QImage picture(3, 2, QImage::Format_RGB32);
       picture.fill(Qt::red);
       ASSERT_TRUE(picture.save(t.path(u"site/pic.png"_s)));
       t.writeFile(t.path(u"site/data.json"_s), R"({"value": "数据"})");
     },
     "document.getElementById('i').naturalWidth + ':' + document.documentElement.dataset.json",
     "3:数据"},
    {"module_script_imports_a_sibling_module",
     [](Preview& t) {
       givenSavedPage(t,
                      u"<script type=\"module\">import { answer } from './lib/answer.js';"
                      u"document.body.dataset.answer = answer;</script>"_s);
       ASSERT_TRUE(QDir().mkpath(t.path(u"site/lib"_s)));
       t.writeFile(t.path(u"site/lib/answer.js"_s), "export const answer = 42;");
     },
     "document.body.dataset.answer", "42"},
    // Nothing outside the page's folder: a step up, an encoded step, a link that leads out and
    // an absolute path all fail, and what lies inside the folder is still served.
    {"nothing_outside_the_pages_folder_is_served",
     [](Preview& t) {
       t.writeFile(t.path(u"outside.txt"_s), "secret");
       givenSavedPage(
           t,
           QString(u"<script>const tries = ['../outside.txt', '%2e%2e/outside.txt', "
                   u"'..%2foutside.txt', 'out/outside.txt', '"_s +
                   t.path(u"outside.txt"_s) + u"', '"_s + t.fileUrl(u"x"_s).toString() +
                   u"/../../outside.txt', 'inside.txt'];"
                   u"Promise.all(tries.map(u => fetch(u).then(r => r.ok ? r.text() : 'no',"
                   u" () => 'no'))).then(a => { document.documentElement.dataset.r = a.join(); });"
                   u"</script>"_s));
       t.writeFile(t.path(u"site/inside.txt"_s), "in");
       ASSERT_TRUE(QFile::link(t.path(u"."_s), t.path(u"site/out"_s)));
     },
     "document.documentElement.dataset.r", "no,no,no,no,no,no,in"},
    // Hidden names are the keys and settings of whoever owns the folder: none is served, by
    // any way to it, while the files beside them are.
    {"no_name_beginning_with_a_dot_is_served",
     [](Preview& t) {
       givenSavedPage(
           t,
           u"<script>const tries = ['.env', 'sub/.git/config', '.git/', 'key', 'seen.txt'];"
           u"Promise.all(tries.map(u => fetch(u).then(r => r.ok ? r.text() : 'no',"
           u" () => 'no'))).then(a => { document.documentElement.dataset.r = a.join(); });</script>"_s);
       ASSERT_TRUE(QDir().mkpath(t.path(u"site/sub/.git"_s)));
       ASSERT_TRUE(QDir().mkpath(t.path(u"site/.git"_s)));
       t.writeFile(t.path(u"site/.env"_s), "TOKEN=1");
       t.writeFile(t.path(u"site/sub/.git/config"_s), "[core]");
       t.writeFile(t.path(u"site/.git/index.html"_s), "index");
       t.writeFile(t.path(u"site/seen.txt"_s), "seen");
       ASSERT_TRUE(QFile::link(t.path(u"site/.env"_s), t.path(u"site/key"_s)));
     },
     "document.documentElement.dataset.r", "no,no,no,no,seen"},
    // Each pane's script stands alone: an error in one stops none of the others.
    {"an_error_in_one_pane_does_not_stop_the_others",
     [](Preview& t) {
       t.putHtml(
           u"<script>document.documentElement.dataset.html = 'ran'; undefinedInHtml();"
           u"</script><script>document.documentElement.dataset.html2 = 'ran';</script>"_s);
       t.putJs(u"document.documentElement.dataset.js = 'ran'; undefinedInJs();"_s);
     },
     "[document.documentElement.dataset.html, document.documentElement.dataset.html2, "
     "document.documentElement.dataset.js].join()",
     "ran,ran,ran"},
    {"a_syntax_error_in_the_js_pane_leaves_the_page_running",
     [](Preview& t) {
       t.putHtml(u"<p id=t></p><script>document.getElementById('t').textContent = 'ok'</script>"_s);
       t.putJs(u"function ( {"_s);
     },
     "document.getElementById('t').textContent", "ok"},
};

TEST_P(PanesPage, ReadsBackFromThePage) {
  const PageCase& c = GetParam();
  c.arrange(*this);
  ASSERT_FALSE(HasFatalFailure());

  ASSERT_TRUE(runAndWaitForPage());

  EXPECT_EQ(readBack(QString::fromUtf8(c.expression), QString::fromUtf8(c.expected)),
            QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(PanesPage, PanesPage, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavelin::testing
