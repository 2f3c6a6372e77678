#!/bin/sh
# Stand-in for quorvel-solver in the bridge tests.
. "$(dirname "$0")/solver-args.sh"
# Progress with surrounding blanks, an empty line, a carriage return, a byte that is not
# UTF-8 and a last line without a line feed.
printf '  {"phase":"heuristic","attempt":1}  \n' >&2
printf '\n' >&2
printf 'x\r\n' >&2
printf '\377\n' >&2
printf '\302\240{"phase":"cpsat"}\t' >&2
printf '{"status":"complete"}' > "$output"
