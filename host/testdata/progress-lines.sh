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
# Progress with surrounding blanks, an empty line, a carriage return, a byte that is not
# UTF-8 and a last line without a line feed.
printf '  {"phase":"heuristic","attempt":1}  \n' >&2
printf '\n' >&2
printf 'x\r\n' >&2
printf '\377\n' >&2
printf '\302\240{"phase":"cpsat"}\t' >&2
printf '{"status":"complete"}' > "$output"
