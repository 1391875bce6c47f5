#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Quick when they are already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang libclang-rt-14-dev lld pkg-config
  protobuf-compiler libprotobuf-dev zlib1g-dev
  libcurl4-openssl-dev libicu-dev libssl-dev libminizip-dev
  libjpeg62-turbo-dev libpng-dev libtsl-ordered-map-dev
  libfreetype-dev fonts-dejavu-core
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev
  ccache fonts-dejavu-core
  libsdl2-dev xvfb xdotool python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
