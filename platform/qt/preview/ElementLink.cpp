/*
 * Ties the preview's web view to the editor's panes. Each new main-frame document gets a script,
 * in a world the page cannot reach, that maps elements to HTML-pane offsets and answers outline,
 * hover and pick questions. outline() keeps only the newest request while a page loads or an
 * answer is pending. send() turns a request into a rule() or element() call, and showResult()
 * scales the returned boxes by the zoom and paints them on a transparent overlay. run() answers an
 * "unlearned" reply by sending the positioned copy through learn() and then asking again, while an
 * event filter on the view and its child widgets turns mouse moves into hoverAt() and taken clicks
 * into pickAt().
 */
#include "ElementLink.h"

#include <QChildEvent>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace tavelin::platform {

// Boxes over the view, in the view's pixels; the mouse goes through to the page.
class OutlineOverlay : public QWidget {
 public:
  // Mouse events pass through to whatever is below, and the translucent background means only the
  // boxes and the tag are painted over the page.
  explicit OutlineOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("outline"));
  }
  // The overlay hides itself when it has neither boxes nor a label, so an empty request leaves
  // nothing on screen. raise() keeps it above child widgets the view may have gained since.
  void show(QList<QRectF> boxes, QString label) {
    boxes_ = std::move(boxes);
    label_ = std::move(label);
    setVisible(!boxes_.isEmpty() || !label_.isEmpty());
    raise();
    update();
  }

 protected:
  // Each box gets a faint fill and a 1.5-pixel edge drawn half a pixel inside it. The label
  // becomes a dark tag padded by 6 pixels across and 3 down, pinned near the top-right corner.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor edge(0x1a, 0x73, 0xe8);
    for (const QRectF& box : boxes_) {
      painter.fillRect(box, QColor(0x1a, 0x73, 0xe8, 40));
      painter.setPen(QPen(edge, 1.5));
      painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (label_.isEmpty()) return;
    const QFontMetrics metrics(font());
    QRect tag = metrics.boundingRect(label_).adjusted(-6, -3, 6, 3);
    // For an 800-pixel-wide overlay, rect().topRight() is (799, 0), so the tag's top-right corner
    // lands at (795, 4).
    tag.moveTopRight(rect().topRight() + QPoint(-4, 4));
    painter.fillRect(tag, QColor(0x20, 0x20, 0x20, 220));
    painter.setPen(Qt::white);
    painter.drawText(tag, Qt::AlignCenter, label_);
  }

 private:
  // These are in the view's pixels: callers have already multiplied the page's boxes by the zoom.
  QList<QRectF> boxes_;
  QString label_;
};

