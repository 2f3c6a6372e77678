#!/usr/bin/env bash
# Set-up, build what the application needs (the window with its interface, the solver and the
# command-line tool; the tests are built by scripts/test.sh) and start it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh quorvel quorvel-solver quorvel-cli
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "O Quorvel precisa de uma sessão gráfica (nem DISPLAY nem WAYLAND_DISPLAY estão definidos)." >&2
  echo "A aplicação está construída em build/native/bin/quorvel; inicie-a a partir do ambiente de trabalho." >&2
  exit 1
fi
exec build/native/bin/quorvel
