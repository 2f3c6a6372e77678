#!/bin/sh
# Stand-in for quorvel-solver in the bridge tests.
. "$(dirname "$0")/solver-args.sh"
# Far more standard output than a pipe holds; the host must keep draining it.
head -c 67108864 /dev/zero
printf 'fim\n' >&2
printf '{"status":"complete"}' > "$output"
