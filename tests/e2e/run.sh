#!/usr/bin/env bash
# Runs the end-to-end tests against the built application (build/native/bin/quorvel) in a
# private X server, with its own home, data and cache folders. Fails when any step fails.
#
#   tests/e2e/run.sh                      every *.test.mjs file
#   tests/e2e/run.sh wizard.test.mjs …    only these files (names relative to tests/e2e/ or paths)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
app=${QUORVEL_E2E_APP:-$root/build/native/bin/quorvel}
files=()
for name in "$@"; do
  if [ -f "$here/$name" ]; then files+=("$here/$name")
  elif [ -f "$name" ]; then files+=("$(cd "$(dirname "$name")" && pwd)/$(basename "$name")")
  else echo "Não há o ficheiro de teste $name." >&2; exit 1
  fi
done
if [ ! -x "$app" ]; then
  echo "Falta $app: construa primeiro com scripts/build.sh." >&2
  exit 1
fi
if [ ! -f "$here/node_modules/.quorvel-lock" ] || ! cmp -s "$here/package-lock.json" "$here/node_modules/.quorvel-lock"; then
  (cd "$here" && npm ci --no-audit --no-fund)
  cp "$here/package-lock.json" "$here/node_modules/.quorvel-lock"
fi

work=$(mktemp -d /tmp/quorvel-e2e-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home" "$work/data" "$work/cache" "$work/config" "$work/run"
chmod 700 "$work/run"

# The X server picks a free display and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "O servidor X não arrancou:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

port=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})')
export DISPLAY=":$(cat "$work/display")"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run"
export LANG=C.UTF-8
# GLib's settings stay in memory instead of asking dconf, there is no accessibility bus to look
# for, and a private session bus answers what would otherwise start dbus-launch: the log stays
# about the application.
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
# Xvfb has no GPU: WebKit's GPU painting threads would run on Mesa's software GL, whose driver
# was seen to crash them under load (the page dies mid-test). Paint on the CPU instead.
export WEBKIT_SKIA_ENABLE_CPU_RENDERING=1
dbus-daemon --session --nofork --address="unix:path=$work/run/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus"
for _ in $(seq 100); do [ -S "$work/run/bus" ] && break; sleep 0.1; done
WebKitWebDriver --host=127.0.0.1 --port="$port" >"$work/webdriver.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  node -e 'require("net").connect(+process.argv[1],"127.0.0.1").on("connect",()=>process.exit(0)).on("error",()=>process.exit(1))' "$port" && break
  sleep 0.1
done

export QUORVEL_E2E_WEBDRIVER="http://127.0.0.1:$port"
export QUORVEL_E2E_APP="$app"
export QUORVEL_E2E_WORK="$work"
export QUORVEL_E2E_SHOTS="${QUORVEL_E2E_SHOTS:-$root/build/native/e2e}"
# The same application and picture folder for tests that start their own driver.
export QUORVEL_BIN="$app" QUORVEL_E2E_OUT="$QUORVEL_E2E_SHOTS"
[ ${#files[@]} -gt 0 ] || files=("$here"/*.test.mjs)
status=0
(cd "$here" && node --test --test-concurrency=1 \
  --test-reporter=spec --test-reporter-destination=stdout \
  --test-reporter=./support/failures-reporter.mjs --test-reporter-destination="$work/failures.txt" \
  "${files[@]}") || status=$?
if [ "$status" -ne 0 ]; then
  mkdir -p "$QUORVEL_E2E_SHOTS"
  cp "$work/webdriver.log" "$QUORVEL_E2E_SHOTS/webdriver.log" 2>/dev/null || true
  echo "--- WebKitWebDriver e janela, últimas linhas (todo o registo: $QUORVEL_E2E_SHOTS/webdriver.log) ---" >&2
  tail -n 30 "$work/webdriver.log" >&2 || true
  echo "---" >&2
  cat "$work/failures.txt" >&2 || true
fi
exit "$status"
