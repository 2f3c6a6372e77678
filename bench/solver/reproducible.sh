#!/usr/bin/env bash
# Runs quorvel-solver on one problem RUNS times at once (by default with a CPU load beside
# them) and checks that every result file is the same, the run's duration apart.
#
#   bench/solver/reproducible.sh PROBLEM.json [RUNS] [--no-load]
#
# Only runs that end before their time limit are meant to agree; the script says which
# ones reached it.
set -euo pipefail
problem=${1:?Utilização: reproducible.sh PROBLEMA.json [EXECUÇÕES] [--no-load]}
runs=${2:-10}
load=yes
[ "${3:-}" = "--no-load" ] && load=no
here=$(cd "$(dirname "$0")/../.." && pwd)
solver=${QUORVEL_SOLVER:-$here/build/native/bin/quorvel-solver}
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${stress:-}" ] && kill "$stress" 2>/dev/null || true' EXIT

if [ "$load" = yes ]; then
  stress-ng --cpu 2 --quiet --timeout 0 &
  stress=$!
fi
limit=$(jq '.settings.timeLimit' "$problem")
pids=()
for i in $(seq 1 "$runs"); do
  nice "$solver" --input "$problem" --output "$work/result-$i.json" --stop-file "$work/stop-$i" 2>/dev/null &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

reference=""
same=0
for i in $(seq 1 "$runs"); do
  seconds=$(jq '.stats.seconds' "$work/result-$i.json")
  jq -S 'del(.stats.seconds)' "$work/result-$i.json" > "$work/bare-$i.json"
  digest=$(sha256sum < "$work/bare-$i.json" | cut -c1-16)
  note=""
  if awk -v s="$seconds" -v l="$limit" 'BEGIN { exit !(s >= 0.9 * l) }'; then note=" (chegou ao limite)"; fi
  echo "execução $i: $seconds s, $digest$note"
  [ -z "$reference" ] && reference=$digest
  [ "$digest" = "$reference" ] && same=$((same + 1))
done
echo "$same de $runs resultados iguais"
[ "$same" -eq "$runs" ]
