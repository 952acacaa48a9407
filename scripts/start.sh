#!/usr/bin/env bash
# Installs what is missing, builds and starts the client from build/bin.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
cd "$root/build/bin"
# One simulated recorder on 127.0.0.1 that can be added as a device. It has no built-in account:
# the password is DEVSIM_PASSWORD, or one made for this run and shown here.
devsim_port="${DEVSIM_PORT:-9000}"
devsim_password="${DEVSIM_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"
./devsim --kind recorder --channels 4 --port "$devsim_port" --user "admin:$devsim_password" &
devsim_pid=$!
trap 'kill "$devsim_pid" 2>/dev/null || true' EXIT
echo "Simulated recorder on 127.0.0.1:$devsim_port, user admin, password $devsim_password"
./corvane "$@"
