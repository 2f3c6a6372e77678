#!/bin/sh
# Stand-in for quorvel-solver in the bridge tests.
. "$(dirname "$0")/solver-args.sh"
# Searches until the stop file appears, then writes its best result and ends.
printf 'a pensar\n' >&2
while [ ! -e "$stop" ]; do sleep 0.05; done
printf '{"status":"partial","stopped_by_user":true,"stop":"%s"}' "$(cat "$stop")" > "$output"
