# Makes the foreign DXF files of tests/platform/test_dxffile.cpp's table: run in this folder with
# Debian's python3-ezdxf (0.18.1): /usr/bin/python3 mkforeign.py
import math
import ezdxf


def house(doc):
    # Base point (1, 1): a line in the insert's layer and colour, a green circle, a name.
    house = doc.blocks.new("HOUSE", base_point=(1, 1))
    house.add_line((1, 1), (3, 1), dxfattribs={"color": 0})
    house.add_circle((2, 2), 0.5, dxfattribs={"color": 3})
    house.add_attdef("NAME", (1, 3), dxfattribs={"height": 0.5})
    site = doc.blocks.new("SITE")
    site.add_blockref("HOUSE", (5, 0), dxfattribs={"color": 0})
    site.add_line((0, 0), (0, 5))


def blocks(version, name):
    doc = ezdxf.new(version)
    doc.units = ezdxf.units.IN
    doc.modelspace().dxf.limmin, doc.modelspace().dxf.limmax = (-70, -5), (70, 60)
    doc.layers.add("BUILDINGS", color=1)
    house(doc)
    msp = doc.modelspace()
    on = {"layer": "BUILDINGS", "color": 5}
    msp.add_blockref("HOUSE", (10, 20), dxfattribs=dict(on, xscale=2, yscale=1, rotation=90)).add_auto_attribs({"NAME": "B-1"})
    msp.add_blockref("HOUSE", (30, 20), dxfattribs=dict(on, xscale=-1))
    msp.add_blockref("SITE", (40, 0), dxfattribs=on)
    msp.add_blockref("HOUSE", (0, 40), dxfattribs=dict(on, column_count=2, row_count=2, column_spacing=10, row_spacing=5))
    msp.add_blockref("HOUSE", (60, 0), dxfattribs=dict(on, extrusion=(0, 0, -1)))
    msp.add_3dface([(50, 50), (52, 50), (52, 52), (50, 52)], dxfattribs={"invisible": 2})
    msp.add_3dface([(55, 50), (57, 50), (56, 52), (56, 52)])
    face = msp.add_polyface()
    face.append_faces([[(60, 50), (62, 50), (62, 52)], [(60, 50), (62, 52), (60, 52)]])
    mesh = msp.add_polymesh(size=(2, 3))
    for i in range(2):
        for j in range(3):
            mesh.set_mesh_vertex((i, j), (65 + j, 55 + 2 * i, i))
    doc.saveas(name)


def kinds(name):
    doc = ezdxf.new("R2018")
    doc.units = ezdxf.units.IN
    doc.modelspace().dxf.limmin, doc.modelspace().dxf.limmax = (-20, -10), (20, 20)
    msp = doc.modelspace()
    msp.add_open_spline([(0, 0), (1, 2), (2, 0), (3, 2)], degree=3)
    r = math.sqrt(0.5)
    msp.add_rational_spline([(5, 0), (5, 1), (4, 1)], [1, r, 1], degree=2)
    msp.add_spline(fit_points=[(7, 0), (8, 1), (9, 0)])
    msp.add_point((10, 5))
    msp.add_lwpolyline([(0, 5, 1), (2, 5, 0)], format="xyb", dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_ellipse((-5, -5), major_axis=(2, 0), ratio=0.5, start_param=0, end_param=math.pi / 2,
                    dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_mtext("North", dxfattribs={"insert": (15, 0), "char_height": 0.5, "rotation": 90})
    hatch = msp.add_hatch(color=2)
    hatch.set_pattern_fill("ANSI31", scale=0.5)
    hatch.paths.add_polyline_path([(12, 10), (14, 10), (14, 12), (12, 12)], is_closed=True)
    msp.add_circle((0, 10), 2, dxfattribs={"extrusion": (r, 0, r)})
    msp.add_linear_dim(base=(10, -6), p1=(10, -8), p2=(15, -8)).render()
    doc.saveas(name)


def survey(name):
    # A site plan in metres, in projected coordinates, with the template's limits.
    doc = ezdxf.new("R2000")
    doc.units = ezdxf.units.M
    doc.modelspace().dxf.limmin, doc.modelspace().dxf.limmax = (0, 0), (12, 9)
    doc.layers.add("WELLS", color=1)
    doc.layers.add("CONTOURS", color=3)
    bldg = doc.blocks.new("BLDG")
    bldg.add_lwpolyline([(0, 0), (10, 0), (10, 6), (0, 6)], close=True)
    north = doc.blocks.new("NORTH")
    north.add_lwpolyline([(0, 0), (2, -1), (0, 6), (-2, -1)], close=True)
    north.add_text("N", dxfattribs={"height": 2}).set_placement((0, 7), align=ezdxf.enums.TextEntityAlignment.BOTTOM_CENTER)
    msp = doc.modelspace()
    msp.add_lwpolyline([(500000, 4000000), (500200, 4000000), (500200, 4000150), (500000, 4000150)], close=True)
    msp.add_blockref("BLDG", (500100, 4000050), dxfattribs={"rotation": 30})
    msp.add_blockref("BLDG", (500030, 4000090))
    msp.add_blockref("NORTH", (500180, 4000120), dxfattribs={"rotation": -15, "xscale": 1.5, "yscale": 1.5})
    for i, level in enumerate((10, 12, 14)):
        y = 4000020 + 40 * i
        msp.add_spline(fit_points=[(500005, y), (500060, y + 15), (500120, y - 5), (500195, y + 10)],
                       dxfattribs={"layer": "CONTOURS"})
    for x, y in ((500050, 4000020), (500150, 4000030), (500120, 4000100)):
        msp.add_point((x, y), dxfattribs={"layer": "WELLS"})
    doc.saveas(name)


def refused():
    doc = ezdxf.new("R2000")
    loop = doc.blocks.new("LOOP")
    loop.add_line((0, 0), (1, 1))
    inner = doc.blocks.new("INNER")
    inner.add_blockref("LOOP", (1, 0))
    loop.add_blockref("INNER", (0, 1))
    doc.modelspace().add_blockref("LOOP", (0, 0))
    doc.saveas("ezdxf-selfref-r2000.dxf")
    # Six levels of ten by ten arrays: a million million lines from a file of a few kilobytes.
    doc = ezdxf.new("R2000")
    doc.blocks.new("B0").add_line((0, 0), (1, 0))
    for level in range(1, 7):
        doc.blocks.new("B%d" % level).add_blockref("B%d" % (level - 1), (0, 0), dxfattribs={
            "column_count": 10, "row_count": 10, "column_spacing": 10 ** level, "row_spacing": 10 ** level})
    doc.modelspace().add_blockref("B6", (0, 0))
    doc.saveas("ezdxf-bomb-r2000.dxf")


blocks("R12", "ezdxf-blocks-r12.dxf")
blocks("R2000", "ezdxf-blocks-r2000.dxf")
kinds("ezdxf-kinds-r2018.dxf")
survey("ezdxf-survey-r2000.dxf")
refused()
