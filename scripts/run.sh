#!/usr/bin/env bash
# Installs what is missing, builds the console, creates the demo database on the first run
# and starts the console on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel --target qelmora-console
build/src/qelmora-console --create-demo-database
exec build/src/qelmora-console "$@"