namespace {

// Runs in the page's documents in a world of its own: its names are invisible to the page's
// scripts, and nothing it does can throw into the page's console. While the page loads it does
// nothing at all. Once it has loaded (or at the first question that needs to know where an element
// came from) the editor sends a copy of the page whose start tags carry their place in the HTML
// pane; the copy is parsed aside (inert: nothing of it loads or runs) and its elements are paired
// with the page's one parent at a time, in short slices while the page is idle, and at once along
// the way to the elements a question is about. What the page's scripts made, or remade, has no
// twin in the copy and so no place in the panes.
const char16_t kLinkScript[] =
    uR"JS((() => {
  const NAME = 'data-tavelin-at';
  let copy = null;
  const twinOf = new WeakMap(), pageOf = new WeakMap(), childrenPaired = new WeakSet();
  // What must agree for an element of the page to be the one the markup made: its name and its
  // id. Scripts change the values of the other attributes all the time (states, sources, classes,
  // styles), and add or take away some (hidden).
  const key = el => el.localName + '\0' + el.id;
  // Which attributes it has, not their values, and the text it starts with tell apart elements
  // a script added beside the page's own with the same name (a new item put first in a list).
  const exact = el => {
    let k = key(el) + '\u0001';
    if (el.hasAttributes())
      for (const name of el.getAttributeNames().sort())
        if (name !== NAME && name !== 'class' && name !== 'style' && name !== 'id') k += name + ' ';
    const first = el.firstChild;
    return k + '\u0001' + (first && first.nodeType === 3 ? first.data.trim().slice(0, 100) : '');
  };
  const childrenOf = el => {
    const list = [];
    for (let c = el.firstElementChild; c; c = c.nextElementSibling) list.push(c);
    return list;
  };
  const indexed = keys => {
    const m = new Map();
    keys.forEach((k, i) => { const a = m.get(k); if (a) a.push(i); else m.set(k, [i]); });
    return m;
  };
  const nextAt = (m, k, from) => {
    const a = m.get(k);
    if (!a) return -1;
    let lo = 0, hi = a.length;
    while (lo < hi) { const mid = (lo + hi) >> 1; if (a[mid] < from) lo = mid + 1; else hi = mid; }
    return lo < a.length ? a[lo] : -1;
  };
  const pair = (el, twin) => { twinOf.set(el, twin); pageOf.set(twin, el); };
  // An element a script moved elsewhere is found again by its id.
  const pairById = el => {
    if (!el.id || twinOf.has(el)) return;
    const twin = copy.getElementById(el.id);
    if (twin && !pageOf.has(twin) && key(twin) === key(el)) pair(el, twin);
  };
  // The children in order, skipping on whichever side skips fewer to the next exact pair: what a
  // script inserted on the page's side, what it removed on the copy's. Between exact pairs, an
  // element whose text or attributes a script changed still pairs with the copy's by name and id.
  const pairChildren = el => {
    if (childrenPaired.has(el)) return;
    childrenPaired.add(el);
    const mine = childrenOf(el), theirs = childrenOf(twinOf.get(el));
    // Most often the children are still the markup's, one for one: then they pair in order by
    // name and id alone, without reading their attributes and text (a list of thousands).
    if (mine.length === theirs.length && mine.every((c, i) => key(c) === key(theirs[i]))) {
      mine.forEach((c, i) => { if (!pageOf.has(theirs[i]) && !twinOf.has(c)) pair(c, theirs[i]); });
      return;
    }
    const mk = mine.map(exact), tk = theirs.map(exact);
    let mi = null, ti = null;
    let i = 0, j = 0, gapI = 0, gapJ = 0;
    const unpaired = [];
    const closeGap = () => {
      const gapKeys = theirs.slice(gapJ, j).map(key);
      let from = gapJ;
      for (let a = gapI; a < i; ++a) {
        const k = key(mine[a]);
        let b = from;
        while (b < j && b < from + 64 && gapKeys[b - gapJ] !== k) ++b;
        if (b < j && b < from + 64 && !pageOf.has(theirs[b]) && !twinOf.has(mine[a])) {
          pair(mine[a], theirs[b]);
          from = b + 1;
        } else {
          unpaired.push(mine[a]);
        }
      }
    };
    while (i < mine.length && j < theirs.length) {
      if (mk[i] === tk[j]) {
        closeGap();
        if (!pageOf.has(theirs[j]) && !twinOf.has(mine[i])) pair(mine[i], theirs[j]);
        gapI = ++i, gapJ = ++j;
        continue;
      }
      if (!mi) mi = indexed(mk), ti = indexed(tk);
      const there = nextAt(ti, mk[i], j), here = nextAt(mi, tk[j], i);
      if (there >= 0 && (here < 0 || there - j <= here - i)) j = there;
      else if (here >= 0) i = here;
      else ++i, ++j;
    }
    i = mine.length, j = theirs.length;
    closeGap();
    for (const made of unpaired) {
      pairById(made);
      for (const inside of made.querySelectorAll('[id]')) pairById(inside);
    }
  };
  const twinFor = el => {
    if (twinOf.has(el)) return twinOf.get(el);
    const parent = el.parentElement;
    if (parent && twinFor(parent)) pairChildren(parent);
    if (!twinOf.has(el)) pairById(el);
    return twinOf.get(el);
  };
  const pageFor = twin => {
    if (pageOf.has(twin)) return pageOf.get(twin);
    const parent = twin.parentElement;
    const el = parent && pageFor(parent);
    if (el) pairChildren(el);
    if (!pageOf.has(twin) && twin.id) {
      const moved = document.getElementById(twin.id);
      if (moved) pairById(moved);
    }
    return pageOf.get(twin);
  };
  // Pairs the whole page a slice at a time, parents before children, so that a question finds
  // most of it done and the page's own work is never held up for long.
  const pairAll = () => {
    const todo = [document.documentElement];
    const slice = () => {
      const until = performance.now() + 8;
      while (todo.length && performance.now() < until) {
        const el = todo.pop();
        if (!el || !twinOf.has(el)) continue;
        try { pairChildren(el); } catch (e) { return; }
        for (let c = el.lastElementChild; c; c = c.previousElementSibling) todo.push(c);
      }
      if (todo.length) setTimeout(slice, 0);
    };
    setTimeout(slice, 0);
  };
  // Once a document: its elements' pairs hold for as long as they live.
  const learn = text => {
    if (copy) return true;
    copy = new DOMParser().parseFromString(text, 'text/html');
    const root = document.documentElement;
    if (root && key(root) === key(copy.documentElement)) pair(root, copy.documentElement);
    pairAll();
    return true;
  };
  const placeOf = el => {
    const at = twinFor(el)?.getAttribute(NAME);
    return at == null ? -1 : Number(at);
  };
  const elementAt = at => {
    const twin = copy.querySelector('[' + NAME + '="' + Number(at) + '"]');
    return twin ? pageFor(twin) : undefined;
  };
  const rect = el => {
    const r = el.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  };
  // Boxes of the elements in sight; a selector that matches thousands costs a bounded amount.
  const inSight = list => {
    const boxes = [];
    let looked = 0;
    for (const el of list) {
      if (++looked > 20000 || boxes.length >= 2000) break;
      const r = el.getBoundingClientRect();
      if (r.bottom < 0 || r.right < 0 || r.top > innerHeight || r.left > innerWidth) continue;
      boxes.push([r.left, r.top, r.width, r.height]);
    }
    return boxes;
  };
  const guard = f => (...args) => { try { return f(...args); } catch (e) { return {error: 'failed'}; } };
  // Asked before the copy is paired, the editor sends the copy and asks again.
  const UNLEARNED = {unlearned: true};
  globalThis.tavelinLink = {
    learn: guard(learn),
    element: guard(starts => {
      if (!copy) return UNLEARNED;
      for (const at of starts) {
        const el = elementAt(at);
        if (el && el.isConnected) return {count: 1, boxes: [rect(el)]};
      }
      return {count: 0, error: 'gone'};
    }),
    rule: guard(selector => {
      let list;
      try { list = document.querySelectorAll(selector); } catch (e) { return {count: 0, error: 'selector'}; }
      return {count: list.length, boxes: inSight(list)};
    }),
    pick: guard((x, y, rules, placed) => {
      if (placed && !copy) return UNLEARNED;
      const el = document.elementFromPoint(x, y);
      if (!el) return {at: -1, tag: '', boxes: [], rules: []};
      const at = placed ? placeOf(el) : -1;
      const matching = [];
      rules.forEach(([selector, media], i) => {
        try {
          if (el.matches(selector) && media.every(m => matchMedia(m).matches)) matching.push(i);
        } catch (e) {}
      });
      return {at, tag: el.localName, boxes: [rect(el)], rules: matching};
    }),
  };
})();)JS";

