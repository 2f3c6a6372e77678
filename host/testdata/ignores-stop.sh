#!/bin/sh
# Stand-in for quorvel-solver in the bridge tests.
while [ $# -gt 0 ]; do
  case "$1" in
    --input) input=$2 ;;
    --output) output=$2 ;;
    --stop-file) stop=$2 ;;
  esac
  shift 2
done
# Writes a result at once, then never looks at the stop file; only a kill ends it.
printf '{"status":"partial","stopped_by_user":false}' > "$output"
printf 'pronto\n' >&2
while :; do sleep 0.2; done
