#!/usr/bin/env python3
"""Draws the stand-in sprite sheets, so that a screenshot tells which picture stands where.

Every atlas in data/Assets/art.txtpb and data/Assets/collection_art.txtpb gets its own sheet,
data/Assets/Textures/<atlas>.png: one 48 x 48 cell a sprite, filled with a flat colour of its own
(taken from the sprite's name, so neighbouring icons differ), a one-pixel dark border, and the
sprite's name lettered small in capitals. Those atlases list every sprite the asset collections
(data/ui/*.txtpb) and the UI's templates name; add a sprite there and run this again. An atlas whose
sprites are authored in another shape than a square (the HUD's bars) keeps that shape for its cells. The atlases' sprite rectangles are rewritten to their cells; the pixels per unit and
the nine-slice borders grow with the cell, so every sprite keeps its size on screen.

The grid-tile records of the balance file (data/fern.objects.properties, every record with a
footprint that is not a road) get their building sprites on data/Assets/Textures/BuildingSprites.png
(data/Assets/building_art.txtpb): the footprint's diamond raised into a block, in the colour of
the record's kind, lettered with the base key, its pivot at the footprint's bottom corner (where
the grid view puts a tile). A record missing from the building views' manifest
(data/Assets/Buildings/building_views.txtpb) is added there with its sprite and the block's
outline as collider; entries already there are kept as they are.

The road tiles get one flat sprite per road type and set of connected sides (RoadSprites.png,
data/Assets/road_art.txtpb) and their sprite data in data/ui/road_tiles.txtpb; the entrance
styles their world pictures (EntranceSprites.png, data/Assets/entrance_art.txtpb).

The walker kinds of the balance file (every record of type "walker") get their figures on
data/Assets/Textures/WalkerSprites.png (data/Assets/walker_art.txtpb): per kind a still standing
figure and two walking frames, each facing down and up the screen (the other two headings mirror
them), lettered with the base key, the shared shadow and removal frames; and their looks in
data/ui/road_agents.txtpb (states, transitions, headings), rewritten whole.

Only the standard library is used (zlib for the PNG), so the sheets come out the same anywhere.
Run from anywhere: scripts/make-stand-in-art.py
"""

import colorsys
import re
import struct
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
ASSETS = REPO / "data" / "Assets"
ATLAS_FILES = [ASSETS / "art.txtpb", ASSETS / "collection_art.txtpb"]

CELL = 48          # pixels a side
OLD_CELL = 16      # the size the sprites were authored at
SCALE = CELL // OLD_CELL
COLUMNS = 21       # cells a row: 1008 pixels

# A 3 x 5 pixel font: each glyph five rows of three bits, the top row first.
FONT = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010", "P": "110101110100100",
    "Q": "010101101110011", "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "_": "000000000000111", "-": "000000111000000", ".": "000000000000010",
}
GLYPH_W, GLYPH_H, ADVANCE, LINE = 3, 5, 4, 6


def colour_for(name):
    """A flat, light colour from the name: the same name gives the same colour every run."""
    h = (zlib.crc32(name.encode()) % 360) / 360.0
    r, g, b = colorsys.hls_to_rgb(h, 0.62, 0.55)
    return (round(r * 255), round(g * 255), round(b * 255))


def split_words(name):
    """CamelCase and digits into words, so the lettering breaks lines between words."""
    return re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|[0-9]+|[^A-Za-z0-9]", name) or [name]


def lines_for(name, per_line):
    lines, current = [], ""
    for word in split_words(name):
        word = word.upper()
        while len(word) > per_line:  # a word longer than a line breaks inside
            if current:
                lines.append(current)
                current = ""
            lines.append(word[:per_line])
            word = word[per_line:]
        if len(current) + len(word) > per_line:
            lines.append(current)
            current = word
        else:
            current += word
    if current:
        lines.append(current)
    return lines


