#!/usr/bin/env bash
# Installs what is missing, builds and starts the client from build/bin.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
cd "$root/build/bin"
exec ./corvane "$@"
