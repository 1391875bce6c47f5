#!/usr/bin/env bash
# Installs what is missing, builds and runs the headless game host. Extra arguments go to fernwake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DFERNWAKE_TESTS=OFF -DFERNWAKE_BENCH=OFF
cd "$root"
exec "$root/build/release/programs/fernwake" "$@"
