#!/usr/bin/env bash
# Fuzzes the lexers with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer for a bounded
# time (default 60 s), for crashes and for time: a line that costs more characters looked at than
# its budget (tests/lexers/ReadBudget.h) stops the run, and so does one input taking longer than
# the timeout. Usage: scripts/fuzz-lexers.sh [seconds]
# The corpus grows in the build folder, never in the tree. A failing input is left in the build
# folder's artifacts/; once the fault is mended, make a row of it in the lexer tests.
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds]" >&2
  exit 2
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVELIN_LEXER_FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/tavelin-lexer-fuzz}"
jobs="${TAVELIN_BUILD_JOBS:-2}"
sanitizers="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"

"$root/scripts/install-deps.sh"  # clang and its libFuzzer runtime among them
cmake -S "$root/tests/lexers/fuzz" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$jobs" --target lexer_fuzzer

corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
"$build/lexer_fuzzer" "$corpus" \
  -dict="$root/tests/lexers/fuzz/lexers.dict" \
  -max_total_time="$seconds" \
  -max_len=65536 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -print_final_stats=1 \
  -artifact_prefix="$artifacts/" || status=$?

if [ "$status" -ne 0 ]; then
  echo "The fuzzer found a failing input; see $artifacts/" >&2
fi
exit "$status"
