#!/usr/bin/env bash
# Configures and builds Korvel with Ninja (ccache when present).
# Usage: scripts/build.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
# Precompiled headers stay cacheable.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
jobs="$(nproc)"
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" -j "$jobs"
