// The lexers on one long line of what makes them look ahead, beside an ordinary line of the same
// length in the same language: the ratio says whether a line's cost follows its length alone.
// Each iteration lexes the ordinary line, then the other (interleaved, so both see the same
// machine); the counters are the medians and the slowest single lexes, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "formats/lexers/Lexer.h"

namespace {

using tavelin::lexers::Language;

constexpr std::size_t kLineLength = 200 * 1024;

std::u16string repeated(const std::string& unit) {
  std::string line;
  while (line.size() < kLineLength) line += unit;
  line.resize(kLineLength);
  return std::u16string(line.begin(), line.end());
}

struct Shape {
  Language language;
  const char* ordinary;  // repeated to the line's length
  const char* awkward;
};

// clang-format off
const Shape kJsRegexOpenings{Language::JavaScript,
    "function f(a,b){return a.map(function(x){return x*2+b})}var s=\"str\",r=/re/g;", "/["};
const Shape kCssUrls{Language::Css, ".a>b:hover{color:#fff;margin:0 1px}", "a{b:url(url("};
const Shape kHtmlScriptRegexOpenings{Language::Html,
    "<div class=\"a\"><script>var x=/re/g;</script>&amp;</div>", "<script>/[/[/[/[/[/["};
// clang-format on

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double lexMs(Language language, const std::u16string& line) {
  std::vector<tavelin::lexers::Token> tokens;
  tavelin::lexers::LexState state;
  const auto start = std::chrono::steady_clock::now();
  tavelin::lexers::lexLine(language, line, state, &tokens);
  benchmark::DoNotOptimize(tokens.data());
  return msSince(start);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void awkwardBesideOrdinary(benchmark::State& state, const Shape& shape) {
  const std::u16string ordinary = repeated(shape.ordinary);
  const std::u16string awkward = repeated(shape.awkward);
  std::vector<double> ordinaryMs, awkwardMs;
  for (auto _ : state) {
    ordinaryMs.push_back(lexMs(shape.language, ordinary));
    awkwardMs.push_back(lexMs(shape.language, awkward));
  }
  state.counters["ordinary_ms"] = median(ordinaryMs);
  state.counters["awkward_ms"] = median(awkwardMs);
  state.counters["ratio"] = median(awkwardMs) / median(ordinaryMs);
  state.counters["slowest_ordinary_ms"] = *std::max_element(ordinaryMs.begin(), ordinaryMs.end());
  state.counters["slowest_awkward_ms"] = *std::max_element(awkwardMs.begin(), awkwardMs.end());
}

BENCHMARK_CAPTURE(awkwardBesideOrdinary, js_200KB_of_regex_openings, kJsRegexOpenings)
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(awkwardBesideOrdinary, css_200KB_of_url_openings, kCssUrls)
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(awkwardBesideOrdinary, html_200KB_of_script_regex_openings,
                  kHtmlScriptRegexOpenings)
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
