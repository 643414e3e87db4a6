#!/usr/bin/env bash
# Runs one of the project's libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer
# for a bounded time (default 60 s). Usage: scripts/fuzz.sh rtf|text|lexers [seconds]
#   rtf     the RTF reader
#   text    reading and writing text files: any bytes read as text must write back as the same
#           bytes, unless Open names the lines Save would change
#   lexers  the lexers, for crashes and for time: a line that costs more characters looked at
#           than its budget (tests/lexers/ReadBudget.h) stops the run
# Each target is a CMake project of its own beside its tests. The corpus starts from the target's
# seeds and grows in the build folder (TAVELIN_FUZZ_BUILD_DIR, else /tmp/tavelin-<target>-fuzz),
# never in the tree. A failing input is left in the build folder's artifacts/; once the fault is
# mended, make it a row of the target's tests (and, for rtf and text, copy it into regressions/).
set -euo pipefail

usage() {
  echo "usage: $0 rtf|text|lexers [seconds]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
target="$1"
seconds="${2:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then usage; fi

root="$(cd "$(dirname "$0")/.." && pwd)"
# target: its fuzzer, its folder, its dictionary, the longest input, the folders its corpus starts from
case "$target" in
  rtf) fuzzer=rtf_fuzzer folder=tests/rtf/fuzz dict=rtf.dict max_len=65536 seeds="tests/rtf/regressions" ;;
  text) fuzzer=text_fuzzer folder=tests/text_files/fuzz dict=text.dict max_len=4096 \
    seeds="tests/text_files/fixtures tests/text_files/fuzz/regressions" ;;
  lexers) fuzzer=lexer_fuzzer folder=tests/lexers/fuzz dict=lexers.dict max_len=65536 seeds="" ;;
  *) usage ;;
esac
build="${TAVELIN_FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/tavelin-$target-fuzz}"
jobs="${TAVELIN_BUILD_JOBS:-2}"
sanitizers="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"

"$root/scripts/install-deps.sh"  # clang and its libFuzzer runtime among them
cmake -S "$root/$folder" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$jobs" --target "$fuzzer"

corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
for folder_of_seeds in $seeds; do
  [ -d "$root/$folder_of_seeds" ] || continue
  find "$root/$folder_of_seeds" -maxdepth 1 -type f ! -name '*.sh' -exec cp -n {} "$corpus"/ \;
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
"$build/$fuzzer" "$corpus" \
  -dict="$root/$folder/$dict" \
  -max_total_time="$seconds" \
  -max_len="$max_len" \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -print_final_stats=1 \
  -artifact_prefix="$artifacts/" || status=$?

if [ "$status" -ne 0 ]; then
  echo "The fuzzer found a failing input; see $artifacts/" >&2
fi
exit "$status"
