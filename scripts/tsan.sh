#!/usr/bin/env bash
# ThreadSanitizer over the threaded test programs: the core, the node manager, the network layers
# and the device library with devsim, the device search, the media layer and the players, the live,
# playback and device-sync engines, the alarm engine and notifier, the database manager and the
# settings store, audio, talk and broadcast. Every report is fatal; the suppressions in
# scripts/tsan-suppressions.txt cover reports wholly inside Qt, PulseAudio and glibc only.
# Usage: scripts/tsan.sh [build-dir]   (KORVEL_TSAN_JOBS sets the build and run jobs, default 3)
# Prints the build and test times; exits non-zero on any failure or report.
set -euo pipefail
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-tsan}"
jobs="${KORVEL_TSAN_JOBS:-3}"

programs=(
  # the core and the thread pool
  core_lock_tests core_lock_clock_tests core_syshelper_tests core_observer_tests core_misc_tests
  core_records_tests core_config_pack_tests core_frame_data_tests quillet_threadpool_tests
  # the node manager
  tandrel_facade_tests tandrel_internal_tests
  # the network layers and the device library, with devsim
  net_brasko_tests net_brasko_stress_tests net_farrel_tests net_glimmer_tests
  quillet_login_tests quillet_request_tests quillet_stream_tests
  devsim_tests devsim_request_tests devsim_stream_tests
  # the device search
  pingwen_engine_tests pingwen_facade_tests pingwen_netns_tests
  # the media layer and the players
  zorvan_port_tests zorvan_media_tests zorvan_pacing_tests zorvan_fake_tests zorvan_damage_tests
  zorvan_scale_tests display_player_tests display_live_road_tests
  # the live, playback and device-sync engines
  live_stream_ctrl_tests playback_stream_ctrl_tests playback_request_tests playback_request_devsim_tests
  playback_controller_tests devsync_stream_ctrl_tests devsync_controller_tests devsync_devsim_tests
  # the alarm engine and the notifier
  alarm_machine_tests alarm_manager_tests alarm_notifier_tests alarm_outputs_tests alarm_stress_tests
  alarm_devsim_tests
  # the database manager and the settings store (with the device reports written into it)
  dbmgr_load_test dbmgr_write_test dbmgr_thread_test dbmgr_relogin_test config_tests devconfig_reports_tests
  # audio, talk and broadcast
  display_audio_tests display_audio_codec_tests display_talk_tests display_talk_packet_tests
  display_talk_fake_tests
)

start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja -DKORVEL_WERROR=ON -DKORVEL_SANITIZE=thread \
  -DKORVEL_SANITIZE_WHOLE_TREE=ON >/dev/null
# The device search's namespace tests start this helper.
cmake --build "$build" -j "$jobs" --target "${programs[@]}" pingwen_device_helper
built=$(date +%s)

export QT_QPA_PLATFORM=offscreen
# Qt, PulseAudio and glibc are not instrumented: the memory calls they make themselves (their own
# queues and buffers) are not watched (ignore_noninstrumented_modules); every access of our code is.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 history_size=4 report_signal_unsafe=0 ignore_noninstrumented_modules=1 suppressions=$root/scripts/tsan-suppressions.txt"
logs="$build/tsan-logs"
rm -rf "$logs"
mkdir -p "$logs"

# One process per test case, as CTest runs them.
list="$logs/cases.txt"
: >"$list"
for p in "${programs[@]}"; do
  exe="$build/test-bin/$p"
  "$exe" --gtest_list_tests >"$logs/$p.list" 2>&1 || { echo "listing $p failed"; cat "$logs/$p.list"; exit 1; }
  awk -v p="$p" '
    /^[^ ]/ { suite = $1; next }
    /^  / { print p " " suite $1 }' "$logs/$p.list" >>"$list"
done

run_case() {
  local program="$1" name="$2"
  local log="$3/$program.${name//\//_}.log"
  if (cd "$4/test-bin" && timeout 900 "./$program" --gtest_filter="$name" >"$log" 2>&1); then
    rm -f "$log"
  else
    echo "FAILED $program $name ($log)"
  fi
}
export -f run_case
failures="$logs/failures.txt"
xargs -P "$jobs" -L 1 bash -c 'run_case "$0" "$1" "'"$logs"'" "'"$build"'"' <"$list" | tee "$failures"
done_at=$(date +%s)

echo "tsan: $(wc -l <"$list") test cases of ${#programs[@]} programs"
echo "tsan: build $((built - start)) s, tests $((done_at - built)) s, total $((done_at - start)) s"
if [ -s "$failures" ]; then
  echo "tsan: $(wc -l <"$failures") failed; their output is in $logs"
  exit 1
fi
echo "tsan: no report"
