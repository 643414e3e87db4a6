// The link between the panes and the preview's elements, on the real engine: the caret's element
// (or every element of the caret's rule) outlined over the page with the page's own boxes, on pages
// the browser reshapes; a click in inspect mode (or Ctrl+click) puts the HTML pane's caret at the
// element's start tag and names the rules that match it. None of it shows to the page's scripts.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "EventWait.h"
#include "PreviewFixture.h"
#include "preview/ElementLink.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::ElementLink;
using platform::OutlineResult;

class ElementLinkTest : public Preview {
 protected:
  ElementLink* link() { return browser() ? browser()->findChild<ElementLink*>() : nullptr; }

  // Shows the page, and watches what the link outlines from then on.
  void show(const QString& html, const QString& css = {}) {
    putHtml(html);
    putCss(css);
    ASSERT_TRUE(runAndWaitForPage());
    ASSERT_NE(link(), nullptr);
    QObject::connect(link(), &ElementLink::outlined, link(),
                     [this](const OutlineResult& result) { results_.push_back(result); });
  }

  // Puts the caret of a pane at a place and waits for the outline that follows it: the caret's
  // pause has ended and the newest request is answered.
  std::optional<OutlineResult> caretAt(const char* pane, qsizetype offset) {
    auto* edit = widget<QTextEdit>(pane);
    QTextCursor caret = edit->textCursor();
    caret.setPosition(int(offset));
    edit->setTextCursor(caret);
    const std::size_t before = results_.size();
    auto* rest = mainWindow().findChild<QTimer*>(u"Timer3"_s);
    if (!waitUntil([&] { return !rest->isActive() && link()->idle() && results_.size() > before; },
                   kLoadTimeoutMs))
      return std::nullopt;
    return results_.back();
  }

  // An element's box as the page itself measures it; empty when the page has no such element.
  QRectF pageBox(const QString& selector) {
    const QString json = evaluate(
        u"(e => e ? JSON.stringify([e.getBoundingClientRect().x, e.getBoundingClientRect().y, "
        "e.getBoundingClientRect().width, e.getBoundingClientRect().height]) : '')"
        "(document.querySelector('%1'))"_s.arg(selector));
    const QJsonArray b = QJsonDocument::fromJson(json.toUtf8()).array();
    return b.size() == 4
               ? QRectF(b[0].toDouble(), b[1].toDouble(), b[2].toDouble(), b[3].toDouble())
               : QRectF();
  }

  std::vector<OutlineResult> results_;
};

const char* const kBoxes =
    "<style>body { margin: 0 }</style>\n"
    "<div id=a style=\"margin: 10px; width: 200px; height: 90px\">A\n"
    "  <p id=b style=\"margin: 5px; height: 20px\">B text</p>\n"
    "</div>\n"
    "<script>window.sawPositions = document.querySelectorAll('[data-tavelin-at]').length;</script>";

TEST_F(ElementLinkTest, TheCaretsElementIsOutlinedWithTheBoxThePageGivesIt) {
  const QString html = QString::fromUtf8(kBoxes);
  show(html);
  const auto inContent = caretAt("RichTextBox1", html.indexOf(u"B text") + 2);
  ASSERT_TRUE(inContent);
  EXPECT_EQ(inContent->count, 1);
  ASSERT_EQ(inContent->boxes.size(), 1);
  EXPECT_EQ(inContent->boxes[0], pageBox(u"#b"_s));
  EXPECT_EQ(inContent->boxes[0].size(), QSizeF(190, 20));

  const auto inStartTag = caretAt("RichTextBox1", html.indexOf(u"id=a"));
  ASSERT_TRUE(inStartTag);
  ASSERT_EQ(inStartTag->boxes.size(), 1);
  EXPECT_EQ(inStartTag->boxes[0], pageBox(u"#a"_s));

  // The page's own scripts never met the positions, and the outline added nothing to the page.
  EXPECT_EQ(evaluate(u"window.sawPositions"_s), u"0"_s);
  EXPECT_EQ(evaluate(u"document.querySelectorAll('[data-tavelin-at]').length"_s), u"0"_s);
  EXPECT_EQ(evaluate(u"typeof tavelinLink"_s), u"undefined"_s);
  EXPECT_EQ(evaluate(u"document.body.children.length"_s), u"2"_s);
}

