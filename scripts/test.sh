#!/usr/bin/env bash
# Installs what is missing, builds (warnings as errors) and runs every test, the brief benchmark
# runs and the bounded fuzz runs. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

bash "$root/scripts/install-deps.sh"

# The program's folders against their declared layer order: any include or link up or sideways stops here.
bash "$root/scripts/check-layers.sh"

bash "$root/scripts/build.sh" "$root/build" -DKORVEL_WERROR=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 300
# Whether the multicast tests between private network namespaces ran here, or why they were skipped.
"$root/build/test-bin/pingwen_netns_tests" --netns-probe

# Fuzz targets: a separate clang build with the sanitizers, each run for a bounded number of inputs.
bash "$root/scripts/build.sh" "$root/build-fuzz" -DKORVEL_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir "$root/build-fuzz" --output-on-failure -j "$jobs" --timeout 300
cat "$root/build-fuzz/fuzz-stats/"*.txt

# The core, the media layer and their tests under AddressSanitizer and UndefinedBehaviorSanitizer:
# a small third build (only those targets), run by CTest. Qt's offscreen screen leaks at exit.
bash "$root/scripts/build.sh" "$root/build-asan" -DKORVEL_WERROR=ON -DKORVEL_SANITIZE=address,undefined
ASAN_OPTIONS=fast_unwind_on_malloc=0 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt" \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 300
