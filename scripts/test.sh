#!/usr/bin/env bash
# Installs what is missing, builds the whole tree under AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors) and the fuzz targets, then runs every test, the
# brief benchmark runs and the bounded fuzz runs in a network namespace of their own that has only
# loopback up, so that no test can send a packet off the machine. Exits non-zero on any failure
# or sanitizer report. The optimised program without sanitizers is built by scripts/start.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Each stage's start, with the seconds since the command began, for the CI budget.
export KORVEL_TEST_START="${KORVEL_TEST_START:-$(date +%s)}"
stage() { echo "test.sh: [$(date -u +%H:%M:%S), $(($(date +%s) - KORVEL_TEST_START)) s] $*"; }

# The test stage, run by this script itself inside the namespace.
run_tests() {
  local failed=0
  # Proof that the run sees no network interface but loopback, and no route off the machine.
  ip link set lo up
  local links
  links="$(ip -o link show | awk -F': ' '{sub(/@.*/, "", $2); print $2}' | tr '\n' ' ')"
  if [[ "$links" != "lo " ]]; then
    echo "test.sh: the test namespace has network interfaces besides loopback: $links" >&2
    exit 1
  fi
  if ip -4 route get 192.0.2.1 >/dev/null 2>&1 || ip -6 route get 2001:db8::1 >/dev/null 2>&1; then
    echo "test.sh: the test namespace has a route off the machine" >&2
    exit 1
  fi
  echo "test.sh: network namespace with loopback only (interfaces: $links)"

  stage "tests in the namespace"
  # The run's own temporary folder, under which scripts/test-env.sh makes each entry its empty
  # home, XDG folders and TMPDIR: nothing of the runner's home or of an earlier run reaches a test.
  scratch="$(mktemp -d "${TMPDIR:-/tmp}/korvel-run.XXXXXX")"
  trap 'rm -rf "$scratch"' EXIT
  export TMPDIR="$scratch"
  # Whether the multicast tests between private network namespaces run here, or why they are skipped.
  sh "$root/scripts/test-env.sh" "$root/build-asan/test-bin/pingwen_netns_tests" --netns-probe

  # Every test program, road peer, devsim, screenshot program, crawl and brief benchmark run,
  # instrumented. A report ends its program with a failure; leaks are checked at every exit with
  # the default fast unwinding, less the system libraries' own leaks in lsan-suppressions.txt.
  # The X11 runs use no OpenGL: without the GLX integration Qt loads no Mesa driver, whose
  # allocations in a library it unloads again cannot be told apart by their one frame.
  # One entry more than cores: the programs spend part of their time waiting on devsim and timers.
  QT_XCB_GL_INTEGRATION=none ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0" \
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$((jobs + 1))" --timeout 600 || failed=1

  stage "fuzz runs"
  # The fuzz targets, each for a bounded number of inputs.
  ctest --test-dir "$root/build-fuzz" --output-on-failure -j "$jobs" --timeout 300 || failed=1
  cat "$root/build-fuzz/fuzz-stats/"*.txt
  stage "done"
  return "$failed"
}

if [[ "${1:-}" == "--in-test-namespace" ]]; then
  run_tests
  exit
fi

bash "$root/scripts/install-deps.sh"

# The namespace is made before anything is built: where it cannot be made, nothing runs.
netns=()
why=""
if [[ "$(id -u)" -eq 0 ]]; then
  if out="$(unshare --net ip link set lo up 2>&1)"; then
    netns=(unshare --net)
  else
    why="unshare --net as root: ${out:-failed}"
  fi
fi
if [[ ${#netns[@]} -eq 0 ]]; then
  if out="$(unshare --user --map-root-user --net ip link set lo up 2>&1)"; then
    netns=(unshare --user --map-root-user --net)
  else
    why="${why:+$why; }unshare --user --map-root-user --net: ${out:-failed}"
  fi
fi
if [[ ${#netns[@]} -eq 0 ]]; then
  echo "test.sh: no network namespace of its own can be made for the tests, so none runs." >&2
  echo "  $why" >&2
  echo "  Run as root, or allow user namespaces (sysctl user.max_user_namespaces," >&2
  echo "  kernel.unprivileged_userns_clone; a container needs CAP_SYS_ADMIN or a seccomp profile that allows unshare)." >&2
  exit 1
fi

# The program's folders against their declared layer order: any include or link up or sideways stops here.
bash "$root/scripts/check-layers.sh"

stage "sanitizer build"
# The whole tree, every target instrumented, warnings as errors. Each test program runs as one
# entry, its cases in one process: a process start and exit leak check per case cost more than
# the cases themselves.
bash "$root/scripts/build.sh" "$root/build-asan" -DKORVEL_WERROR=ON \
  -DKORVEL_SANITIZE=address,undefined -DKORVEL_SANITIZE_WHOLE_TREE=ON -DKORVEL_TEST_WHOLE_PROGRAMS=ON

stage "fuzz build"
# Fuzz targets: a separate clang build with the sanitizers.
bash "$root/scripts/build.sh" "$root/build-fuzz" -DKORVEL_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

"${netns[@]}" bash "$root/scripts/test.sh" --in-test-namespace
