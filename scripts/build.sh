#!/usr/bin/env bash
# Builds everything, incrementally: core to WebAssembly, the interface bundle, then the
# native tree (core, tests, solver, command-line tool, host with the bundle embedded).
#
#   scripts/build.sh                                     everything
#   scripts/build.sh quorvel quorvel-solver quorvel-cli  the interface and only these native targets
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${QUORVEL_JOBS:-$(nproc)}

if [ ! -f build/wasm/build.ninja ]; then
  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
NODE_PATH=/usr/share/nodejs cmake --build build/wasm -j "$jobs"

if [ -f ui/package.json ]; then
  (cd ui && QUORVEL_CORE="$root/build/wasm/core/core.mjs" npm run --silent build)
fi

if [ ! -f build/native/build.ninja ]; then
  cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build build/native -j "$jobs" --target "$@"
else
  cmake --build build/native -j "$jobs"
fi
