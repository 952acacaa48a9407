#!/bin/sh
# Runs a command in a network namespace of its own with only loopback up, where one can be made
# (as root, also root of a user namespace as in the test command), so that entries run side by
# side cannot reach each other's devices, listeners or device searches; elsewhere in place.
set -eu
if [ "${KORVEL_OWN_NET:-}" != "1" ] && unshare --net true 2>/dev/null; then
  KORVEL_OWN_NET=1 exec unshare --net sh -c 'ip link set lo up && exec "$@"' own-net "$@"
fi
exec "$@"