def draw_cell(pixels, width, x0, y0, colour, name, cw=CELL, ch=CELL):
    """Fills the cw x ch cell whose top-left pixel is (x0, y0), rows counted from the top."""
    border = tuple(c // 3 for c in colour)
    ink = (20, 20, 20)
    for y in range(ch):
        for x in range(cw):
            edge = x == 0 or y == 0 or x == cw - 1 or y == ch - 1
            pixels[(y0 + y) * width + x0 + x] = border if edge else colour
    per_line = (cw - 4) // ADVANCE
    lines = lines_for(name, per_line)[: (ch - 4) // LINE]
    top = 2 + max(0, ((ch - 4) - len(lines) * LINE) // 2)
    for row, text in enumerate(lines):
        left = 2 + max(0, ((cw - 4) - len(text) * ADVANCE + 1) // 2)
        for i, ch in enumerate(text):
            bits = FONT.get(ch)
            if bits is None:
                continue
            for gy in range(GLYPH_H):
                for gx in range(GLYPH_W):
                    if bits[gy * GLYPH_W + gx] == "1":
                        px, py = x0 + left + i * ADVANCE + gx, y0 + top + row * LINE + gy
                        pixels[py * width + px] = ink


def write_png(path, width, height, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for p in pixels[y * width:(y + 1) * width]:
            raw += bytes(p if len(p) == 4 else (*p, 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


SPRITE = re.compile(r'sprite \{ name: "([^"]+)" rect \{ x: \d+ y: \d+ width: \d+ height: \d+ \}'
                    r'(?: pixels_per_unit: (\d+))?(?: border \{ left: (\d+) bottom: (\d+) right: (\d+) top: (\d+) \})? \}')


def main():
    for path in ATLAS_FILES:
        text = path.read_text()
        out, pos = [], 0
        for atlas in re.finditer(r'atlas \{\n  name: "([^"]+)"\n  texture: "([^"]+)"\n(.*?)\n\}', text, re.S):
            atlas_name, body = atlas.group(1), atlas.group(3)
            names = [m.group(1) for m in SPRITE.finditer(body)]
            # An atlas of sprites authored in another shape than a square (the HUD's bars) keeps
            # that shape for every cell, so the lettering is not squeezed on screen.
            shape = re.search(r"width: (\d+) height: (\d+)", body)
            cw, ch = (int(shape.group(1)), int(shape.group(2))) if shape and shape.group(1) != shape.group(2) else (CELL, CELL)
            columns = max(1, COLUMNS * CELL // cw)
            rows = (len(names) + columns - 1) // columns
            width, height = min(len(names), columns) * cw, rows * ch
            pixels = [(0, 0, 0)] * (width * height)
            index = 0
            # Sprites authored at the old size keep their size on screen; ones already redrawn
            # keep their pixels per unit and borders.
            scale = SCALE if f"width: {OLD_CELL} " in body else 1

            def cell(m):
                nonlocal index
                name = m.group(1)
                col, row = index % columns, index // columns
                index += 1
                draw_cell(pixels, width, col * cw, row * ch, colour_for(name), name, cw, ch)
                # Texture rows count from the bottom: row 0 of the sheet is its top.
                y = height - (row + 1) * ch
                ppu = int(m.group(2) or 100) * scale
                line = (f'sprite {{ name: "{name}" rect {{ x: {col * cw} y: {y} width: {cw} height: {ch} }}'
                        f' pixels_per_unit: {ppu}')
                if m.group(3) is not None:
                    l, b, r, t = (int(m.group(k)) * scale for k in range(3, 7))
                    line += f' border {{ left: {l} bottom: {b} right: {r} top: {t} }}'
                return line + " }"

            new_body = SPRITE.sub(cell, body)
            sheet = f"Assets/Textures/{atlas_name}.png"
            write_png(ASSETS / "Textures" / f"{atlas_name}.png", width, height, pixels)
            entry = f'texture {{ name: "{atlas_name}" png: "{sheet}" }}'
            out.append(text[pos:atlas.start()])
            if entry not in text:  # the sheet's texture, once, before its atlas
                out.append(entry + "\n\n")
            out.append(f'atlas {{\n  name: "{atlas_name}"\n  texture: "{atlas_name}"\n{new_body}\n}}')
            pos = atlas.end()
            print(f"{sheet}: {len(names)} sprites, {width} x {height}")
        out.append(text[pos:])
        path.write_text("".join(out))


BALANCE = REPO / "data" / "fern.objects.properties"
BUILDING_ART = ASSETS / "building_art.txtpb"
BUILDING_VIEWS = ASSETS / "Buildings" / "building_views.txtpb"
BUILDING_SHEET = "BuildingSprites"
BUILDING_PPU = 0.5      # texture pixels per scene unit
BUILDING_SHEET_WIDTH = 1024
# The block's height in scene units, by the record's kind (its "type", or its base key).
BLOCK_HEIGHT = {
    "habitat": 40, "decoration": 40, "scenery": 30, "zooEntrancePlaza": 0, "ExpansionChest": 50,
    "BuySign": 70, "zooEntrance": 140, "zooEntranceExtension": 90, "specialDecoration": 60,
}
DEFAULT_BLOCK_HEIGHT = 90


def grid_tile_records():
    """(base key, kind, u size, v size) of every record with a footprint, in file order."""
    records = {}
    for line in BALANCE.read_text().splitlines():
        m = re.match(r"^([A-Za-z0-9_]+)\.(blocksX|blocksY|type)\s*=\s*(\S+)", line)
        if m:
            records.setdefault(m.group(1), {})[m.group(2)] = m.group(3)
    out = []
    for key, fields in records.items():
        if "blocksX" not in fields or fields.get("type") == "road":
            continue
        out.append((key, fields.get("type", key), int(fields["blocksX"]), int(fields.get("blocksY", 1))))
    return out


def letter_centred(pixels, w, h, lines, text_top):
    """Letters each line centred across a w x h picture from row text_top down, clipped to it."""
    for row, text in enumerate(lines):
        left = max(0, (w - len(text) * ADVANCE + 1) // 2)
        for i, ch in enumerate(text):
            bits = FONT.get(ch)
            if bits is None:
                continue
            for gy in range(GLYPH_H):
                for gx in range(GLYPH_W):
                    px, py = left + i * ADVANCE + gx, text_top + row * LINE + gy
                    if bits[gy * GLYPH_W + gx] == "1" and 0 <= px < w and 0 <= py < h:
                        pixels[py * w + px] = (20, 20, 20, 255)


def draw_block(key, kind, su, sv, height=None):
    """The block's pixels (rows from the top), its size and its pivot."""
    if height is None:
        height = BLOCK_HEIGHT.get(kind, BLOCK_HEIGHT.get(key, DEFAULT_BLOCK_HEIGHT))
    w = round(50 * (su + sv) * BUILDING_PPU)
    h = round((25 * (su + sv) + height) * BUILDING_PPU)
    colour = colour_for(kind)
    top = tuple(min(255, c + 40) for c in colour)
    side = tuple(c * 3 // 4 for c in colour)
    outline = tuple(c // 3 for c in colour)

    def face(px, py):
        """0 outside, 1 on a side, 2 on the top; py counts from the bottom."""
        x = (px + 0.5) / BUILDING_PPU - 50 * su
        y = (py + 0.5) / BUILDING_PPU
        lo = max(x / 50, -x / 50)
        hi = min(2 * su + x / 50, 2 * sv - x / 50)
        if lo > hi or y < lo * 25 or y > hi * 25 + height:
            return 0
        return 2 if y >= lo * 25 + height else 1

    pixels = [(0, 0, 0, 0)] * (w * h)
    for py in range(h):
        for px in range(w):
            f = face(px, py)
            if not f:
                continue
            edge = any(face(px + dx, py + dy) != f for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            pixels[(h - 1 - py) * w + px] = (*(outline if edge else (top if f == 2 else side)), 255)
    # The base key, lettered small in the middle of the block's top.
    lines = lines_for(key, max(1, (w - 4) // ADVANCE))
    text_top = max(0, h - round((25 * (su + sv) / 2 + height) * BUILDING_PPU) - len(lines) * LINE // 2)
    letter_centred(pixels, w, h, lines, text_top)
    return pixels, w, h, (50 * su * BUILDING_PPU / w, 0.0), height


def outline_points(su, sv, height):
    """The block's outline in scene units from its bottom corner, anticlockwise."""
    return [(0, 0), (50 * su, 25 * su), (50 * su, 25 * su + height), (50 * (su - sv), 25 * (su + sv) + height),
            (-50 * sv, 25 * sv + height), (-50 * sv, 25 * sv)]


def make_buildings():
    blocks = [(key, *draw_block(key, kind, su, sv), su, sv) for key, kind, su, sv in grid_tile_records()]
    # Shelves, tallest first, so the sheet stays small.
    order = sorted(range(len(blocks)), key=lambda i: -blocks[i][3])
    places, x, y, shelf = {}, 0, 0, 0
    for i in order:
        w, h = blocks[i][2], blocks[i][3]
        if x + w > BUILDING_SHEET_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        places[i] = (x, y)
        x, shelf = x + w, max(shelf, h)
    sheet_h = y + shelf
    sheet = [(0, 0, 0, 0)] * (BUILDING_SHEET_WIDTH * sheet_h)
    lines = []
    for i, (key, pixels, w, h, pivot, height, su, sv) in enumerate(blocks):
        x0, y0 = places[i]
        for row in range(h):
            sheet[(y0 + row) * BUILDING_SHEET_WIDTH + x0:(y0 + row) * BUILDING_SHEET_WIDTH + x0 + w] = \
                pixels[row * w:(row + 1) * w]
        # Texture rows count from the bottom.
        lines.append(f'  sprite {{ name: "Building_{key}" rect {{ x: {x0} y: {sheet_h - y0 - h} width: {w} height: {h} }}'
                     f' pivot {{ x: {pivot[0]:.6g} y: 0 }} pixels_per_unit: {BUILDING_PPU} }}')
    write_png(ASSETS / "Textures" / f"{BUILDING_SHEET}.png", BUILDING_SHEET_WIDTH, sheet_h, sheet)
    BUILDING_ART.write_text(
        "# Stand-in pictures of the grid-tile records, drawn by scripts/make-stand-in-art.py: each\n"
        "# footprint raised into a block, lettered with its base key. No real art ships.\n\n"
        f'texture {{ name: "{BUILDING_SHEET}" png: "Assets/Textures/{BUILDING_SHEET}.png" }}\n\n'
        f'atlas {{\n  name: "{BUILDING_SHEET}"\n  texture: "{BUILDING_SHEET}"\n' + "\n".join(lines) + "\n}\n")
    print(f"Assets/Textures/{BUILDING_SHEET}.png: {len(blocks)} sprites, {BUILDING_SHEET_WIDTH} x {sheet_h}")

    BUILDING_VIEWS.parent.mkdir(exist_ok=True)
    text = BUILDING_VIEWS.read_text() if BUILDING_VIEWS.exists() else (
        "# The view templates of the grid-tile records, one per base key (BuildingsAssetCollection): the\n"
        "# main sprite, the child parts in drawing order and the collider's outline in scene units from\n"
        "# the footprint's bottom corner. scripts/make-stand-in-art.py adds the records missing here.\n\n")
    known = set(re.findall(r'entry \{ key: "([^"]+)"', text))
    added = 0
    for key, _, _, _, _, height, su, sv in blocks:
        if key in known:
            continue
        points = " ".join(f"collider {{ x: {px:g} y: {py:g} }}" for px, py in outline_points(su, sv, height))
        text += f'entry {{ key: "{key}" building_view {{ sprite: "Building_{key}" {points} }} }}\n'
        added += 1
    BUILDING_VIEWS.write_text(text)
    print(f"{BUILDING_VIEWS.relative_to(REPO)}: {added} entries added")


ROAD_TILES = REPO / "data" / "ui" / "road_tiles.txtpb"
ROAD_ART = ASSETS / "road_art.txtpb"
ROAD_SHEET = "RoadSprites"
ROAD_DIRECTIONS = ("NW", "NE", "SW", "SE")


def road_patterns():
    """Every set of connected directions, the unconnected tile first."""
    return [tuple(d for i, d in enumerate(ROAD_DIRECTIONS) if n & (1 << i)) for n in range(16)]


def draw_road(road_type, pattern):
    """A flat cell's diamond (100 x 50 scene units) in the road type's colour, a band from its middle
    to the middle of each connected side, lettered with the connected sides."""
    w, h = round(100 * BUILDING_PPU), round(50 * BUILDING_PPU)
    colour = colour_for("road" + road_type)
    band = tuple(c * 2 // 3 for c in colour)
    outline = tuple(c // 3 for c in colour)
    # The middle of each side in scene units from the bottom corner, as the grid lays cells out:
    # north-east is up and right.
    ends = {"NE": (25, 37.5), "SE": (25, 12.5), "SW": (-25, 12.5), "NW": (-25, 37.5)}

    def inside(x, y):
        return abs(x) / 50 + abs(y - 25) / 25 <= 1

    pixels = [(0, 0, 0, 0)] * (w * h)
    for py in range(h):
        for px in range(w):
            x, y = (px + 0.5) / BUILDING_PPU - 50, (py + 0.5) / BUILDING_PPU
            if not inside(x, y):
                continue
            edge = not all(inside(x + dx / BUILDING_PPU, y + dy / BUILDING_PPU)
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            on_band = False
            for d in pattern:
                ex, ey = ends[d]
                # Distance from the segment from the middle (0, 25) to the side's middle.
                t = max(0.0, min(1.0, (x * ex + (y - 25) * (ey - 25)) / (ex * ex + (ey - 25) ** 2)))
                if ((x - t * ex) ** 2 + (y - 25 - t * (ey - 25)) ** 2) ** 0.5 <= 7:
                    on_band = True
            pixels[(h - 1 - py) * w + px] = (*(outline if edge else (band if on_band else colour)), 255)
    text = "-".join(pattern) if pattern else "NONE"
    lines = lines_for(text, max(1, (w - 4) // ADVANCE))
    text_top = max(0, (h - len(lines) * LINE) // 2)
    letter_centred(pixels, w, h, lines, text_top)
    return pixels, w, h


def make_roads():
    """One sprite per road type and connection pattern on data/Assets/Textures/RoadSprites.png, and
    the sprite data of each pattern in the road tiles' manifest (data/ui/road_tiles.txtpb); the
    icons and names there are kept."""
    entries = re.findall(r'entry \{\n  key: "([^"]+)"\n  road_tile \{ icon: "([^"]+)" name_key: "([^"]+)"', ROAD_TILES.read_text())
    patterns = road_patterns()
    w, h = round(100 * BUILDING_PPU), round(50 * BUILDING_PPU)
    columns = len(patterns)
    sheet_w, sheet_h = columns * w, len(entries) * h
    sheet = [(0, 0, 0, 0)] * (sheet_w * sheet_h)
    sprites, manifest = [], []
    for row, (road_type, icon, name_key) in enumerate(entries):
        datas = []
        for col, pattern in enumerate(patterns):
            pixels, _, _ = draw_road(road_type, pattern)
            x0, y0 = col * w, row * h
            for r in range(h):
                sheet[(y0 + r) * sheet_w + x0:(y0 + r) * sheet_w + x0 + w] = pixels[r * w:(r + 1) * w]
            name = f"Road_{road_type}_" + ("_".join(pattern) if pattern else "None")
            sprites.append(f'  sprite {{ name: "{name}" rect {{ x: {x0} y: {sheet_h - y0 - h} width: {w} height: {h} }}'
                           f' pivot {{ x: 0.5 y: 0 }} pixels_per_unit: {BUILDING_PPU} }}')
            sides = " ".join(f'{d.lower()}: "{road_type if d in pattern else "None"}"' for d in ROAD_DIRECTIONS)
            datas.append(f'    sprite_data {{ sprite: "{name}" {sides} }}')
        manifest.append(f'entry {{\n  key: "{road_type}"\n  road_tile {{ icon: "{icon}" name_key: "{name_key}"\n'
                        + "\n".join(datas) + "\n  }\n}")
    write_png(ASSETS / "Textures" / f"{ROAD_SHEET}.png", sheet_w, sheet_h, sheet)
    ROAD_ART.write_text(
        "# Stand-in pictures of the road tiles, drawn by scripts/make-stand-in-art.py: one flat cell per\n"
        "# road type and set of connected sides, lettered with those sides. No real art ships.\n\n"
        f'texture {{ name: "{ROAD_SHEET}" png: "Assets/Textures/{ROAD_SHEET}.png" }}\n\n'
        f'atlas {{\n  name: "{ROAD_SHEET}"\n  texture: "{ROAD_SHEET}"\n' + "\n".join(sprites) + "\n}\n")
    ROAD_TILES.write_text(
        "# The icon and the name of each road type the player can build, and the sprite a road tile of\n"
        "# the type shows for each set of connected sides (the sides a sprite data names the type on).\n"
        "# Stand-in pictures; no real art ships. Keys are enumerator names, values name asset-store assets.\n"
        "# The sprite data are written by scripts/make-stand-in-art.py.\n\n" + "\n".join(manifest) + "\n")
    print(f"Assets/Textures/{ROAD_SHEET}.png: {len(sprites)} sprites, {sheet_w} x {sheet_h}")


ENTRANCE_SPRITES = REPO / "data" / "ui" / "zoo_entrance_sprites.txtpb"
ENTRANCE_ART = ASSETS / "entrance_art.txtpb"
ENTRANCE_SHEET = "EntranceSprites"
# What each picture of a style stands on: footprint (u, v) and block height in scene units. The
# entrance, its extension and the plaza's trees take their tiles' footprints; the flag and the
# fountain frames are small blocks the entrance view lays over the gate.
ENTRANCE_PARTS = {"entrance": (6, 4, 140), "expansion": (2, 4, 90), "tree": (2, 2, 30),
                  "frame": (1, 1, 60), "fountain": (1, 1, 25)}


def make_entrances():
    """The world pictures of each entrance style (data/ui/zoo_entrance_sprites.txtpb names them):
    blocks on data/Assets/Textures/EntranceSprites.png, coloured by style and frame, lettered with
    the sprite's name. The banners stay interface sprites on the collections' sheet."""
    text = ENTRANCE_SPRITES.read_text()
    wanted = []
    for name in re.findall(r'(?:entrance|expansion|tree): "([^"]+)"', text):
        part = "entrance" if not name.endswith(("Expansion", "Tree")) else ("expansion" if name.endswith("Expansion") else "tree")
        wanted.append((name, part))
    for name in re.findall(r'sprite: "([^"]+)"', text):
        wanted.append((name, "fountain" if "Fountain" in name else "frame"))
    blocks = []
    for name, part in wanted:
        su, sv, height = ENTRANCE_PARTS[part]
        pixels, w, h, pivot, _ = draw_block(name, name, su, sv, height)
        blocks.append((name, pixels, w, h, pivot))
    order = sorted(range(len(blocks)), key=lambda i: -blocks[i][3])
    places, x, y, shelf = {}, 0, 0, 0
    for i in order:
        w, h = blocks[i][2], blocks[i][3]
        if x + w > BUILDING_SHEET_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        places[i] = (x, y)
        x, shelf = x + w, max(shelf, h)
    sheet_h = y + shelf
    sheet = [(0, 0, 0, 0)] * (BUILDING_SHEET_WIDTH * sheet_h)
    lines = []
    for i, (name, pixels, w, h, pivot) in enumerate(blocks):
        x0, y0 = places[i]
        for row in range(h):
            sheet[(y0 + row) * BUILDING_SHEET_WIDTH + x0:(y0 + row) * BUILDING_SHEET_WIDTH + x0 + w] = \
                pixels[row * w:(row + 1) * w]
        lines.append(f'  sprite {{ name: "{name}" rect {{ x: {x0} y: {sheet_h - y0 - h} width: {w} height: {h} }}'
                     f' pivot {{ x: {pivot[0]:.6g} y: 0 }} pixels_per_unit: {BUILDING_PPU} }}')
    write_png(ASSETS / "Textures" / f"{ENTRANCE_SHEET}.png", BUILDING_SHEET_WIDTH, sheet_h, sheet)
    ENTRANCE_ART.write_text(
        "# Stand-in world pictures of the entrance styles, drawn by scripts/make-stand-in-art.py: the\n"
        "# gate, its extension and the plaza's trees on their footprints, the flag and fountain frames as\n"
        "# small blocks, each lettered with its name. No real art ships.\n\n"
        f'texture {{ name: "{ENTRANCE_SHEET}" png: "Assets/Textures/{ENTRANCE_SHEET}.png" }}\n\n'
        f'atlas {{\n  name: "{ENTRANCE_SHEET}"\n  texture: "{ENTRANCE_SHEET}"\n' + "\n".join(lines) + "\n}\n")
    print(f"Assets/Textures/{ENTRANCE_SHEET}.png: {len(blocks)} sprites, {BUILDING_SHEET_WIDTH} x {sheet_h}")


WALKER_ART = ASSETS / "walker_art.txtpb"
WALKER_LOOKS = REPO / "data" / "ui" / "road_agents.txtpb"
WALKER_SHEET = "WalkerSprites"
WALKER_W, WALKER_H = 32, 48   # pixels, one scene unit each
SHADOW_W, SHADOW_H = 24, 8
REMOVE_FRAMES = 3


def walker_records():
    """The base keys of the balance's walker kinds, in file order."""
    keys = []
    for line in BALANCE.read_text().splitlines():
        m = re.match(r"^([A-Za-z0-9_]+)\.type\s*=\s*walker\s*$", line)
        if m and m.group(1) not in keys:
            keys.append(m.group(1))
    return keys


def draw_walker(key, state, facing, frame):
    """A figure WALKER_W x WALKER_H (rows from the top), feet at the bottom centre: a head, a body in
    the kind's colour lettered with its key, legs apart or together by the frame, and a dark mark on
    the side it faces (lower right facing down, upper right facing up)."""
    w, h = WALKER_W, WALKER_H
    colour = colour_for(key)
    outline = tuple(c // 3 for c in colour)
    skin = (236, 200, 170)
    pixels = [(0, 0, 0, 0)] * (w * h)

    def put(x, y, c):
        if 0 <= x < w and 0 <= y < h:
            pixels[y * w + x] = (*c, 255) if len(c) == 3 else c

    cx, head_r, head_cy = w // 2, 5, 6
    for y in range(h):
        for x in range(w):
            d = (x - cx + 0.5) ** 2 + (y - head_cy + 0.5) ** 2
            if d <= head_r ** 2:
                put(x, y, outline if d > (head_r - 1) ** 2 else skin)
    body_top, body_bottom, body_l, body_r = 12, 38, 3, w - 4
    for y in range(body_top, body_bottom + 1):
        for x in range(body_l, body_r + 1):
            edge = y in (body_top, body_bottom) or x in (body_l, body_r)
            put(x, y, outline if edge else colour)
    # The side it faces: a dark notch at the body's right, low facing down, high facing up.
    mark_y = body_bottom - 6 if facing == "D" else body_top + 2
    for y in range(mark_y, mark_y + 4):
        for x in range(body_r - 3, body_r + 1):
            put(x, y, outline)
    spread = 0 if state == "Idle" or frame == 1 else 3
    for leg_x in (cx - 4 - spread, cx + 3 + spread):
        for y in range(body_bottom + 1, h):
            for x in range(leg_x, leg_x + 2):
                put(x, y, outline)
    lines = lines_for(key, (body_r - body_l - 1) // ADVANCE)[:3]
    sub = [line for line in lines]
    for row, text in enumerate(sub + [state[0] + facing]):
        left = max(0, (w - len(text) * ADVANCE + 1) // 2)
        for i, ch in enumerate(text):
            bits = FONT.get(ch)
            if bits is None:
                continue
            for gy in range(GLYPH_H):
                for gx in range(GLYPH_W):
                    if bits[gy * GLYPH_W + gx] == "1":
                        put(left + i * ADVANCE + gx, body_top + 2 + row * LINE + gy, (20, 20, 20))
    return pixels


def draw_shadow():
    pixels = [(0, 0, 0, 0)] * (SHADOW_W * SHADOW_H)
    for y in range(SHADOW_H):
        for x in range(SHADOW_W):
            nx, ny = (x + 0.5 - SHADOW_W / 2) / (SHADOW_W / 2), (y + 0.5 - SHADOW_H / 2) / (SHADOW_H / 2)
            if nx * nx + ny * ny <= 1:
                pixels[y * SHADOW_W + x] = (0, 0, 0, 90)
    return pixels


def draw_removal(frame):
    """A grey puff that grows and thins out over the frames."""
    w, h = WALKER_W, WALKER_H
    pixels = [(0, 0, 0, 0)] * (w * h)
    r = 6 + 5 * frame
    alpha = 230 - 70 * frame
    for y in range(h):
        for x in range(w):
            d = ((x + 0.5 - w / 2) ** 2 + (y + 0.5 - (h - r - 2)) ** 2) ** 0.5
            if d <= r:
                pixels[y * w + x] = (200, 200, 200, alpha) if d < r - 1 else (110, 110, 110, alpha)
    return pixels


def make_walkers():
    """The walker kinds' figures (WalkerSprites.png, data/Assets/walker_art.txtpb) and their looks
    (data/ui/road_agents.txtpb)."""
    keys = walker_records()
    pictures = []  # (name, pixels, w, h, pivot y)
    for key in keys:
        for state, frames in (("Idle", 1), ("Walk", 2)):
            for facing in ("D", "U"):
                for frame in range(frames):
                    suffix = f"_{frame}" if frames > 1 else ""
                    pictures.append((f"Walker_{key}_{state}_{facing}{suffix}",
                                     draw_walker(key, state, facing, frame), WALKER_W, WALKER_H, 0))
    pictures.append(("WalkerShadow", draw_shadow(), SHADOW_W, SHADOW_H, 0.5))
    for frame in range(REMOVE_FRAMES):
        pictures.append((f"WalkerRemove_{frame}", draw_removal(frame), WALKER_W, WALKER_H, 0))
    columns = 16
    rows = (len(pictures) + columns - 1) // columns
    sheet_w, sheet_h = columns * WALKER_W, rows * WALKER_H
    sheet = [(0, 0, 0, 0)] * (sheet_w * sheet_h)
    lines = []
    for i, (name, pixels, w, h, pivot_y) in enumerate(pictures):
        x0, y0 = (i % columns) * WALKER_W, (i // columns) * WALKER_H
        for row in range(h):
            sheet[(y0 + row) * sheet_w + x0:(y0 + row) * sheet_w + x0 + w] = pixels[row * w:(row + 1) * w]
        lines.append(f'  sprite {{ name: "{name}" rect {{ x: {x0} y: {sheet_h - y0 - h} width: {w} height: {h} }}'
                     f' pivot {{ x: 0.5 y: {pivot_y:g} }} pixels_per_unit: 1 }}')
    write_png(ASSETS / "Textures" / f"{WALKER_SHEET}.png", sheet_w, sheet_h, sheet)
    WALKER_ART.write_text(
        "# Stand-in figures of the walker kinds, drawn by scripts/make-stand-in-art.py: per kind a still\n"
        "# and two walking frames facing down and up the screen, lettered with its key; the shadow and\n"
        "# the removal frames all kinds share. No real art ships.\n\n"
        f'texture {{ name: "{WALKER_SHEET}" png: "Assets/Textures/{WALKER_SHEET}.png" }}\n\n'
        f'atlas {{\n  name: "{WALKER_SHEET}"\n  texture: "{WALKER_SHEET}"\n' + "\n".join(lines) + "\n}\n")

    def headings(key, state, frames, fps):
        # Headings cover 90 degrees each from 0: down-left, up-left, up-right, down-right (the
        # agent's angle runs from facing down through left and up to right).
        out = []
        for facing, flipped in (("D", True), ("U", True), ("U", False), ("D", False)):
            names = [f"Walker_{key}_{state}_{facing}" + (f"_{f}" if frames > 1 else "") for f in range(frames)]
            sprites = " ".join(f'sprite: "{n}"' for n in names)
            out.append(f"      heading {{ animation {{ {sprites} frames_per_second: {fps} }}"
                       f' child {{ sprite: "WalkerShadow" frames_per_second: 1 }}'
                       + (" flipped: true" if flipped else "") + " }")
        return "\n".join(out)

    entries = []
    for key in keys:
        removal = " ".join(f'sprite: "WalkerRemove_{f}"' for f in range(REMOVE_FRAMES))
        entries.append(
            f'entry {{\n  key: "{key}"\n  road_agent {{\n'
            f'    animation {{\n      name: "Walk"\n      speed: 1\n{headings(key, "Walk", 2, 4)}\n    }}\n'
            f'    animation {{\n      name: "Stand"\n      speed: 0\n{headings(key, "Idle", 1, 1)}\n    }}\n'
            f'    state {{ animation: "Walk" min_duration: 8 max_duration: 20 }}\n'
            f'    state {{ animation: "Stand" min_duration: 1.5 max_duration: 4 }}\n'
            f'    transition {{ from: "Walk" to: "Stand" to: "Walk" }}\n'
            f'    transition {{ from: "Stand" to: "Walk" }}\n'
            f'    behaviour_sprites {{ type: "Idle" animation: "Stand" }}\n'
            f'    remove_animation {{ {removal} frames_per_second: 6 mode: "Single" }}\n'
            f'  }}\n}}')
    WALKER_LOOKS.write_text(
        "# How each walker kind looks, by its base key: its animations (frames per heading, the speed it\n"
        "# walks at while one shows), its states with their durations in seconds, which state may follow\n"
        "# which, the frames shown while its task idles, and its removal frames. Stand-in figures; no\n"
        "# real art ships. Written by scripts/make-stand-in-art.py from the balance's walker kinds.\n\n"
        + "\n".join(entries) + "\n")
    print(f"Assets/Textures/{WALKER_SHEET}.png: {len(pictures)} sprites, {sheet_w} x {sheet_h}")


if __name__ == "__main__":
    main()
    make_buildings()
    make_roads()
    make_entrances()
    make_walkers()