// Reads a script answer made of [left, top, width, height] lists and scales each by `zoom`; [10,
// 20, 30, 40] at zoom 1.5 becomes (15, 30, 45, 60). Entries that do not hold exactly four values
// are skipped, and anything that is not a list yields no boxes.
QList<QRectF> boxesOf(const QVariant& list, qreal zoom) {
  QList<QRectF> boxes;
  for (const QVariant& box : list.toList()) {
    const QVariantList b = box.toList();
    if (b.size() == 4)
      boxes << QRectF(b[0].toDouble() * zoom, b[1].toDouble() * zoom, b[2].toDouble() * zoom,
                      b[3].toDouble() * zoom);
  }
  return boxes;
}

// Serialises a one-element JSON array and strips its brackets, leaving a quoted, escaped string
// literal that can be spliced into a script call: the text a"b becomes "a\"b".
QString quoted(const QString& text) {
  return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
      .mid(1)
      .chopped(1);
}

}  // namespace

// The overlay is a child of the view, so it moves and dies with it. The script is inserted at
// document creation for the main frame only, so every page load starts with a fresh tavelinLink
// and no pairings. The view's existing child widgets are watched too, because mouse events can
// land on them rather than on the view.
ElementLink::ElementLink(QWebEngineView& view)
    : QObject(&view), view_(view), overlay_(new OutlineOverlay(&view)) {
  overlay_->hide();
  QWebEngineScript script;
  script.setName(u"tavelin-link"_s);
  script.setSourceCode(QString::fromUtf16(kLinkScript));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(false);
  view.page()->scripts().insert(script);
  watch(&view);
  for (QObject* child : view.children())
    if (child->isWidgetType()) watch(static_cast<QWidget*>(child));
  // A new document has no copy yet, so learned_ is reset, and the old outline is taken down
  // because its boxes belong to the old page.
  connect(&view, &QWebEngineView::loadStarted, this, [this] {
    loading_ = true;
    learned_ = false;
    overlay_->show({}, {});
  });
  // If nothing is waiting, the last shown request is sent again so its outline reappears on the
  // new page. If an answer is still pending, its callback sends waiting_ instead, since loading_
  // is now false.
  connect(&view, &QWebEngineView::loadFinished, this, [this] {
    loading_ = false;
    // Learned now, while the reader has yet to move the caret, the places are ready for the first
    // question; the load itself is over and does not wait for them.
    if (learnAhead_) learn();
    if (!waiting_) waiting_ = shown_;
    if (!busy_) send(*std::exchange(waiting_, std::nullopt));
  });
  // Boxes are in viewport coordinates, so scrolling or a change of content size redraws the
  // current outline. In inspect mode the hover box owns the overlay, so it is left alone.
  const auto follow = [this] {
    if (!shown_.empty() && !inspecting_) outline(shown_);
  };
  connect(view.page(), &QWebEnginePage::scrollPositionChanged, this, follow);
  connect(view.page(), &QWebEnginePage::contentsSizeChanged, this, follow);
}

