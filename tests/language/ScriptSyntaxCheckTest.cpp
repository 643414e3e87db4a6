#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTimer>
#include <memory>
#include <optional>

#include "EventWait.h"
#include "preview/ScriptSyntaxCheck.h"

using namespace Qt::StringLiterals;

namespace tavelin::platform {
namespace {

using language::Problem;
using language::Problems;

// What a check answered, and how often: each `done` is called once.
struct Answer {
  std::optional<Problems> problems;
  int calls = 0;
};

std::shared_ptr<Answer> ask(ScriptSyntaxCheck& check, const QString& text) {
  auto answer = std::make_shared<Answer>();
  check.check(text, [answer](Problems problems) {
    answer->problems = std::move(problems);
    ++answer->calls;
  });
  return answer;
}

bool waitFor(const std::function<bool()>& ready, int ms = 60000) {
  return tavelin::testing::waitUntil(ready, ms);
}

Problems checked(ScriptSyntaxCheck& check, const QString& text) {
  const std::shared_ptr<Answer> answer = ask(check, text);
  EXPECT_TRUE(waitFor([&] { return answer->problems.has_value(); })) << "no answer";
  return answer->problems.value_or(Problems{});
}

struct Place {
  int line, column;
  bool operator==(const Place&) const = default;
};

std::optional<Place> placeOf(const Problems& problems) {
  EXPECT_LE(problems.size(), 1u);
  if (problems.empty()) return std::nullopt;
  const Problem& p = problems.front();
  EXPECT_EQ(p.severity, Problem::Error);
  EXPECT_TRUE(QString::fromStdU16String(p.message).startsWith(u"语法错误："))
      << QString::fromStdU16String(p.message).toStdString();
  EXPECT_GT(p.message.size(), std::u16string_view(u"语法错误：").size());
  return Place{p.line, p.column};
}

void PrintTo(const Place& place, std::ostream* out) {
  *out << "line " << place.line << ", column " << place.column;
}

// A script as UTF-8 text or, for what UTF-8 cannot hold (half a surrogate pair), as a QString.
struct Script : QString {
  Script(const char* utf8) : QString(QString::fromUtf8(utf8)) {}
  Script(QString text) : QString(std::move(text)) {}
};

struct Case {
  const char* what;
  Script text;
  std::optional<Place> problem;
};

TEST(ScriptSyntaxCheck, AcceptsWhatTheEngineRunsAndPlacesWhatItCannotParse) {
  const Case cases[] = {
      // Modern syntax, each of it accepted.
      {"module with imports, exports, top-level await and import.meta",
       "import { a } from './a.js';\nimport * as b from 'b';\nexport default class {}\n"
       "export const c = await a;\nconsole.log(import.meta.url, b);\n",
       std::nullopt},
      {"private fields and methods, static blocks",
       "class A {\n  #x = 1;\n  static #count = 0;\n  static { A.#count++; }\n"
       "  #m() { return this.#x; }\n  get x() { return this.#m(); }\n"
       "  static has(o) { return #x in o; }\n}\n",
       std::nullopt},
      {"async functions and generators",
       "async function f() { await g(); }\nfunction* g() { yield 1; yield* [2]; }\n"
       "async function* h() { for await (const x of g()) yield x; }\n"
       "const k = async () => await f();\n",
       std::nullopt},
      {"optional chaining and nullish coalescing",
       "const a = obj?.b?.[c]?.(d) ?? 0;\nlet e = null;\ne ?\?= 1; e ||= 2; e &&= 3;\n",
       std::nullopt},
      {"regular-expression flags", "const r = /a.b/dgimsuy;\nconst u = /\\p{L}+(?<y>\\d)/u;\n",
       std::nullopt},
      {"BigInt", "const big = 2n ** 64n;\nconst h = 0xFFn + 1_000n;\n", std::nullopt},
      {"a module that only awaits and exports", "export const data = await fetch('data.json');",
       std::nullopt},
      {"dynamic import in a classic script", "import('./m.js').then((m) => m.run());\n",
       std::nullopt},
      {"a first line naming the interpreter", "#!/usr/bin/env node\nconsole.log(1);\n",
       std::nullopt},

      // Real mistakes, where the engine places them.
      {"unclosed brace at the end", "function f() {\n  return 1;\n", Place{3, 1}},
      {"let let", "let a = 1;\nlet let = 2;\n", Place{2, 5}},
      {"stray ) on line 3", "f(1,\n  2,\n  3));\n", Place{3, 5}},
      {"unterminated string", "const s = 'abc;\nf(s);\n", Place{1, 11}},
      {"unterminated template", "const t = `abc\n${x}\n", Place{3, 1}},
      {"await outside async in a classic script", "function f() {}\nawait f();\n", Place{2, 1}},
      // The text's own "use strict" still holds, though our guard line comes first.
      {"with in strict code", "/* licence */\n'use strict';\nwith (a) {}\n", Place{3, 1}},
      // Modules are strict code: an old octal literal is a mistake there.
      {"legacy octal in a module", "export const a = 1;\nconst o = 010;\n", Place{2, 11}},
      // Each text is parsed afresh: the names an earlier one declared are not taken.
      {"names declared before", "const big = 1;\nlet k = 2;\nclass A {}\n", std::nullopt},
      // The words in comments, strings and property names make no module.
      {"import and export only as text and properties",
       "// import x from 'y'\nconst s = \"export default 1\";\nobj.import = {export: 1};\n"
       "const t = `import ${s}`;\nawait s;\n",
       Place{5, 1}},
      // Columns in UTF-16 units, as the pane counts them: the emoji is two.
      {"column after non-ASCII text", "const 名 = '😀'; let x = ;", Place{1, 25}},
      // Half a surrogate pair is one column, as in the pane.
      {"column after a lone surrogate", u"'\xD800'; )"_s, Place{1, 6}},
      {"a mistake after a first line naming the interpreter", "#!/usr/bin/env node\n)",
       Place{2, 1}},
      {"first line, first column", ") + 1", Place{1, 1}},
  };
  ScriptSyntaxCheck check;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(placeOf(checked(check, c.text)), c.problem);
  }
}

TEST(ScriptSyntaxCheck, BinaryLookingTextIsPlacedInsideIt) {
  QString junk;
  for (int i = 0; i < 20000; ++i) junk += QChar(char16_t((i * 7919 + i / 7) % 0xFFFF));
  int lines = 1;
  // The engine ends lines at each of these, as JavaScript does.
  for (const QChar c : junk) lines += QStringView(u"\n\r\u2028\u2029").contains(c) ? 1 : 0;
  ScriptSyntaxCheck check;
  const std::optional<Place> place = placeOf(checked(check, junk));
  ASSERT_TRUE(place.has_value());
  EXPECT_GE(place->line, 1);
  EXPECT_LE(place->line, lines);
  EXPECT_GE(place->column, 1);
}

TEST(ScriptSyntaxCheck, FindsNothingInRealLibraries) {
  // Classic scripts, minified and not, UMD and CommonJS builds, and modules that import.
  const char* files[] = {
      "/usr/share/javascript/jquery/jquery.js",
      "/usr/share/javascript/jquery/jquery.min.js",
      "/usr/share/nodejs/lodash/lodash.js",
      "/usr/share/nodejs/lodash/lodash.min.js",
      "/usr/share/nodejs/lodash-es/lodash.js",
      "/usr/share/javascript/d3/d3.js",
      "/usr/share/nodejs/d3/dist/d3.min.js",
      "/usr/share/javascript/bootstrap5/js/bootstrap.bundle.js",
      "/usr/share/javascript/bootstrap5/js/bootstrap.min.js",
      "/usr/share/nodejs/vue/dist/vue.js",
      "/usr/share/nodejs/vue/dist/vue.runtime.min.js",
      "/usr/share/nodejs/vue/dist/vue.esm.browser.js",
      "/usr/share/nodejs/react/umd/react.development.js",
      "/usr/share/nodejs/react/umd/react.production.min.js",
      "/usr/share/nodejs/react/cjs/react.development.js",
  };
  ScriptSyntaxCheck check;
  for (const char* path : files) {
    SCOPED_TRACE(path);
    QFile file(QString::fromUtf8(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the packages in scripts/install-deps.sh";
    const QString text = QString::fromUtf8(file.readAll());
    ASSERT_GT(text.size(), 1000);
    EXPECT_EQ(placeOf(checked(check, text)), std::nullopt);
  }
}

TEST(ScriptSyntaxCheck, EveryCheckIsAnsweredOnceAndTheLatestRightly) {
  ScriptSyntaxCheck check;
  std::vector<std::shared_ptr<Answer>> answers;
  for (int i = 1; i <= 5; ++i) answers.push_back(ask(check, QString(i, u'\n') + u")"_s));
  // Never from within check(): the caller is not yet ready for it.
  for (const auto& answer : answers) EXPECT_EQ(answer->calls, 0);
  ASSERT_TRUE(waitFor([&] {
    return std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->calls > 0; });
  }));
  // The first was under way and the last is the latest; those between may go unchecked, but
  // none is told another text's problems.
  EXPECT_EQ(placeOf(*answers.front()->problems), (Place{2, 1}));
  EXPECT_EQ(placeOf(*answers.back()->problems), (Place{6, 1}));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const std::optional<Place> place = placeOf(*answers[i]->problems);
    if (place) {
      EXPECT_EQ(*place, (Place{int(i) + 2, 1}));
    }
  }
  waitFor([] { return false; }, 300);
  for (const auto& answer : answers) EXPECT_EQ(answer->calls, 1);
}

