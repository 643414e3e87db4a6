// The engine's own inspector on the preview: in a window of its own, in Chinese, showing
// the page's elements, and still on the preview after the next Run.
#include <QApplication>

#include "EventWait.h"
#include "PreviewFixture.h"

namespace tavelin::testing {
namespace {

using namespace Qt::StringLiterals;

class DeveloperTools : public Preview {
 protected:
  QWebEngineView* inspector() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* view = top->findChild<QWebEngineView*>(u"WebBrowser1DevTools"_s)) return view;
    return nullptr;
  }
  QString inspectorEvaluate(const QString& expression) {
    QWebEngineView* view = inspector();
    if (!view) return u"<no inspector>"_s;
    auto answer = std::make_shared<std::optional<QString>>();
    view->page()->runJavaScript(u"String("_s + expression + u')',
                                [answer](const QVariant& value) { *answer = value.toString(); });
    if (!waitUntil([&] { return answer->has_value(); }, kLoadTimeoutMs))
      return u"<no answer from the inspector>"_s;
    return **answer;
  }
  // All the text the inspector shows, its shadow trees included: its panels live in them.
  QString inspectorText() {
    QWebEngineView* view = inspector();
    if (!view) return u"<no inspector>"_s;
    auto answer = std::make_shared<std::optional<QString>>();
    view->page()->runJavaScript(
        u"(function walk(n) { if (n.nodeType === 3) return n.data + ' ';"
        u" let t = n.shadowRoot ? walk(n.shadowRoot) : '';"
        u" for (const c of n.childNodes) t += walk(c); return t; })(document)"_s,
        [answer](const QVariant& value) { *answer = value.toString(); });
    if (!waitUntil([&] { return answer->has_value(); }, kLoadTimeoutMs))
      return u"<no answer from the inspector>"_s;
    return **answer;
  }
  bool inspectorShows(const QString& text) {
    return waitUntil([&] { return inspectorText().contains(text); }, kLoadTimeoutMs);
  }
};

TEST_F(DeveloperTools, F12OpensTheInspectorOnThePageAndItFollowsThePreviewAcrossRuns) {
  putHtml(u"<p id=\"first-page\">一</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());

  QTest::keyClick(&mainWindow(), Qt::Key_F12);

  QWebEngineView* view = inspector();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->window()->isVisible());
  EXPECT_NE(view->window(), &mainWindow());
  EXPECT_TRUE(inspectorShows(u"first-page"_s)) << inspectorText().left(2000).toStdString();
  // In the program's language: its panels' tabs are Chinese.
  EXPECT_EQ(inspectorEvaluate(u"navigator.language"_s), u"zh-CN"_s);
  EXPECT_TRUE(inspectorShows(u"控制台"_s)) << inspectorText().left(2000).toStdString();
  EXPECT_FALSE(inspectorText().contains(u"Console"_s)) << inspectorText().left(2000).toStdString();

  putHtml(u"<p id=\"second-page\">二</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  EXPECT_TRUE(inspectorShows(u"second-page"_s)) << inspectorText().left(2000).toStdString();

  // Closed and opened again, it inspects the page shown then.
  view->window()->close();
  putHtml(u"<p id=\"third-page\">三</p>"_s);
  ASSERT_TRUE(runAndWaitForPage());
  menuAction("mnuViewDevTools")->trigger();
  EXPECT_TRUE(view->window()->isVisible());
  EXPECT_TRUE(inspectorShows(u"third-page"_s)) << inspectorText().left(2000).toStdString();
}

}  // namespace
}  // namespace tavelin::testing
