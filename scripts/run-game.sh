#!/usr/bin/env bash
# Installs what is missing, builds and runs the headless game host. Extra arguments go to fernwake,
# which runs in the caller's folder: a relative --data-dir is relative to where this was started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DFERNWAKE_TESTS=OFF -DFERNWAKE_BENCH=OFF
# The shipped data (culture list, translations) is the checkout's.
export FERNWAKE_SOURCE_DIR="$root"
exec "$root/build/release/programs/fernwake" "$@"
