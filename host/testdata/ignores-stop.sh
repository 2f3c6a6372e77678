#!/bin/sh
# Stand-in for quorvel-solver in the bridge tests.
. "$(dirname "$0")/solver-args.sh"
# Writes a result at once, then never looks at the stop file; only a kill ends it.
printf '{"status":"partial","stopped_by_user":false}' > "$output"
printf 'pronto\n' >&2
while :; do sleep 0.2; done
