#!/usr/bin/env python3
"""Reads an X11 window's pixels back from the X server, and compares two pictures as the
reference-picture tests compare frames: the same size, and no colour channel more than 8 apart.

Usage: x11-window-picture.py read WINDOW_ID OUT.png
         writes what the server shows in the window (WINDOW_ID in decimal or 0x hex, as xdotool
         prints it) as a PNG
       x11-window-picture.py compare SHOWN.png EXPECTED.png [DIFF.png]
         on a difference, writes DIFF.png (EXPECTED dimmed, pixels out of tolerance in red)

Exit status: 0 read / the pictures match, 1 they do not, 2 a window or picture cannot be read.
Only libX11 (through ctypes) and Python's own zlib are used.
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib

TOLERANCE = 8  # per channel, out of 255, as tests/support/reference_picture.h


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


def fail(message, status=2):
    print("x11-compare-window: " + message)
    sys.exit(status)


def read_window(window):
    """Answers (width, height, rgb bytes, rows from the top) of the window as the server shows it."""
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + [
        ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        fail("cannot open the display")
    root = ctypes.c_ulong()
    left, top = ctypes.c_int(), ctypes.c_int()
    width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    if not x.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(left), ctypes.byref(top),
                          ctypes.byref(width), ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth)):
        fail("no window %#x" % window)
    all_planes = (1 << (8 * ctypes.sizeof(ctypes.c_ulong))) - 1
    image_pointer = x.XGetImage(display, window, 0, 0, width.value, height.value, all_planes, 2)  # ZPixmap
    if not image_pointer:
        fail("the server gives no image of window %#x (is it on screen and uncovered?)" % window)
    image = image_pointer.contents
    if image.bits_per_pixel != 32:
        fail("the window's pixels are %d bits each; only 32 are read" % image.bits_per_pixel)
    raw = ctypes.string_at(image.data, image.bytes_per_line * image.height)
    order = "<" if image.byte_order == 0 else ">"  # LSBFirst, MSBFirst
    masks = (image.red_mask, image.green_mask, image.blue_mask)
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    w, h, stride = image.width, image.height, image.bytes_per_line
    x.XFree(image_pointer)
    x.XCloseDisplay(display)
    rgb = bytearray(w * h * 3)
    for row in range(h):
        words = struct.unpack_from("%s%dI" % (order, w), raw, row * stride)
        out = row * w * 3
        for word in words:
            rgb[out] = (word & masks[0]) >> shifts[0]
            rgb[out + 1] = (word & masks[1]) >> shifts[1]
            rgb[out + 2] = (word & masks[2]) >> shifts[2]
            out += 3
    return w, h, rgb


def read_png(path):
    """Answers (width, height, rgb bytes) of an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    at, idat, header = 8, b"", None
    while at + 8 <= len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        fail(path + " has no header")
    width, height, bits, colour, _, _, interlace = header
    if bits != 8 or colour not in (2, 6) or interlace != 0:
        fail(path + " is not an 8-bit RGB or RGBA PNG without interlacing")
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    pixels = bytearray(height * stride)
    previous = bytearray(stride)
    for row in range(height):
        kind = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        pixels[row * stride:(row + 1) * stride] = line
        previous = line
    if channels == 3:
        return width, height, pixels
    rgb = bytearray(width * height * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = pixels[0::4], pixels[1::4], pixels[2::4]
    return width, height, rgb


def write_png(path, width, height, rgb):
    rows = b"".join(b"\x00" + bytes(rgb[r * width * 3:(r + 1) * width * 3]) for r in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "read":
        width, height, shown = read_window(int(sys.argv[2], 0))
        write_png(sys.argv[3], width, height, shown)
        colours = len(set(bytes(shown[p:p + 3]) for p in range(0, len(shown), 3)))
        print("read the window: %d x %d pixels, %d colours" % (width, height, colours))
        return 0
    if len(sys.argv) not in (4, 5) or sys.argv[1] != "compare":
        sys.exit(__doc__)
    shown_path, expected_path = sys.argv[2], sys.argv[3]
    width, height, shown = read_png(shown_path)
    expected_width, expected_height, expected = read_png(expected_path)
    if (width, height) != (expected_width, expected_height):
        fail("%s is %d x %d pixels, %s %d x %d" % (shown_path, width, height, expected_path, expected_width,
                                                   expected_height), 1)
    different = 0
    diff = bytearray(len(shown))
    for p in range(0, len(shown), 3):
        if (abs(shown[p] - expected[p]) > TOLERANCE or abs(shown[p + 1] - expected[p + 1]) > TOLERANCE or
                abs(shown[p + 2] - expected[p + 2]) > TOLERANCE):
            different += 1
            diff[p] = 255
        else:
            diff[p], diff[p + 1], diff[p + 2] = expected[p] // 4, expected[p + 1] // 4, expected[p + 2] // 4
    if different == 0:
        print("%s shows %s (%d x %d pixels, within %d a channel)" % (shown_path, expected_path, width, height,
                                                                    TOLERANCE))
        return 0
    print("%d of the %d pixels of %s differ from %s by more than %d in a channel" %
          (different, width * height, shown_path, expected_path, TOLERANCE))
    if len(sys.argv) == 5:
        write_png(sys.argv[4], width, height, diff)
        print("the difference (red): " + sys.argv[4])
    return 1


if __name__ == "__main__":
    sys.exit(main())
