#!/usr/bin/env bash
# Installs what is missing, builds the console, creates the demo database on the first run
# and starts the console on it.
set -euo pipefail
# The console is a desktop program: without a display Qt would only abort after the build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "scripts/run.sh: no graphical session (DISPLAY and WAYLAND_DISPLAY are empty); start it on a desktop, or headless with: sudo apt-get install -y xvfb && xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel --target qelmora-console
build/src/qelmora-console --create-demo-database
exec build/src/qelmora-console "$@"
