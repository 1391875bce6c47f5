#!/usr/bin/env bash
# Draws the stand-in background images of an island setup from its surface map: the grid as the
# game projects it (a cell is a 100 x 50 diamond, here 4 x 2 pixels), one flat colour per surface,
# the sea around it, cut into the setup's rows of images and written as small JPEG files beside the
# setup under the names it lists. The images are committed; run this again after editing a map.
#
#   scripts/draw-island-backgrounds.sh [data/IslandSetups/Island01.txtpb ...]
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v cjpeg >/dev/null; then
  echo "draw-island-backgrounds: installing libjpeg-turbo-progs (cjpeg)"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libjpeg-turbo-progs
fi

setups=("$@")
if [ ${#setups[@]} -eq 0 ]; then setups=(data/IslandSetups/*.txtpb); fi

for setup in "${setups[@]}"; do
  python3 - "$setup" <<'PY'
import os, re, subprocess, sys

setup = sys.argv[1]
text = open(setup, encoding="utf-8").read()
size = re.search(r"^size\s*\{\s*x:\s*(\d+)\s+y:\s*(\d+)\s*\}", text, re.M)
cols_match = re.search(r"^x_background_images:\s*(\d+)", text, re.M)
rows = re.findall(r'^surface_row:\s*"([^"]*)"', text, re.M)
images = re.findall(r'^background_image:\s*"([^"/]+)"', text, re.M)
if not size or not images:
    sys.exit(f"{setup}: no size or no background images")
nu, nv = int(size.group(1)), int(size.group(2))
cols = int(cols_match.group(1)) if cols_match else 1
lines = (len(images) + cols - 1) // cols

colours = {
    "G": (106, 168, 79), "B": (236, 214, 160), "W": (64, 128, 196), "S": (222, 196, 120),
    "R": (140, 136, 128), "M": (120, 92, 60), "N": (240, 244, 250), "P": (200, 190, 176), ".": (64, 128, 196),
}
sea = colours["W"]
# 4 x 2 pixels per cell: the whole grid is 2 (nu + nv) by (nu + nv) pixels.
width, height = 2 * (nu + nv), nu + nv
tile_w, tile_h = -(-width // cols), -(-height // lines)
origin_x = 2 * nv  # where grid point (0, 0) lands

def surface(u, v):
    if 0 <= v < len(rows) and 0 <= u < len(rows[v]) and u < nu and v < nv:
        return rows[v][u]
    return None

folder = os.path.dirname(setup)
for i, name in enumerate(images):
    cx, cy = i % cols, i // cols
    pixels = bytearray()
    for py in range(cy * tile_h, cy * tile_h + tile_h):
        for px in range(cx * tile_w, cx * tile_w + tile_w):
            # The inverse of the grid view's projection, in pixels: x = 2 (u - v), y = u + v.
            x, y = px + 0.5 - origin_x, py + 0.5
            u, v = int((y + x / 2) // 2), int((y - x / 2) // 2)
            letter = surface(u, v)
            pixels += bytes(colours.get(letter, sea) if letter else sea)
    ppm = b"P6\n%d %d\n255\n" % (tile_w, tile_h) + bytes(pixels)
    out = os.path.join(folder, name)
    with open(out, "wb") as f:
        f.write(subprocess.run(["cjpeg", "-quality", "80", "-optimize"], input=ppm, check=True,
                               stdout=subprocess.PIPE).stdout)
    print(f"{out}: {tile_w} x {tile_h}, {os.path.getsize(out)} bytes")
PY
done