// Pages the browser builds otherwise than they are written; `|` marks the caret, and the element
// outlined must be the one the page finds with the selector (none: the page has lost it).
TEST_F(ElementLinkTest, AwkwardPagesStillLeadToTheRightElement) {
  struct Row {
    const char* name;
    const char* html;
    const char* element;
  };
  const Row rows[] = {
      {"implied_tbody", "<table><tr><td id=x>c|ell</td></tr></table>", "#x"},
      {"implied_html_head_body", "<title>t</title><p id=x>te|xt</p>", "#x"},
      {"misnested_tags", "<b>1<p id=x>2|</b>3</p>", "#x"},
      {"unclosed_items", "<ul><li>a<li id=x>b|<li>c</ul>", "#x"},
      {"a_base_elsewhere", "<base href=\"https://example.invalid/\"><p id=x>a|</p>", "#x"},
      {"a_frame", "<iframe id=x srcdoc=\"<p>in</p>\"|></iframe>", "#x"},
      {"moved_by_a_script", "<div id=x>a|</div><script>document.body.prepend(x)</script>", "#x"},
      {"moved_into_another_parent",
       "<section id=s></section><p id=x>a|</p><script>s.append(x)</script>", "#x"},
      {"foster_parented", "<table><tr><td>1</td></tr><div id=x>f|</div></table>", "#x"},
      {"an_item_a_script_put_first",
       "<ul><li>a</li><li>b|</li></ul>"
       "<script>document.querySelector('ul').prepend(document.createElement('li'))</script>",
       "ul > li:nth-child(3)"},
      {"class_and_text_changed_by_a_script",
       "<p>a</p><p class=c>b|</p><p>c</p>"
       "<script>const p = document.querySelectorAll('p')[1]; p.className = 'd'; "
       "p.firstChild.data = 'new';</script>",
       "p.d"},
      // Scripts set states and sources on the page's own elements all the time; the element is
      // still the one the markup made.
      {"attribute_values_changed_by_a_script",
       "<p>a</p><button aria-expanded=false data-state=closed>b|</button><p>c</p>"
       "<script>const b = document.querySelector('button'); b.setAttribute('aria-expanded', "
       "'true'); b.dataset.state = 'open';</script>",
       "button"},
      {"hidden_taken_away_by_a_script",
       "<p>a</p><div hidden>b|</div><p>c</p>"
       "<script>document.querySelector('div').hidden = false</script>",
       "div"},
      {"a_source_and_a_value_set_by_a_script",
       "<img src=a.png alt=a><input value=1|><img src=c.png alt=c>"
       "<script>document.images[0].src = 'b.png'; "
       "document.querySelector('input').setAttribute('value', '2')</script>",
       "input"},
      {"made_by_a_script_in_its_place",
       "<p id=old>a|</p><script>old.replaceWith(Object.assign(document.createElement('p'), "
       "{id: 'new'}))</script>",
       nullptr},
      {"body_rewritten_by_a_script",
       "<p id=old>a|</p><script>document.body.innerHTML = '<p id=y>new</p>'</script>", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QString html = QString::fromUtf8(row.html);
    const qsizetype caret = html.indexOf(u'|');
    html.remove(u'|');
    results_.clear();
    show(html);
    const auto outlined = caretAt("RichTextBox1", caret);
    ASSERT_TRUE(outlined);
    if (!row.element) {
      EXPECT_EQ(outlined->count, 0);
      EXPECT_FALSE(outlined->note.isEmpty());
      continue;
    }
    EXPECT_EQ(outlined->count, 1);
    ASSERT_EQ(outlined->boxes.size(), 1);
    EXPECT_EQ(outlined->boxes[0], pageBox(QString::fromUtf8(row.element)));
  }
}

// With Sync highlight on, the page learns where its elements came from as soon as it has loaded
// (or as soon as the item is turned on), so the first caret move does not wait for it; with the
// item off, nothing of it is done until a question needs it.
TEST_F(ElementLinkTest, ThePlacesAreLearnedAheadOnlyWhileTheCaretIsFollowed) {
  struct Row {
    const char* name;
    bool followedAtLoad;
    bool turnedOnAfter;
    bool learned;
  };
  const Row rows[] = {
      {"followed", true, false, true},
      {"not_followed", false, false, false},
      {"followed_from_after_the_load", false, true, true},
  };
  QAction* sync = menuAction("mnuViewSync");
  ASSERT_NE(sync, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (sync->isChecked() != row.followedAtLoad) sync->trigger();
    show(QString::fromUtf8(kBoxes));
    if (row.turnedOnAfter) sync->trigger();
    // Asked in the link's own world, after whatever the link sent on the load: a question with no
    // element still says whether the places are known.
    std::optional<bool> unlearned;
    browser()->page()->runJavaScript(
        u"tavelinLink.element([]).unlearned === true"_s, QWebEngineScript::ApplicationWorld,
        [&unlearned](const QVariant& answer) { unlearned = answer.toBool(); });
    ASSERT_TRUE(waitUntil([&] { return unlearned.has_value(); }, kLoadTimeoutMs));
    EXPECT_EQ(!*unlearned, row.learned);
  }
  // Off, the first question learns them: a Ctrl+click still finds the element's start tag.
  if (sync->isChecked()) sync->trigger();
  const QString html = QString::fromUtf8(kBoxes);
  show(html);
  std::optional<preview::PickedElement> picked;
  link()->picked = [&picked](const preview::PickedElement& e) { picked = e; };
  QWidget* target = browser()->focusProxy() ? browser()->focusProxy() : browser();
  QTest::mouseClick(target, Qt::LeftButton, Qt::ControlModifier,
                    target->mapFrom(browser(), pageBox(u"#b"_s).center().toPoint()));
  ASSERT_TRUE(waitUntil([&] { return picked.has_value(); }, kLoadTimeoutMs));
  EXPECT_EQ(picked->start, html.indexOf(u"<p id=b"));
}

// A page laid out at a phone's width and zoomed: the page measures the element in its own pixels,
// and the outline is drawn where the view shows those pixels.
TEST_F(ElementLinkTest, TheOutlineIsDrawnOverTheElementAtADeviceWidthAndAZoom) {
  const QString html =
      u"<style>body { margin: 0 }</style>\n"
      "<p style=\"height: 150px\">top</p>\n"
      "<div id=x style=\"margin-left: 30px; width: 300px; height: 40px\">x</div>\n"_s;
  menuAction("mnuViewWidthPhone")->trigger();
  form->setPreviewZoom(1.25);
  show(html);
  ASSERT_TRUE(
      waitUntil([&] { return std::abs(evaluate(u"window.innerWidth"_s).toInt() - 375) <= 1; },
                kLoadTimeoutMs));
  const qreal zoom = browser()->zoomFactor();
  ASSERT_NE(zoom, 1.0);

  const auto outlined = caretAt("RichTextBox1", html.indexOf(u"x</div>"));
  ASSERT_TRUE(outlined);
  ASSERT_EQ(outlined->boxes.size(), 1);
  const QRectF box = pageBox(u"#x"_s);
  EXPECT_EQ(outlined->boxes[0], box);
  // Laid out at a fractional scale, the engine's lengths are fractions of a pixel off.
  EXPECT_NEAR(box.width(), 300, 0.1);
  EXPECT_NEAR(box.height(), 40, 0.1);

  // Where the overlay actually painted: the extent of its non-transparent pixels, in the view's
  // pixels, against the page's box scaled by the view's zoom.
  auto* overlay = browser()->findChild<QWidget*>(u"outline"_s);
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->geometry(), browser()->rect());
  const QImage painted = overlay->grab().toImage();
  QRect drawn;
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x)
      if (qAlpha(painted.pixel(x, y)) > 0) drawn |= QRect(x, y, 1, 1);
  const QRectF expected(box.topLeft() * zoom, box.size() * zoom);
  ASSERT_FALSE(drawn.isEmpty());
  EXPECT_NEAR(drawn.left(), expected.left(), 1.0);
  EXPECT_NEAR(drawn.top(), expected.top(), 1.0);
  EXPECT_NEAR(drawn.right() + 1, expected.right(), 1.0);
  EXPECT_NEAR(drawn.bottom() + 1, expected.bottom(), 1.0);
}

