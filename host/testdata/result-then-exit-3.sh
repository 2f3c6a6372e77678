#!/bin/sh
# Stand-in for quorvel-solver in the bridge tests.
. "$(dirname "$0")/solver-args.sh"
# Writes a valid result and still ends with a failure status.
echo '{"phase":"heuristic","attempt":1,"attempts":1,"unplaced":0,"solutions":1}' >&2
printf '{"status":"complete","placements":[]}' > "$output"
exit 3
