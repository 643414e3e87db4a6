// The View switches, completion and the preview's width and zoom come back in the next run; the
// window's own start (toolbar shown, HTML pane in front) does not change with them.
#include <QToolBar>
#include <functional>

#include "RememberingFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

struct Switch {
  const char* name;
  std::function<void(Remembering&)> change;  // from the described start
  std::function<bool(Remembering&)> changed;
};
void PrintTo(const Switch& s, std::ostream* os) { *os << s.name; }

const Switch kSwitches[] = {
    {"live_preview", [](Remembering& t) { t.chooseMenu("mnuViewLive"); },
     [](Remembering& t) { return t.menuAction("mnuViewLive")->isChecked(); }},
    {"line_numbers", [](Remembering& t) { t.chooseMenu("mnuViewLineNumbers"); },
     [](Remembering& t) {
       return !t.form->lineNumbersShown() && !t.menuAction("mnuViewLineNumbers")->isChecked();
     }},
    {"sync_highlight", [](Remembering& t) { t.chooseMenu("mnuViewSync"); },
     [](Remembering& t) {
       return !t.form->syncHighlight() && !t.menuAction("mnuViewSync")->isChecked();
     }},
    {"preview_zoom",
     [](Remembering& t) {
       t.chooseMenu("mnuViewZoomIn");
       t.chooseMenu("mnuViewZoomIn");
     },
     [](Remembering& t) { return t.form->previewZoom() == 1.25; }},
    {"device_width", [](Remembering& t) { t.chooseMenu("mnuViewWidthTablet"); },
     [](Remembering& t) {
       return t.form->previewWidth() == 768 && t.menuAction("mnuViewWidthTablet")->isChecked() &&
              !t.menuAction("mnuViewWidthOwn")->isChecked();
     }},
    {"completion", [](Remembering& t) { t.form->setCompletion(false); },
     [](Remembering& t) { return !t.form->completion(); }},
    {"pane_zoom", [](Remembering& t) { t.chooseMenu("mnuViewPaneZoomOut"); },
     [](Remembering& t) {
       return t.form->paneZoom() == 0.9 && t.qtWindow().pane("RichTextBox3").zoom() == 0.9;
     }},
};

class RememberedSwitch : public Remembering, public ::testing::WithParamInterface<Switch> {};

// Each switch alone: it comes back changed, and every other switch comes back as described, so
// no two switches share a key or overwrite each other.
TEST_P(RememberedSwitch, ComesBackInTheNextRunAndAlone) {
  GetParam().change(*this);
  ASSERT_TRUE(GetParam().changed(*this));
  restart();
  for (const Switch& s : kSwitches)
    EXPECT_EQ(s.changed(*this), std::string_view(s.name) == GetParam().name) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Switches, RememberedSwitch, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Remembering, SwitchedBackTheDefaultIsRememberedToo) {
  chooseMenu("mnuViewLineNumbers");
  restart();
  chooseMenu("mnuViewLineNumbers");
  restart();
  EXPECT_TRUE(form->lineNumbersShown());
}

TEST_F(Remembering, TheWindowsOwnStartIsNotRemembered) {
  chooseMenu("mnuViewToolbar");
  QTest::mouseClick(widget("Label4"), Qt::LeftButton);
  ASSERT_EQ(pane(kHtml)->height(), 0);
  restart();
  EXPECT_TRUE(menuAction("mnuViewToolbar")->isChecked());
  EXPECT_TRUE(widget<QToolBar>("tbToolBar")->isVisible());
  // The HTML pane lies in front: what shows at its middle is the HTML pane.
  QWidget* html = pane(kHtml);
  ASSERT_GT(html->height(), 0);
  QWidget* shown = html->parentWidget()->childAt(html->geometry().center());
  EXPECT_TRUE(shown == html || html->isAncestorOf(shown));
}

TEST_F(Remembering, ADamagedSettingsFileStartsFromTheDefaults) {
  chooseMenu("mnuViewLineNumbers");
  chooseMenu("mnuViewWidthPhone");
  form.reset();
  writeFile(settingsFile(), QByteArray("\x00\xff[\x01\xfe\n\x80\x81[broken\n=\x02", 17));
  restart();
  EXPECT_TRUE(form->lineNumbersShown());
  EXPECT_EQ(form->previewWidth(), 0);
  EXPECT_EQ(form->previewZoom(), 1);
  EXPECT_TRUE(recentShown().isEmpty());
  // What changes now is remembered in a clean file.
  chooseMenu("mnuViewSync");
  restart();
  EXPECT_FALSE(form->syncHighlight());
}

// Values this program never writes: a width the View menu does not offer, a zoom that is no
// number. The described start stands rather than a page laid out at a width nobody chose.
TEST_F(Remembering, ValuesTheProgramNeverWritesAreIgnored) {
  form.reset();
  writeFile(
      settingsFile(),
      "[view]\nlineNumbers=perhaps\n[preview]\nwidth=12345\nzoom=nan\n[edit]\ncompletion=0\n");
  restart();
  EXPECT_TRUE(form->lineNumbersShown());
  EXPECT_EQ(form->previewWidth(), 0);
  EXPECT_EQ(form->previewZoom(), 1);
  EXPECT_TRUE(form->completion());
}

TEST_F(Remembering, AZoomBeyondTheStepsComesBackWithinThem) {
  form.reset();
  writeFile(settingsFile(), "[preview]\nzoom=40\n");
  restart();
  EXPECT_EQ(form->previewZoom(), 5.0);
}

}  // namespace
}  // namespace tavelin::testing
