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
# Searches until the stop file appears, then writes its best result and ends.
printf 'a pensar\n' >&2
while [ ! -e "$stop" ]; do sleep 0.05; done
printf '{"status":"partial","stopped_by_user":true,"stop":"%s"}' "$(cat "$stop")" > "$output"