ElementLink::~ElementLink() = default;

// The overlay is itself a child of the view, so the constructor's loop and ChildAdded would
// otherwise put the filter on it.
void ElementLink::watch(QWidget* widget) {
  if (widget == overlay_) return;
  widget->installEventFilter(this);
}

// Turning this on while a loaded page is still unlearned learns at once. During a load,
// loadFinished does it instead.
void ElementLink::setLearnAhead(bool on) {
  learnAhead_ = on;
  if (on && !loading_ && !learned_) learn();
}

// Only when the view shows the site's page, with any fragment ignored, does the positioned copy
// describe what is on screen. An in-page anchor jump still counts; a followed link does not.
bool ElementLink::showsSitePage() const {
  return site_ && !site_->positionedPage().isEmpty() &&
         view_.url().adjusted(QUrl::RemoveFragment) ==
             site_->pageUrl().adjusted(QUrl::RemoveFragment);
}

// learned_ is set without waiting for the script, and its answer is ignored. The script's learn()
// keeps the first copy it receives, so later calls on the same document change nothing.
void ElementLink::learn() {
  if (!showsSitePage()) return;
  learned_ = true;
  runOnce(u"learn("_s + quoted(site_->positionedPage()) + u')', [](const QVariant&) {});
}

// Any answer other than {unlearned: true} goes straight to `done`. Otherwise the copy is sent, or
// an empty text when the view is not on the site's page, and the question is asked once more.
void ElementLink::run(const QString& call, std::function<void(const QVariant&)> done) {
  runOnce(call, [this, call, done = std::move(done)](const QVariant& answer) mutable {
    if (!answer.toMap().value(u"unlearned"_s).toBool()) {
      done(answer);
      return;
    }
    // Not learned ahead: the positioned copy goes over now, then the question again. Any other
    // page of the site (the reader followed a link) has no copy, and no positions.
    runOnce(u"learn("_s + quoted(showsSitePage() ? site_->positionedPage() : QString()) + u')',
            [this, call, done = std::move(done)](const QVariant&) mutable {
              // This second answer reaches `done` as it is, with no further retry.
              runOnce(call, std::move(done));
            });
  });
}

// A page where the script is absent answers null rather than throwing. The QPointer drops the
// callback if this object is destroyed before the page answers.
void ElementLink::runOnce(const QString& call, std::function<void(const QVariant&)> done) {
  view_.page()->runJavaScript(
      u"globalThis.tavelinLink ? tavelinLink."_s + call + u" : null"_s,
      QWebEngineScript::ApplicationWorld,
      [self = QPointer<ElementLink>(this), done = std::move(done)](const QVariant& answer) {
        if (self) done(answer);
      });
}

// A newer request made while busy or loading overwrites the one already waiting.
void ElementLink::outline(const preview::OutlineRequest& request) {
  if (busy_ || loading_) {
    waiting_ = request;
    return;
  }
  send(request);
}

