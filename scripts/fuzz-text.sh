#!/usr/bin/env bash
# Fuzzes reading and writing text files with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer for a bounded time (default 60 s): any bytes read as text must write
# back as the same bytes, unless Open names the lines Save would change.
# Usage: scripts/fuzz-text.sh [seconds]
# The corpus starts from the round-trip fixtures and tests/text_files/fuzz/regressions and grows in
# the build folder, never in the tree. A failing input is left in the build folder's artifacts/;
# once the fault is mended, make it a row of the round-trip table and copy it into regressions/.
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds]" >&2
  exit 2
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVELIN_TEXT_FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/tavelin-text-fuzz}"
jobs="${TAVELIN_BUILD_JOBS:-2}"
sanitizers="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"

cmake -S "$root/tests/text_files/fuzz" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$jobs" --target text_fuzzer

corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
for seeds in "$root/tests/text_files/fixtures" "$root/tests/text_files/fuzz/regressions"; do
  [ -d "$seeds" ] || continue
  find "$seeds" -maxdepth 1 -type f ! -name '*.sh' -exec cp -n {} "$corpus"/ \;
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
"$build/text_fuzzer" "$corpus" \
  -dict="$root/tests/text_files/fuzz/text.dict" \
  -max_total_time="$seconds" \
  -max_len=4096 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -print_final_stats=1 \
  -artifact_prefix="$artifacts/" || status=$?

if [ "$status" -ne 0 ]; then
  echo "The fuzzer found a failing input; see $artifacts/" >&2
fi
exit "$status"
