#!/bin/sh
# Runs one test entry (the command and its arguments) with a home, XDG folders and a temporary
# folder of its own, made empty for the run under the caller's TMPDIR and removed after it, so
# that nothing of the runner's home ("Movies", settings, caches) or of another entry reaches it.
# Every CTest entry of the tree runs through it (KORVEL_TEST_ENV in cmake/Korvel.cmake).
set -eu
base="$(mktemp -d "${TMPDIR:-/tmp}/korvel-test.XXXXXX")"
trap 'rm -rf "$base"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkdir "$base/home" "$base/config" "$base/data" "$base/cache" "$base/run" "$base/tmp"
chmod 700 "$base/run"
HOME="$base/home"
XDG_CONFIG_HOME="$base/config"
XDG_DATA_HOME="$base/data"
XDG_CACHE_HOME="$base/cache"
XDG_RUNTIME_DIR="$base/run"
TMPDIR="$base/tmp"
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR TMPDIR
status=0
"$@" || status=$?
exit "$status"