// shown_ is recorded before the answer arrives, so scrolling and the next loadFinished resend it.
// An empty request clears the overlay without asking the page and without setting busy_. A
// selector wins over element offsets; offsets {12, 340} become element([12,340]), and the script
// outlines the first of them still connected to the page.
void ElementLink::send(const preview::OutlineRequest& request) {
  shown_ = request;
  if (request.empty()) {
    overlay_->show({}, {});
    return;
  }
  QString call;
  if (!request.selector.isEmpty()) {
    call = u"rule("_s + quoted(request.selector) + u')';
  } else {
    QStringList starts;
    for (qsizetype at : request.elements) starts << QString::number(at);
    call = u"element(["_s + starts.join(u',') + u"])"_s;
  }
  busy_ = true;
  // A request that arrived meanwhile replaces this answer, which is then never shown. While a load
  // is under way, though, this answer is shown and waiting_ is left for loadFinished to send.
  run(call, [this](const QVariant& answer) {
    busy_ = false;
    if (waiting_ && !loading_) {
      send(*std::exchange(waiting_, std::nullopt));
      return;
    }
    showResult(answer);
  });
}

// The signal's result keeps page pixels, while the overlay gets them times the zoom: (10, 20, 100,
// 50) at zoom 1.25 becomes (12.5, 25, 125, 62.5). A null answer means the script was absent; like
// "failed", it gives the could-not-highlight note.
void ElementLink::showResult(const QVariant& answer) {
  const QVariantMap map = answer.toMap();
  OutlineResult result;
  result.count = map.value(u"count"_s).toInt();
  const QString error = map.value(u"error"_s).toString();
  const qreal zoom = view_.zoomFactor();
  for (const QRectF& box : boxesOf(map.value(u"boxes"_s), 1.0)) result.boxes << box;
  QList<QRectF> onScreen;
  for (const QRectF& box : result.boxes)
    onScreen << QRectF(box.topLeft() * zoom, box.size() * zoom);
  if (answer.isNull() || error == u"failed"_s)
    result.note = u"此页面无法高亮元素"_s;
  else if (error == u"selector"_s)
    result.note = u"选择器无效，无法高亮"_s;
  else if (error == u"gone"_s)
    result.note = u"页面中没有这个元素（可能已被脚本移除或修改）"_s;
  // A note, if any, is the label; otherwise selector requests show their match count and element
  // requests show no tag.
  QString label = result.note;
  if (label.isEmpty() && !shown_.selector.isEmpty()) label = u"匹配 %1 个元素"_s.arg(result.count);
  overlay_->setGeometry(view_.rect());
  overlay_->show(onScreen, label);
  Q_EMIT outlined(result);
}

// View pixels become page pixels by dividing by the zoom: (300, 150) at zoom 1.5 gives (200, 100).
// A zoom that is not positive counts as 1, so the division never goes by zero.
QPointF ElementLink::pagePoint(QPoint at) const {
  const qreal zoom = view_.zoomFactor() > 0 ? view_.zoomFactor() : 1.0;
  return QPointF(at) / zoom;
}

// Leaving inspect mode brings back the outline of the last request in place of the hover box.
void ElementLink::setInspecting(bool on) {
  inspecting_ = on;
  if (!on) outline(shown_);
}

// One hover question at a time: moves made while it is pending collapse into the newest point,
// which is asked once the answer arrives. With placed false and no rules, pick() needs no copy and
// never triggers learning.
void ElementLink::hoverAt(QPoint at) {
  if (hoverBusy_) {
    hoverWaiting_ = at;
    return;
  }
  hoverBusy_ = true;
  const QPointF p = pagePoint(at);
  run(u"pick(%1, %2, [], false)"_s.arg(p.x()).arg(p.y()), [this](const QVariant& answer) {
    hoverBusy_ = false;
    if (!inspecting_) return;
    if (hoverWaiting_) {
      hoverAt(*std::exchange(hoverWaiting_, std::nullopt));
      return;
    }
    const QVariantMap map = answer.toMap();
    const QString tag = map.value(u"tag"_s).toString();
    overlay_->setGeometry(view_.rect());
    overlay_->show(boxesOf(map.value(u"boxes"_s), view_.zoomFactor()),
                   tag.isEmpty() ? QString() : u'<' + tag + u'>');
  });
}

