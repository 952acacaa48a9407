#!/usr/bin/env bash
# Long fuzz runs for people (not CI): each fuzz target, or the ones named, for N minutes on the
# given cores, each with a corpus folder kept between runs (seeded from the repository's and the
# generated seeds). Prints per target the inputs run, cov:/ft: and every finding with the path of
# its reproducer (those of earlier runs too, kept in the findings folder). Exits 1 when a target
# found something new.
#
# Usage: scripts/fuzz-long.sh [-m MINUTES] [-j CORES] [-b BUILD] [-c CORPUS] [TARGET...]
#   -m  minutes per target (default 10)
#   -j  cores: parallel fuzzing jobs per target (default 1)
#   -b  the clang fuzz build (default build-fuzz; configured and built when missing)
#   -c  folder of the kept corpora, one folder per target (default BUILD/fuzz-corpus)
# Reproducers go to CORPUS/<target>-findings/; rerun one with: BUILD/fuzz-bin/<target> <file>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes=10
cores=1
build="$root/build-fuzz"
corpus=""
while getopts "m:j:b:c:h" opt; do
  case "$opt" in
    m) minutes="$OPTARG" ;;
    j) cores="$OPTARG" ;;
    b) build="$(realpath -m "$OPTARG")" ;;
    c) corpus="$(realpath -m "$OPTARG")" ;;
    *) sed -n '2,13p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ "$minutes" =~ ^[0-9]+$ && "$minutes" -gt 0 ]] || { echo "fuzz-long: -m takes whole minutes" >&2; exit 2; }
[[ "$cores" =~ ^[0-9]+$ && "$cores" -gt 0 ]] || { echo "fuzz-long: -j takes a number of cores" >&2; exit 2; }
corpus="${corpus:-$build/fuzz-corpus}"

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DKORVEL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build" -j "$cores"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for f in "$build"/fuzz-bin/fuzz_*; do targets+=("$(basename "$f")"); done
fi

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# As in the test command's runs: no allocation stacks (several times faster with the Qt targets);
# rerun a reproducer with ASAN_OPTIONS=malloc_context_size=30 for them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0}"
seconds=$((minutes * 60))
found=0
summary=()
for t in "${targets[@]}"; do
  bin="$build/fuzz-bin/$t"
  [[ -x "$bin" ]] || { echo "fuzz-long: no target $t in $build/fuzz-bin" >&2; exit 2; }
  work="$corpus/$t"
  findings="$corpus/$t-findings"
  logs="$corpus/$t-logs"
  mkdir -p "$work" "$findings" "$logs"
  rm -f "$logs"/*
  seeds=()
  max_len=4096
  for d in "$root/tests/fuzz/corpus/$t" "$build/fuzz-seeds/$t"; do
    [[ -d "$d" ]] || continue
    seeds+=("$d")
    for f in "$d"/*; do
      [[ -f "$f" ]] || continue
      size=$(stat -c %s "$f")
      ((size > max_len)) && max_len=$size
    done
  done
  dict=()
  [[ "$(grep -s "_options_$t " "$root/tests/fuzz/CMakeLists.txt")" == *DICT* ]] && dict=(-dict="$root/tests/fuzz/xml.dict")
  touch "$logs/.start"
  echo "== $t: $minutes min on $cores core(s), corpus $work"
  # -fork runs the jobs in children that go on after a finding; their logs hold the figures.
  (cd "$logs" && "$bin" -fork="$cores" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=30 "${dict[@]}" \
    -artifact_prefix="$findings/" "$work" "${seeds[@]}" >"$logs/main.log" 2>&1) || true
  # The fork mode's status lines: "#runs: cov: N ft: N corp: N exec/s N ...".
  last=$(grep -hE '^#[0-9]+: cov: [0-9]+ ft: [0-9]+' "$logs/main.log" | tail -1 || true)
  cov=$(sed -nE 's/.*cov: ([0-9]+) ft: ([0-9]+).*/cov: \1 ft: \2/p' <<<"$last")
  execs=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$last")
  speed=$(sed -nE 's/.*exec\/s:? ([0-9]+).*/\1/p' <<<"$last")
  line="$t: ${execs:-0} inputs, ${cov:-cov: ? ft: ?}, ${speed:-?} exec/s, corpus $(find "$work" -type f | wc -l) files"
  total=$(find "$findings" -type f | wc -l)
  if ((total > 0)); then
    fresh=$(find "$findings" -type f -newer "$logs/.start" | wc -l)
    ((fresh > 0)) && found=1
    line+=", findings: $total ($fresh new)"
    kind=$(grep -hoE 'ERROR: [A-Za-z]+: [a-z-]+( on [a-z-]+)?|runtime error: .*' "$logs"/*.log 2>/dev/null | sed -n 1p || true)
    while IFS= read -r f; do
      mark=""
      [[ "$f" -nt "$logs/.start" ]] && mark=" new${kind:+: $kind}"
      line+=$'\n'"  reproducer: $f$mark"
    done < <(find "$findings" -type f | sort)
  fi
  echo "$line"
  summary+=("$line")
done

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$found"
