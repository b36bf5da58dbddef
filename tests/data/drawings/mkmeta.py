#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the small metafiles of other programs that the metafile tests read: each case one file,
# mkmeta-<case>.wmf or .emf, beside this script. Records are laid out as the public format
# descriptions give them. Every case maps ten drawing units to one logical unit: a WMF is placeable,
# 600 units an inch, its box 1200 by 600 over a window of 120 by 60; an EMF has a 600 dpi device, a
# frame of 2 by 1 inches and a window of 120 by 60 over a viewport of 1200 by 600.
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

def i16(*values):
    return b"".join(struct.pack("<H", v & 0xFFFF) for v in values)

def i32(*values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)

def f32(*values):
    return b"".join(struct.pack("<f", v) for v in values)

def rgb(r, g, b):
    return r | g << 8 | b << 16

# ---- WMF

def wmf_record(function, words=(), tail=b""):
    """Size in 16-bit words, function, 16-bit parameters, then any further bytes (padded)."""
    if len(tail) % 2:
        tail += b"\0"
    body = i16(*words) + tail
    return i32(3 + len(body) // 2) + i16(function) + body

def wmf_file(records, objects=8):
    """Placeable header (box 0,0 to 1200,600 at 600 an inch), header, window, records, end."""
    place = i32(0x9AC6CDD7) + i16(0, 0, 0, 1200, 600, 600) + i32(0)
    checksum = 0
    for k in range(0, 20, 2):
        checksum ^= struct.unpack_from("<H", place, k)[0]
    place += i16(checksum)
    body = wmf_record(0x0103, [8]) + wmf_record(0x020B, [0, 0]) + wmf_record(0x020C, [60, 120])
    body += b"".join(records) + wmf_record(0x0000)
    largest = 3  # the end record
    pos = 0
    while pos < len(body):
        words = struct.unpack_from("<I", body, pos)[0]
        largest = max(largest, words)
        pos += words * 2
    header = i16(1, 9, 0x0300) + i32(9 + len(body) // 2) + i16(objects) + i32(largest) + i16(0)
    return place + header + body

def wmf_pen(style, width, colour):
    return wmf_record(0x02FA, [style, width, 0, colour & 0xFFFF, colour >> 16])

def wmf_brush(style, colour, hatch=0):
    return wmf_record(0x02FC, [style, colour & 0xFFFF, colour >> 16, hatch])

def wmf_select(slot):
    return wmf_record(0x012D, [slot])

def wmf_arc(function, box, start, end):
    """ARC, PIE or CHORD: end y, x, start y, x, then bottom, right, top, left."""
    left, top, right, bottom = box
    return wmf_record(function, [end[1], end[0], start[1], start[0], bottom, right, top, left])

def bitmap16(width, height, bits_pixel, rows):
    """A device-dependent bitmap: type, width, height, bytes a row (even), planes, bits a pixel, rows top down."""
    width_bytes = (width * bits_pixel + 15) // 16 * 2
    bits = b"".join(row.ljust(width_bytes, b"\0") for row in rows)
    return i16(0, width, height, width_bytes) + bytes([1, bits_pixel]) + bits

def wmf_region(bounds, scans):
    """A region object: scans of (top, bottom, [(left, right), ...])."""
    body = b""
    for top, bottom, pairs in scans:
        xs = [x for pair in pairs for x in pair]
        body += i16(len(xs), top, bottom, *xs, len(xs))
    most = max(len(s[2]) * 2 for s in scans)
    head = i16(0, 6) + i32(0) + i16(22 + len(body), len(scans), most) + i16(*bounds)
    return wmf_record(0x06FF, [], head + body)

# ---- EMF

def emf_record(kind, params=b""):
    """Type, size in bytes, then the parameters (padded to four bytes)."""
    params += b"\0" * (-len(params) % 4)
    return i32(kind, 8 + len(params)) + params

def emf_file(records):
    """Header (88 bytes; 600 dpi device, frame 2 by 1 inches), mapping, records, end."""
    body = emf_record(17, i32(8)) + emf_record(9, i32(120, 60)) + emf_record(11, i32(1200, 600))
    body += b"".join(records) + emf_record(14, i32(0, 16, 20))
    count = 1
    pos = 0
    while pos < len(body):
        pos += struct.unpack_from("<I", body, pos + 4)[0]
        count += 1
    header = i32(1, 88) + i32(0, 0, 1199, 599) + i32(0, 0, 5079, 2539)
    header += i32(0x464D4520, 0x10000, 88 + len(body), count) + i16(8, 0) + i32(0, 0, 0)
    header += i32(12000, 6000, 508, 254)
    return header + body

def emf_bounds():
    return i32(0, 0, -1, -1)

def emf_points(points, wide=True):
    return b"".join((i32 if wide else i16)(x, y) for x, y in points)

def dib(width, height, bits_pixel, rows, colours=(), top_down=False):
    """A packed DIB: 40-byte header, colour table, rows bottom up (rows given top down); top down,
    the height is negative and the rows stand as given."""
    stride = (width * bits_pixel + 31) // 32 * 4
    bits = b"".join(row.ljust(stride, b"\0") for row in (rows if top_down else reversed(rows)))
    header = i32(40, width, -height if top_down else height) + i16(1, bits_pixel) + i32(0, len(bits), 0, 0, len(colours), 0)
    table = b"".join(i32(c) for c in colours)
    return header + table, bits

def bgr(*pixels):
    return b"".join(bytes([c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF]) for c in pixels)

def emf_with_bitmaps(kind, fields, bitmaps):
    """A record whose fixed part (fields(offsets) -> bytes) is followed by the bitmaps it names:
    offsets are (offBmi, cbBmi, offBits, cbBits) for each, counted from the record's start."""
    fixed = len(fields([(0, 0, 0, 0)] * len(bitmaps)))
    offsets, tail, at = [], b"", 8 + fixed
    for info, bits in bitmaps:
        offsets.append((at, len(info), at + len(info), len(bits)))
        tail += info + bits
        at += len(info) + len(bits)
    return emf_record(kind, fields(offsets) + tail)

# A picture of two by two: red, green over blue, white.
PICTURE_ROWS = [bgr(0x0000FF, 0x00FF00), bgr(0xFF0000, 0xFFFFFF)]
PICTURE = dib(2, 2, 24, PICTURE_ROWS)

def emf_stretch_like(kind, dest, word, src, size, bitmap=PICTURE):
    """STRETCHBLT, ALPHABLEND and TRANSPARENTBLT share their layout; word is the raster operation,
    the blend function or the transparent colour."""
    return emf_with_bitmaps(kind, lambda o: emf_bounds() + i32(*dest, word, *src) + f32(1, 0, 0, 1, 0, 0)
                            + i32(0, 0, *o[0], *size), [bitmap])

def emf_poly_text(kind, texts):
    """POLYTEXTOUTA (96) or W (97) of (reference, text, rectangle or None): each entry is reference,
    length, string offset, options (no rectangle: 0x100), the rectangle when there is one, spacing
    offset; the strings follow the entries."""
    wide = kind == 97
    fixed = 16 + 12 + 4 + sum(24 + (16 if t[2] else 0) for t in texts)
    entries, strings, at = b"", b"", 8 + fixed
    for reference, text, rect in texts:
        data = text.encode("utf-16-le" if wide else "latin-1")
        data += b"\0" * (-len(data) % 4)
        entries += i32(*reference, len(text), at, 0 if rect else 0x100) + (i32(*rect) if rect else b"") + i32(0)
        strings += data
        at += len(data)
    return emf_record(kind, emf_bounds() + i32(1) + f32(1, 1) + i32(len(texts)) + entries + strings)

def rgndata(rects):
    left = min(r[0] for r in rects)
    top = min(r[1] for r in rects)
    right = max(r[2] for r in rects)
    bottom = max(r[3] for r in rects)
    return i32(32, 1, len(rects), 16 * len(rects), left, top, right, bottom) + b"".join(i32(*r) for r in rects)

# ---- the cases

def case_arcs_wmf():
    """Arc, chord and pie, counter-clockwise; a pixel."""
    return "arcs.wmf", wmf_file([
        wmf_pen(0, 0, rgb(255, 0, 0)), wmf_select(0),
        wmf_brush(0, rgb(0, 0, 255)), wmf_select(1),
        wmf_arc(0x0817, (10, 10, 30, 30), (40, 20), (20, 0)),
        wmf_arc(0x0830, (40, 10, 60, 30), (50, 0), (50, 40)),
        wmf_arc(0x081A, (70, 10, 90, 30), (90, 20), (80, 10)),
        wmf_record(0x041F, [rgb(0, 255, 0) & 0xFFFF, rgb(0, 255, 0) >> 16, 50, 5]),
    ])

def case_arcs_emf():
    """A clockwise arc; an arc-to and an angle arc, each with the line after it; a pie; a pixel."""
    return "arcs.emf", emf_file([
        emf_record(57, i32(2)),
        emf_record(45, i32(10, 10, 30, 30, 40, 20, 20, 0)),
        emf_record(57, i32(1)),
        emf_record(27, i32(40, 50)),
        emf_record(55, i32(40, 10, 60, 30, 60, 20, 50, 10)),
        emf_record(54, i32(50, 40)),
        emf_record(27, i32(70, 50)),
        emf_record(41, i32(80, 20, 10) + f32(0, 90)),
        emf_record(54, i32(80, 40)),
        emf_record(47, i32(100, 10, 120, 30, 120, 20, 110, 10)),
        emf_record(15, i32(5, 50, rgb(0, 255, 0))),
    ])

def case_polydraw_emf():
    """Lines, a closed figure and a curve; a closed figure of 16-bit points in a filled path."""
    move, line, curve, close = 6, 2, 4, 1
    points = [(10, 10), (30, 10), (30, 30), (40, 10), (40, 30), (60, 30), (60, 10)]
    types = bytes([move, line, line | close, move, curve, curve, curve])
    square = [(70, 10), (90, 10), (90, 30), (70, 30)]
    return "polydraw.emf", emf_file([
        emf_record(56, emf_bounds() + i32(len(points)) + emf_points(points) + types),
        emf_record(39, i32(1, 0, rgb(255, 255, 0), 0)), emf_record(37, i32(1)),
        emf_record(59),
        emf_record(92, emf_bounds() + i32(len(square)) + emf_points(square, False) + bytes([move, line, line, line | close])),
        emf_record(60), emf_record(62),
    ])

def case_texts_emf():
    """Poly texts wide and narrow, small texts narrow and wide."""
    return "texts.emf", emf_file([
        emf_poly_text(97, [((10, 10), "Ab", None), ((10, 20), "Cd", (0, 0, 50, 50))]),
        emf_poly_text(96, [((60, 10), "Ef", None)]),
        emf_record(108, i32(60, 30, 2, 0x100 | 0x200, 1) + f32(1, 1) + b"Gh"),
        emf_record(108, i32(90, 30, 2, 0, 1) + f32(1, 1) + i32(0, 0, 9, 9) + "Ij".encode("utf-16-le")),
    ])

def case_blits_wmf():
    """A monochrome bitmap, a stretched 24-bit bitmap, a DIB set to the device."""
    mono = bitmap16(2, 2, 1, [bytes([0b10000000]), bytes([0b01000000])])
    colour = bitmap16(2, 1, 24, [bgr(0x0000FF, 0x00FF00)])
    info, bits = PICTURE
    return "blits.wmf", wmf_file([
        wmf_record(0x0922, [0x0020, 0x00CC, 0, 0, 2, 2, 10, 10], mono),
        wmf_record(0x0B23, [0x0020, 0x00CC, 1, 2, 0, 0, 10, 20, 10, 30], colour),
        wmf_record(0x0D33, [0, 2, 0, 0, 0, 2, 2, 10, 60], info + bits),
    ])

def case_blits_emf():
    """Alpha, a transparent colour, a mask, a parallelogram upright and turned, rows top down."""
    alpha = dib(2, 1, 32, [bytes([0, 0, 255, 255, 0, 0, 128, 128])])
    mask = dib(2, 2, 1, [bytes([0b10000000]), bytes([0b11000000])], (0x000000, 0xFFFFFF))

    def plg(points):
        return emf_with_bitmaps(79, lambda o: emf_bounds() + i32(*[c for p in points for c in p], 0, 0, 2, 2)
                                + f32(1, 0, 0, 1, 0, 0) + i32(0, 0, *o[0], 0, 0, 0, 0, 0, 0, 0), [PICTURE])

    return "blits.emf", emf_file([
        emf_stretch_like(114, (10, 10, 20, 10), 0x01FF0000, (0, 0), (2, 1), alpha),
        emf_stretch_like(116, (40, 10, 20, 20), 0xFFFFFF, (0, 0), (2, 2)),
        emf_with_bitmaps(78, lambda o: emf_bounds() + i32(70, 10, 2, 2, 0xAACC0020, 0, 0) + f32(1, 0, 0, 1, 0, 0)
                         + i32(0, 0, *o[0], 0, 0, 0, *o[1]), [PICTURE, mask]),
        plg([(10, 30), (30, 30), (10, 40)]),
        plg([(60, 50), (60, 30), (70, 50)]),
        emf_stretch_like(77, (90, 30, 20, 20), 0x00CC0020, (0, 0), (2, 2), dib(2, 2, 24, PICTURE_ROWS, top_down=True)),
    ])

def case_gradient_emf():
    """A horizontal and a vertical rectangle, a triangle of one colour and one of two."""
    def vertex(x, y, r, g, b):
        return i32(x, y) + i16(r << 8, g << 8, b << 8, 0)

    def gradient(mode, vertices, shapes):
        return emf_record(118, emf_bounds() + i32(len(vertices), len(shapes), mode) + b"".join(vertices)
                          + b"".join(i32(*s) for s in shapes))

    return "gradient.emf", emf_file([
        gradient(0, [vertex(10, 10, 0, 0, 0), vertex(30, 20, 0, 0, 64)], [(0, 1)]),
        gradient(1, [vertex(40, 10, 0, 0, 0), vertex(60, 30, 0, 32, 0)], [(0, 1)]),
        gradient(2, [vertex(70, 10, 255, 0, 0), vertex(90, 10, 255, 0, 0), vertex(80, 30, 255, 0, 0),
                     vertex(90, 30, 0, 0, 0), vertex(110, 30, 32, 0, 0), vertex(100, 50, 0, 0, 0)],
                 [(0, 1, 2), (3, 4, 5)]),
    ])

def case_regions_emf():
    """A region filled with a brush of the table, framed with a stock brush, painted with the current one."""
    two = rgndata([(10, 10, 30, 20), (10, 20, 20, 30)])
    one = rgndata([(70, 10, 90, 30)])
    return "regions.emf", emf_file([
        emf_record(39, i32(1, 0, rgb(0, 255, 0), 0)),
        emf_record(39, i32(2, 0, rgb(255, 0, 0), 0)),
        emf_record(71, emf_bounds() + i32(len(two), 1) + two),
        emf_record(72, emf_bounds() + i32(len(two), 0x80000004, 1, 1) + two),
        emf_record(37, i32(2)),
        emf_record(74, emf_bounds() + i32(len(one)) + one),
    ])

def case_regions_wmf():
    """Regions take their slots in the object table between pens and brushes."""
    return "regions.wmf", wmf_file([
        wmf_pen(0, 0, 0),                                                     # slot 0
        wmf_region((10, 10, 30, 30), [(10, 20, [(10, 30)]), (20, 30, [(10, 20)])]),  # slot 1
        wmf_brush(0, rgb(0, 255, 0)),                                         # slot 2
        wmf_record(0x01F0, [0]),
        wmf_brush(0, rgb(255, 0, 0)),                                         # slot 0 again
        wmf_record(0x0228, [1, 2]),
        wmf_record(0x0429, [1, 0, 1, 1]),
        wmf_select(0),
        wmf_region((70, 10, 90, 30), [(10, 30, [(70, 90)])]),                 # slot 3
        wmf_record(0x012B, [3]),
    ])

def emf_font(handle, height, escapement, face, charset=0):
    """EXTCREATEFONTINDIRECTW with a LOGFONTW: height, width, escapement, orientation, weight, flags, face."""
    return emf_record(82, i32(handle, height, 0, escapement, escapement, 400)
                      + bytes([0, 0, 0, charset, 0, 0, 0, 0]) + face.encode("utf-16-le").ljust(64, b"\0"))

def emf_text_out(reference, text):
    """EXTTEXTOUTW without a rectangle or spacing: the string follows at byte 60."""
    return emf_record(84, emf_bounds() + i32(1) + f32(1, 1) + i32(*reference, len(text), 60, 0x100, 0)
                      + text.encode("utf-16-le"))

def emf_poly_polygon16(rings):
    points = [p for ring in rings for p in ring]
    return emf_record(91, emf_bounds() + i32(len(rings), len(points)) + i32(*[len(r) for r in rings])
                      + emf_points(points, False))

def square(left, top, right, bottom):
    return [(left, top), (right, top), (right, bottom), (left, bottom)]

def case_chart_emf():
    """A chart in a mapping with y up: a grey frame ring round the plot, two bars, axes, the y axis
    label turned by an escapement of 2700 (reading upwards), the x axis label upright."""
    return "chart.emf", emf_file([
        emf_record(10, i32(0, 60)), emf_record(9, i32(120, -60)),   # window: origin at the top, y up
        emf_record(39, i32(1, 0, rgb(192, 192, 192), 0)), emf_record(37, i32(1)),
        emf_record(37, i32(0x80000008)),                              # no pen
        emf_poly_polygon16([square(0, 0, 120, 60), square(15, 8, 115, 55)]),
        emf_record(37, i32(0x80000007)),                              # black pen
        emf_record(39, i32(2, 0, rgb(0, 0, 255), 0)), emf_record(37, i32(2)),
        emf_record(43, i32(30, 8, 50, 35)), emf_record(43, i32(70, 8, 90, 45)),
        emf_record(27, i32(15, 55)), emf_record(54, i32(15, 8)), emf_record(54, i32(115, 8)),
        emf_record(22, i32(24 | 6)),                                  # baseline, centred
        emf_font(3, -4, 2700, "Arial"), emf_record(37, i32(3)),
        emf_text_out((9, 30), "mg/L"),
        emf_font(4, -4, 0, "Arial"), emf_record(37, i32(4)), emf_record(40, i32(3)),
        emf_text_out((65, 3), "Sample"),
    ])

def case_holes_wmf():
    """A polypolygon of a square with a square hole and a triangle apart; then, winding, one of two
    squares that overlap."""
    def poly_polygon(rings):
        points = [c for ring in rings for p in ring for c in p]
        return wmf_record(0x0538, [len(rings)] + [len(r) for r in rings] + points)

    return "holes.wmf", wmf_file([
        wmf_brush(0, rgb(255, 0, 0)), wmf_select(0),
        poly_polygon([square(10, 10, 50, 50), square(20, 20, 40, 40), [(60, 10), (70, 10), (70, 20)]]),
        wmf_record(0x0106, [2]),
        poly_polygon([square(80, 10, 100, 30), square(90, 20, 110, 40)]),
    ])

def case_path_emf():
    """A filled path of two figures, a square and a square inside it: one shape with a hole."""
    return "path.emf", emf_file([
        emf_record(39, i32(1, 0, rgb(0, 128, 0), 0)), emf_record(37, i32(1)),
        emf_record(59),
        emf_record(27, i32(10, 10)), emf_record(54, i32(50, 10)), emf_record(54, i32(50, 50)),
        emf_record(54, i32(10, 50)), emf_record(61),
        emf_record(86, emf_bounds() + i32(4) + emf_points(square(20, 20, 40, 40), False)),
        emf_record(60), emf_record(63),
    ])

def case_symbols_emf():
    """Symbol text as its codes, Wingdings text in the private area, a face of the symbol character set."""
    return "symbols.emf", emf_file([
        emf_font(1, -6, 0, "Symbol", 2), emf_record(37, i32(1)),
        emf_text_out((10, 10), "m abp"),
        emf_font(2, -6, 0, "Wingdings", 2), emf_record(37, i32(2)),
        emf_text_out((10, 30), "\uf04a\uf0fc"),
        emf_font(3, -6, 0, "Some Symbols", 2), emf_record(37, i32(3)),
        emf_text_out((10, 50), "S"),
    ])

CASES = [f for name, f in list(globals().items()) if name.startswith("case_")]  # in the order written

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    for case in CASES:
        name, data = case()
        with open(os.path.join(folder, "mkmeta-" + name), "wb") as f:
            f.write(data)