// Every rule of the site's source map goes with its media queries as JSON. The script answers with
// indices into that list, and they are mapped back through the `rules` vector captured by value,
// so an index always names the rule that was sent. Indices out of range are dropped.
void ElementLink::pickAt(QPoint at) {
  const std::vector<preview::CssRule> rules =
      site_ ? site_->sourceMap().rules() : std::vector<preview::CssRule>{};
  QJsonArray list;
  for (const preview::CssRule& rule : rules)
    list.append(QJsonArray{rule.selector, QJsonArray::fromStringList(rule.media)});
  const QPointF p = pagePoint(at);
  const QString call = u"pick(%1, %2, %3, true)"_s.arg(p.x()).arg(p.y()).arg(
      QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
  // The tooltip's position is taken now, from the click point, because the answer arrives later.
  const QPoint global = view_.mapToGlobal(at);
  run(call, [this, rules, global](const QVariant& answer) {
    const QVariantMap map = answer.toMap();
    preview::PickedElement element;
    // A null answer leaves the element at its defaults, whose empty tag the tooltip describes as
    // no element.
    if (!answer.isNull()) {
      element.start = map.value(u"at"_s).toLongLong();
      element.tag = map.value(u"tag"_s).toString();
      for (const QVariant& index : map.value(u"rules"_s).toList()) {
        const qsizetype i = index.toLongLong();
        if (i >= 0 && i < qsizetype(rules.size())) element.rules.push_back(rules[std::size_t(i)]);
      }
    }
    QToolTip::showText(global, describe(element), &view_);
    if (picked) picked(element);
  });
}

// A negative start means the element has no tag in the HTML pane. html, head, body and tbody may
// have been added by the browser, so they get their own wording. Each rule becomes one line: its
// pane, its line, its selector with whitespace collapsed, and its media queries joined by " / ".
QString ElementLink::describe(const preview::PickedElement& element) {
  if (element.tag.isEmpty()) return u"这里没有元素"_s;
  QStringList lines;
  const QString name = u'<' + element.tag + u'>';
  if (element.start < 0) {
    static const QStringList kImplied = {u"html"_s, u"head"_s, u"body"_s, u"tbody"_s};
    lines << (kImplied.contains(element.tag)
                  ? name + u"：代码中没有它的标签（浏览器补上的或脚本生成的元素）"_s
                  : name + u"：脚本生成的元素，代码中没有它的标签"_s);
  } else {
    lines << name;
  }
  if (element.rules.empty()) lines << u"没有匹配的 CSS 规则"_s;
  for (const preview::CssRule& rule : element.rules) {
    const QString pane =
        rule.source == preview::Source::Css ? u"CSS代码编辑区"_s : u"HTML代码编辑区"_s;
    QString media = rule.media.isEmpty() ? QString() : u"  @media "_s + rule.media.join(u" / "_s);
    lines << u"%1 第 %2 行：%3%4"_s.arg(pane).arg(rule.line).arg(rule.selector.simplified(), media);
  }
  return lines.join(u'\n');
}

// Coordinates from a child widget are mapped into the view's before use.
bool ElementLink::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded: {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      // A widget the view adds later is watched as well, and the overlay is raised above it.
      if (watched == &view_ && child->isWidgetType()) {
        watch(static_cast<QWidget*>(child));
        overlay_->raise();
      }
      break;
    }
    case QEvent::Resize:
      if (watched == &view_) overlay_->setGeometry(view_.rect());
      break;
    case QEvent::MouseMove:
      if (inspecting_)
        hoverAt(static_cast<QWidget*>(watched)->mapTo(
            &view_, static_cast<QMouseEvent*>(event)->position().toPoint()));
      break;
    case QEvent::MouseButtonPress:
    // A taken press or double-click is swallowed, so the page never sees the click begin.
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton &&
          (inspecting_ || mouse->modifiers().testFlag(Qt::ControlModifier))) {
        pressTaken_ = true;
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A release picks only if its own press was taken, even if inspect mode changed in between.
      // It is swallowed too, so the page sees neither half of the click.
      if (pressTaken_ && mouse->button() == Qt::LeftButton) {
        pressTaken_ = false;
        pickAt(static_cast<QWidget*>(watched)->mapTo(&view_, mouse->position().toPoint()));
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavelin::platform
