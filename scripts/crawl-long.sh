#!/usr/bin/env bash
# A long operator crawl: many seeds, each crawled as the super administrator, the operator or the
# keeper (backup and PTZ besides) in both languages by turns, in a built tree (crawl_tests and
# crawl_peer built).
# Usage: scripts/crawl-long.sh [-b build-dir] [-s first-seed] [-n seeds] [-t steps] [-j parallel]
# Each run has a home, XDG folders and TMPDIR of its own (scripts/test-env.sh), and a network
# namespace (scripts/own-net.sh) and an X server (scripts/xvfb-run.sh) of its own, so that runs
# side by side never meet.
# Each run's log goes to <build>/crawl-long/<seed>-<case>.log; one summary line a run is printed
# and a run that failed is replayed with KORVEL_CRAWL_SEED=<seed> KORVEL_CRAWL_STEPS=<steps>.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
first=100
count=10
steps=3000
jobs=2
while getopts "b:s:n:t:j:" opt; do
  case "$opt" in
    b) build="$OPTARG" ;;
    s) first="$OPTARG" ;;
    n) count="$OPTARG" ;;
    t) steps="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    *) sed -n 2,6p "$0"; exit 2 ;;
  esac
done
# As the test command runs them: no OpenGL, and the sanitizers' options of a sanitizer build.
export QT_XCB_GL_INTEGRATION=none
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0}"
out="$build/crawl-long"
mkdir -p "$out"
cases=(admin_en operator_en keeper_en admin_zh operator_zh keeper_zh)

run() {
  local seed="$1" case="$2" log="$out/$1-$2.log"
  (cd "$build/test-bin" && KORVEL_CRAWL_SEED="$seed" KORVEL_CRAWL_STEPS="$steps" \
    sh "$root/scripts/test-env.sh" sh "$root/scripts/own-net.sh" sh "$root/scripts/xvfb-run.sh" -s "-screen 0 1920x1080x24" ./crawl_tests --gtest_filter="*/$case") >"$log" 2>&1
  local rc=$?
  local end
  end="$(grep -o 'crawl end .*' "$log" | head -1)"
  if [ "$rc" -eq 0 ]; then
    echo "ok   seed $seed $case: ${end:-no end line}"
  else
    echo "FAIL seed $seed $case (log $log): $(grep -m3 -o '^FAIL \[.*\|^peer: FAIL .*\|ERROR: [A-Za-z]*Sanitizer.*\|runtime error.*\|^[^ ]*Failure$' "$log" | tr '\n' ' ')"
  fi
}

i=0
for ((seed = first; seed < first + count; ++seed)); do
  # The hostile start texts go by the seed modulo 6 as well: over 36 seeds each case meets each.
  run "$seed" "${cases[$(((seed + seed / 6) % 6))]}" &
  i=$((i + 1))
  if [ "$i" -ge "$jobs" ]; then
    wait -n
    i=$((i - 1))
  fi
done
wait
