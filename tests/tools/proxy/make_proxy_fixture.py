#!/usr/bin/env python3
"""Writes proxy_entity.dxf: an R2000 drawing with one ACAD_PROXY_ENTITY whose
graphics hold one record of every drawn type (and the property changes), and
proxy_lwpolyline.dxf with an embedded LWPOLYLINE record, encoded
here from the format's description: a byte count and a record count, then
records of (size including its 8-byte head, type, data), little-endian, padded
to four bytes. Run it again after changing the records; the tests read the file."""
import struct, sys, os

def rl(*v): return struct.pack('<%dI' % len(v), *v)
def sl(*v): return struct.pack('<%di' % len(v), *v)
def rd(*v): return struct.pack('<%dd' % len(v), *v)
def ps(s):
    b = s.encode('cp1252') + b'\0'
    return b + b'\0' * (-len(b) % 4)
def pus(s):
    b = s.encode('utf-16-le') + b'\0\0'
    return b + b'\0' * (-len(b) % 4)

class BitString:
    """Bits most significant first, as DWG entity data is coded."""
    def __init__(self):
        self.bits = ''
    def raw(self, b):
        self.bits += ''.join(format(x, '08b') for x in b)
        return self
    def code(self, c):
        self.bits += c
        return self
    def bytes(self):
        b = self.bits + '0' * (-len(self.bits) % 8)
        return bytes(int(b[i:i + 8], 2) for i in range(0, len(b), 8))

# A closed LWPOLYLINE of three vertices, the second segment an arc (bulge 1): flags BS
# (16 bulges + 512 closed), count BL, bulge count BL, first vertex 2RD, the others DD
# given whole or, where unchanged, by the previous value; bulges BD.
lw = (BitString().code('00').raw(struct.pack('<H', 16 | 512)).code('01').raw(b'\x03')
      .code('01').raw(b'\x03').raw(rd(150, 60)).code('11').raw(rd(170)).code('00')
      .code('00').code('11').raw(rd(80)).code('10').code('01').code('10')).bytes()
lw_record = rl(len(lw)) + lw + b'\0' * (-len(lw) % 4)

I4 = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
SHIFT = (1, 0, 0, 100, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)  # moves by x + 100
N = (0, 0, 1)
records = [
    (1, rd(0, 0, 0, 200, 60, 0)),                                  # extents
    (14, rl(1)),                                                   # colour 1 (red)
    (2, rd(10, 10, 0, 5) + rd(*N)),                                # circle
    (3, rd(30, 5, 0, 40, 15, 0, 30, 25, 0)),                       # circle through 3 points
    (16, rl(1)),                                                   # layer WALLS
    (4, rd(60, 10, 0, 8) + rd(*N) + rd(1, 0, 0) + rd(1.5707963267948966) + rl(0)),  # arc
    (5, rd(80, 10, 0, 90, 20, 0, 100, 10, 0) + rl(0)),             # arc through 3 points
    (22, rl(0xC2000000 | 0x0080FF)),                               # true colour 0080FF
    (6, rl(3) + rd(0, 30, 0, 20, 40, 0, 40, 30, 0)),               # polyline
    (20, rl(1)),                                                   # fill on
    (7, rl(4) + rd(50, 30, 0, 70, 30, 0, 70, 50, 0, 50, 50, 0)),   # polygon, filled
    (20, rl(0)),                                                   # fill off
    (23, sl(50)),                                                  # lineweight 0.50 mm
    (18, rl(0xFFFFFFFF)),                                          # linetype ByLayer
    (19, rl(7)),                                                   # subentity marker
    (24, rd(2)),                                                   # linetype scale
    (25, rd(0)),                                                   # thickness
    (26, rl(0, 0)),                                                # plot style ByLayer
    (8, rl(2, 3) + rd(0, 55, 0, 10, 55, 0, 20, 55, 0, 0, 60, 0, 10, 60, 0, 20, 60, 0) + rl(0, 0, 0)),  # mesh
    (9, rl(4) + rd(120, 30, 0, 140, 30, 0, 140, 50, 0, 120, 50, 0) + rl(5) + sl(4, 0, 1, 2, 3) + rl(0, 0, 0)),  # shell
    (14, rl(3)),                                                   # colour 3 (green)
    (10, rd(0, 0, 0) + rd(*N) + rd(1, 0, 0) + rd(2.5, 1, 0) + ps('Text')),
    (11, rd(0, 5, 0) + rd(*N) + rd(1, 0, 0) + ps('Text2') + sl(-1) + rl(0) + rd(2.5, 1, 0, 0)
     + rl(0, 0, 0, 0, 0) + ps('txt') + ps('')),
    (36, rd(0, 10, 0) + rd(*N) + rd(1, 0, 0) + rd(2.5, 1, 0) + pus('Ünïcode')),
    (38, rd(0, 15, 0) + rd(*N) + rd(1, 0, 0) + pus('Ünïcode2') + sl(-1) + rl(0)
     + rd(2.5, 1, 0, 0) + rl(0, 0, 0, 0, 0) + rl(0, 0, 0, 0) + pus('Arial') + pus('arial.ttf') + pus('')),
    (12, rd(0, -10, 0, 1, -10, 0)),                                # xline
    (13, rd(0, -20, 0, 1, -19, 0)),                                # ray
    (29, rd(*SHIFT)),                                              # push transform
    (6, rl(2) + rd(0, 0, 0, 10, 0, 0)),                            # polyline, shifted
    (2, rd(0, 0, 0, 2) + rd(*N)),                                  # circle, shifted
    (31, b''),                                                     # pop transform
    (32, rl(2) + rd(0, 70, 0, 40, 70, 0) + rd(*N)),                # polyline with normal
    (27, rd(*N) + rd(0, 0, 0) + rl(2) + rd(0, 0, 200, 80) + rd(*I4) + rd(*I4) + rl(0, 0) + rd(0, 0) + rl(0)),  # push clip
    (6, rl(2) + rd(0, 80, 0, 200, 80, 0)),                         # polyline, inside the clip
    (28, b''),                                                     # pop clip
]


