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
# Far more standard output than a pipe holds; the host must keep draining it.
head -c 67108864 /dev/zero
printf 'fim\n' >&2
printf '{"status":"complete"}' > "$output"