TEST_F(ElementLinkTest, ARulesCaretOutlinesEveryElementItMatchesWithTheirCount) {
  QString many;
  for (int i = 0; i < 50000; ++i) many += u"<i></i>"_s;
  const QString html =
      u"<style>\nul > li::before { content: '-' }\n</style>\n"
      "<ul><li>1</li><li>2</li><li>3</li></ul>"_s +
      many;
  const QString css = u"li:nth-child(2) { color: red }\ni { }\nli[ { }\n"_s;
  show(html, css);

  const auto inStyle = caretAt("RichTextBox1", html.indexOf(u"content"));
  ASSERT_TRUE(inStyle);
  EXPECT_EQ(inStyle->count, 3);
  EXPECT_EQ(inStyle->boxes.size(), 3);

  const auto inCssPane = caretAt("RichTextBox2", css.indexOf(u"color"));
  ASSERT_TRUE(inCssPane);
  EXPECT_EQ(inCssPane->count, 1);
  ASSERT_EQ(inCssPane->boxes.size(), 1);
  EXPECT_EQ(inCssPane->boxes[0], pageBox(u"li:nth-child(2)"_s));

  const auto thousands = caretAt("RichTextBox2", css.indexOf(u"i {") + 1);
  ASSERT_TRUE(thousands);
  EXPECT_EQ(thousands->count, 50000);

  const auto invalid = caretAt("RichTextBox2", css.indexOf(u"li[") + 1);
  ASSERT_TRUE(invalid);
  EXPECT_EQ(invalid->count, 0);
  EXPECT_EQ(invalid->note, u"选择器无效，无法高亮"_s);
  EXPECT_EQ(evaluate(u"document.title"_s), u""_s);
}

