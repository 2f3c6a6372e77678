#!/usr/bin/env bash
# Set-up, build and run every test: native unit tests (CTest), interface tests, end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --test-dir build/native --output-on-failure -j "$(nproc)" --timeout 300
if [ -f ui/package.json ] && grep -q '"test"' ui/package.json; then
  (cd ui && npm test --silent)
fi
if [ -x tests/e2e/run.sh ]; then
  tests/e2e/run.sh
fi
echo "Todos os testes passaram."
