#!/usr/bin/env bash
# Installs what is missing, builds and starts the client.
#   bash scripts/start.sh            the demo: a simulated recorder already added, in build/demo/
#   bash scripts/start.sh --no-demo  the client from build/bin/ with a simulated recorder to add
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
demo=1
if [[ "${1:-}" == "--no-demo" ]]; then
  demo=0
  shift
fi
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
bin="$root/build/bin"

if [[ $demo == 0 ]]; then
  cd "$bin"
  # One simulated recorder on 127.0.0.1 that can be added as a device. It has no built-in
  # account: the password is DEVSIM_PASSWORD, or one made for this run and shown here.
  devsim_port="${DEVSIM_PORT:-9000}"
  devsim_password="${DEVSIM_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"
  ./devsim --kind recorder --channels 4 --port "$devsim_port" --user "admin:$devsim_password" &
  devsim_pid=$!
  trap 'kill "$devsim_pid" 2>/dev/null || true' EXIT
  echo "Simulated recorder on 127.0.0.1:$devsim_port, user admin, password $devsim_password"
  ./corvane "$@"
  exit
fi

# The demo folder holds only what the build makes; the operator's database, settings, keys,
# node IDs and logs in build/bin/ are never copied or written.
folder="$root/build/demo"
mkdir -p "$folder"
cp -f "$bin/corvane" "$bin/devsim" "$folder/"
find "$bin" -maxdepth 1 -name '*.so*' -exec cp -fP {} "$folder/" \;
rm -rf "$folder/language"
cp -r "$bin/language" "$folder/language"
[[ -f "$bin/alarm_audio.wav" ]] && cp -f "$bin/alarm_audio.wav" "$folder/"
port="${DEVSIM_DEMO_PORT:-9100}"
umask 077
if [[ ! -f "$folder/SystemDb.db3" ]]; then
  cmake -DSQLITE3="$(command -v sqlite3)" -DSCHEMA="$root/data/SystemDb.sql" \
    -DOUTPUT="$folder/SystemDb.db3" -P "$root/data/CreateSystemDb.cmake"
fi
[[ -f "$folder/FuncPaneCfg.xml" ]] || cp "$root/data/FuncPaneCfg.xml" "$folder/"
if [[ ! -f "$folder/devsim-password" ]]; then
  head -c 12 /dev/urandom | base64 | tr -d '/+=' > "$folder/devsim-password"
  chmod 600 "$folder/devsim-password"
fi
# Exit 1: the recorder was seeded by an earlier run.
seed=0
"$root/build/tools-bin/demoseed" --folder "$folder" --database "$folder/SystemDb.db3" \
  --password-file "$folder/devsim-password" --recorder "DVR:Site:$port:4" 2>/dev/null || seed=$?
if [[ $seed -gt 1 ]]; then
  echo "Seeding the demo database in $folder failed" >&2
  exit 1
fi
cd "$folder"
./devsim --kind recorder --channels 4 --port "$port" --user "admin:$(cat "$folder/devsim-password")" &
devsim_pid=$!
trap 'kill "$devsim_pid" 2>/dev/null || true' EXIT
echo "Demo folder $folder: a simulated recorder \"DVR\" on 127.0.0.1:$port is already added."
./corvane "$@"