TEST(ScriptSyntaxCheck, AMegabyteLineIsCheckedWithoutHoldingUpTheWindow) {
  ScriptSyntaxCheck check;
  checked(check, u"1"_s);  // the hidden page is made once, before the clock starts
  QString line;
  for (int i = 0; i < 200000; ++i) line += u"a+=1;";
  line += u')';
  qint64 longestPause = 0;
  QElapsedTimer sinceTick;
  sinceTick.start();
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout,
                   [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
  ticks.start(5);
  EXPECT_EQ(placeOf(checked(check, line)), (Place{1, int(line.size())}));
  EXPECT_LT(longestPause, 250);
}

TEST(ScriptSyntaxCheck, RunsNothingAndReachesNothing) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  int connections = 0;
  QObject::connect(&server, &QTcpServer::newConnection, [&] { ++connections; });
  const QString at = u"http://127.0.0.1:%1/"_s.arg(server.serverPort());
  const QString texts[] = {
      // Were it run, the page would never answer again.
      u"while (true) {}"_s,
      u"export const x = 1;\nfor (;;) {}"_s,
      u"fetch('%1ran'); new Image().src = '%1image'; window.open('%1window'); alert(1);\n"
      u"import('%1dynamic.js');\nlocation.href = '%1away';"_s.arg(at),
      u"import x from '%1module.js';\nimport '%1other.js';\nexport { x };"_s.arg(at),
      u"import x from 'data:text/javascript,fetch(\"%1data\")';\nexport { x };"_s.arg(at),
      u"export const y = 1;\nawait fetch('%1awaited');"_s.arg(at),
  };
  ScriptSyntaxCheck check;
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(placeOf(checked(check, text)), std::nullopt);
    EXPECT_LT(clock.elapsed(), 10000);
  }
  EXPECT_EQ(placeOf(checked(check, u"\n)"_s)), (Place{2, 1}));
  waitFor([&] { return connections > 0; }, 1000);
  EXPECT_EQ(connections, 0);
}

TEST(ScriptSyntaxCheck, LeavesATextOverFourMegabytesAlone) {
  ScriptSyntaxCheck check;
  const QString huge = QString(4 * 1024 * 1024, u' ') + u")"_s;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(placeOf(checked(check, huge)), std::nullopt);
  EXPECT_LT(clock.elapsed(), 1000);
  // Just under the limit it is checked.
  const QString large = QString(4 * 1024 * 1024 - 2, u' ') + u"\n)"_s;
  EXPECT_EQ(placeOf(checked(check, large)), (Place{2, 1}));
}

}  // namespace
}  // namespace tavelin::platform