def stream(records):
    body = b''.join(rl(8 + len(d), t) + d for t, d in records)
    return rl(8 + len(body), len(records)) + body

# The entity's own data, 37 bits: opaque to everyone but its application.
data_bits, data = 37, bytes((0xDE, 0xAD, 0xBE, 0xEF, 0xA8))

def hexchunks(b):
    return [(310, b[i:i + 127].hex().upper()) for i in range(0, len(b), 127)]

def tags(*groups):
    return ''.join('%3d\n%s\n' % g for g in groups)


def drawing(graphics):
    out = []
    out.append(tags((0, 'SECTION'), (2, 'HEADER'), (9, '$ACADVER'), (1, 'AC1015'),
                    (9, '$DWGCODEPAGE'), (3, 'ANSI_1252'), (9, '$HANDSEED'), (5, '100'),
                    (0, 'ENDSEC')))
    out.append(tags((0, 'SECTION'), (2, 'CLASSES'), (0, 'ENDSEC')))
    out.append(tags((0, 'SECTION'), (2, 'TABLES'),
                    (0, 'TABLE'), (2, 'LTYPE'), (5, '5'), (330, '0'), (100, 'AcDbSymbolTable'), (70, 1),
                    (0, 'LTYPE'), (5, '14'), (330, '5'), (100, 'AcDbSymbolTableRecord'),
                    (100, 'AcDbLinetypeTableRecord'), (2, 'Continuous'), (70, 0), (3, 'Solid line'),
                    (72, 65), (73, 0), (40, '0.0'),
                    (0, 'ENDTAB'),
                    (0, 'TABLE'), (2, 'LAYER'), (5, '2'), (330, '0'), (100, 'AcDbSymbolTable'), (70, 2),
                    (0, 'LAYER'), (5, '10'), (330, '2'), (100, 'AcDbSymbolTableRecord'),
                    (100, 'AcDbLayerTableRecord'), (2, '0'), (70, 0), (62, 7), (6, 'Continuous'),
                    (0, 'LAYER'), (5, '11'), (330, '2'), (100, 'AcDbSymbolTableRecord'),
                    (100, 'AcDbLayerTableRecord'), (2, 'WALLS'), (70, 0), (62, 5), (6, 'Continuous'),
                    (0, 'ENDTAB'), (0, 'ENDSEC')))
    out.append(tags((0, 'SECTION'), (2, 'ENTITIES'),
                    (0, 'LINE'), (5, '20'), (100, 'AcDbEntity'), (8, '0'), (100, 'AcDbLine'),
                    (10, '0.0'), (20, '-30.0'), (30, '0.0'), (11, '200.0'), (21, '-30.0'), (31, '0.0'),
                    (0, 'ACAD_PROXY_ENTITY'), (5, '21'), (100, 'AcDbEntity'), (8, '0'),
                    (100, 'AcDbProxyEntity'), (90, 498), (91, 500), (92, len(graphics)),
                    *hexchunks(graphics), (93, data_bits), *hexchunks(data),
                    (330, '11'), (340, '14'), (94, 0), (95, 0x1F0017), (70, 0),
                    (0, 'ENDSEC')))
    out.append(tags((0, 'SECTION'), (2, 'OBJECTS'),
                    (0, 'DICTIONARY'), (5, 'C'), (330, '0'), (100, 'AcDbDictionary'), (281, 1),
                    (0, 'ENDSEC'), (0, 'EOF')))
    return ''.join(out)


here = os.path.dirname(os.path.abspath(__file__))
# Every record type but the embedded LWPOLYLINE, which ezdxf (the peer) reads otherwise
# than the format's description: that one has a drawing of its own.
for name, graphics in (('proxy_entity.dxf', stream(records)),
                       ('proxy_lwpolyline.dxf', stream([(33, lw_record)]))):
    with open(os.path.join(here, name), 'w', newline='\r\n') as f:
        f.write(drawing(graphics))