TEST_F(ElementLinkTest, TheCaretFollowsAnEditedPaneAndTheItemTurnsTheOutlineOff) {
  const QString html = QString::fromUtf8(kBoxes);
  show(html);
  // Typed after Run, before the element: the caret's place is found in the page that is shown.
  auto* pane = widget<QTextEdit>("RichTextBox1");
  pane->moveCursor(QTextCursor::Start);
  type(pane, u"<!-- 新 -->"_s);
  const auto moved = caretAt("RichTextBox1", pane->toPlainText().indexOf(u"B text"));
  ASSERT_TRUE(moved);
  ASSERT_EQ(moved->boxes.size(), 1);
  EXPECT_EQ(moved->boxes[0], pageBox(u"#b"_s));

  QAction* sync = menuAction("mnuViewSync");
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->text(), u"同步高亮(&H)"_s);
  EXPECT_TRUE(sync->isChecked());
  sync->trigger();
  EXPECT_FALSE(sync->isChecked());
  const std::size_t before = results_.size();
  QTextCursor caret = pane->textCursor();
  caret.setPosition(int(pane->toPlainText().indexOf(u"id=a")));
  pane->setTextCursor(caret);
  // Only the caret's pause leads to an outline, and it is not started while the item is off.
  EXPECT_FALSE(mainWindow().findChild<QTimer*>(u"Timer3"_s)->isActive());
  QCoreApplication::processEvents();
  EXPECT_TRUE(link()->idle());
  EXPECT_EQ(results_.size(), before);
}

TEST_F(ElementLinkTest, AClickInInspectModePutsTheCaretAtTheElementsStartTag) {
  const QString html = QString::fromUtf8(kBoxes) +
                       u"\n<script>const s = document.createElement('section'); s.id = 'made'; "
                       "s.style.height = '30px'; document.body.append(s);\n"
                       "addEventListener('mousedown', () => window.clicked = true);</script>"_s;
  const QString css =
      u"body { }\n#b,\np { color: blue }\n@media (min-width: 1px) { div p { } }\n"
      "@media (max-width: 1px) { p { } }\nsection { }\n"_s;
  show(html, css);
  QAction* inspect = menuAction("mnuViewInspect");
  ASSERT_NE(inspect, nullptr);
  EXPECT_EQ(inspect->text(), u"检查元素(&E)"_s);

  struct Pick {
    bool ctrl;
    const char* selector;
    qsizetype caret;  // -1: the pane's caret stays
    QStringList lines;
  };
  const qsizetype b = html.indexOf(u"<p id=b");
  const Pick picks[] = {
      {true,
       "#b",
       b,
       {u"<p>"_s, u"CSS代码编辑区 第 2 行：#b, p"_s,
        u"CSS代码编辑区 第 4 行：div p  @media (min-width: 1px)"_s}},
      {false,
       "#made",
       -1,
       {u"<section>：脚本生成的元素，代码中没有它的标签"_s, u"CSS代码编辑区 第 6 行：section"_s}},
  };
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.selector);
    if (!pick.ctrl && !inspect->isChecked()) inspect->trigger();
    std::optional<preview::PickedElement> picked;
    link()->picked = [&, was = link()->picked](const preview::PickedElement& e) {
      if (was) was(e);
      picked = e;
    };
    // Away from the element first, so a caret put there is the click's doing.
    widget<QTextEdit>("RichTextBox1")->moveCursor(QTextCursor::End);
    const QPoint at = pageBox(QString::fromUtf8(pick.selector)).center().toPoint();
    QWidget* target = browser()->focusProxy() ? browser()->focusProxy() : browser();
    QTest::mouseClick(target, Qt::LeftButton, pick.ctrl ? Qt::ControlModifier : Qt::NoModifier,
                      target->mapFrom(browser(), at));
    ASSERT_TRUE(waitUntil([&] { return picked.has_value(); }, kLoadTimeoutMs));
    EXPECT_EQ(ElementLink::describe(*picked), pick.lines.join(u'\n'));
    if (pick.caret >= 0) {
      EXPECT_EQ(widget<QTextEdit>("RichTextBox1")->textCursor().position(), pick.caret);
      EXPECT_GT(widget<QTextEdit>("RichTextBox1")->height(), 0);
    } else {
      EXPECT_EQ(widget<QTextEdit>("RichTextBox1")->textCursor().position(),
                widget<QTextEdit>("RichTextBox1")->toPlainText().size());
    }
  }
  // The clicks were the editor's: the page never saw them.
  EXPECT_EQ(evaluate(u"window.clicked === undefined"_s), u"true"_s);
}

}  // namespace
}  // namespace tavelin::testing
