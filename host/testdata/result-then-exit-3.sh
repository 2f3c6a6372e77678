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
# Writes a valid result and still ends with a failure status.
echo '{"phase":"heuristic","attempt":1,"attempts":1,"unplaced":0,"solutions":1}' >&2
printf '{"status":"complete","placements":[]}' > "$output"
exit 3
