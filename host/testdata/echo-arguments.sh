#!/bin/sh
# Stand-in for quorvel-solver: reports its own arguments and the problem it was given.
{ printf '%s|' "$#" "$@"; cat "$2"; } > "$4"
