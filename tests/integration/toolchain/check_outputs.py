"""Independent checks of converter outputs, one process for a whole batch.

usage: check_outputs.py RESULTS MANIFEST
MANIFEST holds one "TYPE<TAB>PATH" line per file; TYPE is one of
  dxf    ezdxf: load and audit; $ACADVER as written and the version loaded; model
         space entities and extents
  pdf    pdfinfo: pages and page size in points; pdftoppm: colour spread and corner
  image  imagemagick identify: format and pixel size after a full decode
  colours  as image, and the brighter of two corner pixels and the highest saturation
  png    a PNG beyond identify's size policy: chunk CRCs and a streamed inflate of
         every scan line
  svg    XML parse: root element and its width and height
RESULTS gets one line per file: PATH, then TAB-separated key=value fields; ok=1 when
the reader accepted the file, else ok=0 and reason=...
Run with /usr/bin/python3 (the interpreter that has ezdxf).
"""
import multiprocessing
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

# ezdxf's own R12 files come back from its loader with this fix (R12 has no owner
# handles for SEQEND), so it says nothing about the writer.
R12_SEQEND_FIX = "entity with invalid owner handle #None"


def raw_acadver(path):
    with open(path, "rb") as f:
        head = f.read(1 << 16)
    if head.startswith(b"AutoCAD Binary DXF"):
        return "binary"
    lines = head.replace(b"\r", b"").split(b"\n")
    for i, line in enumerate(lines):
        if line.strip() == b"$ACADVER" and i + 2 < len(lines):
            return lines[i + 2].strip().decode("ascii", "replace")
    return "none"


def check_dxf(path):
    import ezdxf
    from ezdxf import bbox
    ezdxf.options.use_matplotlib = False
    doc = ezdxf.readfile(path)
    aud = doc.audit()
    fixes = [str(m.message) for m in aud.fixes]
    if doc.dxfversion == "AC1009":
        fixes = [m for m in fixes if not (m.startswith("Deleted SEQEND") and R12_SEQEND_FIX in m)]
    msp = doc.modelspace()
    ext = bbox.extents(msp, fast=True)
    fields = {
        "acadver": raw_acadver(path),
        "loaded": doc.dxfversion,
        "errors": len(aud.errors),
        "fixes": len(fixes),
        "entities": len(msp),
        "messages": " | ".join([str(m.message) for m in aud.errors] + fixes)[:400],
    }
    if ext.has_data:
        fields["width"] = ext.size.x
        fields["height"] = ext.size.y
        fields["ext"] = ",".join(repr(float(v)) for v in (ext.extmin.x, ext.extmin.y, ext.extmax.x, ext.extmax.y))
    return fields


def run(argv):
    return subprocess.run(argv, capture_output=True, check=False)


def check_pdf(path):
    info = run(["pdfinfo", path])
    if info.returncode != 0:
        raise ValueError("pdfinfo: " + info.stderr.decode("utf-8", "replace").strip())
    fields = {}
    for line in info.stdout.decode("utf-8", "replace").splitlines():
        key, _, value = line.partition(":")
        if key == "Pages":
            fields["pages"] = int(value)
        elif key == "Page size":
            parts = value.split()
            fields["width"] = float(parts[0])
            fields["height"] = float(parts[2])
    # A small raster of the page: how far any pixel is from grey, and the corners.
    ppm = run(["pdftoppm", "-singlefile", "-scale-to", "200", path])
    if ppm.returncode != 0:
        raise ValueError("pdftoppm failed")
    data = ppm.stdout
    header = data.split(maxsplit=4)
    w, h = int(header[1]), int(header[2])
    pixels = data[len(data) - w * h * 3:]
    spread = 0
    darkest, lightest = 255, 0
    for i in range(0, len(pixels), 3):
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        spread = max(spread, max(r, g, b) - min(r, g, b))
        darkest = min(darkest, (r + g + b) // 3)
        lightest = max(lightest, (r + g + b) // 3)
    # One pixel in from each corner: a last row or column that the page covers only in
    # part shows the raster's own white.
    corners = [(y * w + x) * 3 for x in (1, w - 2) for y in (1, h - 2)]
    fields["colourspread"] = spread
    fields["corner"] = max(sum(pixels[c:c + 3]) // 3 for c in corners)
    fields["darkest"] = darkest
    fields["lightest"] = lightest
    return fields


def check_image(path):
    argv = ["identify", "-regard-warnings"]
    if path.lower().endswith(".wmf"):
        argv += ["-density", "96"]  # the metafile's logical units are 96 to the inch
    res = run(argv + ["-format", "%m %w %h %[fx:minima] %[fx:maxima]\n", path])
    if res.returncode != 0:
        raise ValueError("identify: " + res.stderr.decode("utf-8", "replace").strip()[:200])
    fmt, w, h, lo, hi = res.stdout.decode().split("\n")[0].split()
    # Darkest and lightest value of any channel, 0..1: a drawn page is not uniform.
    return {"format": fmt, "width": int(w), "height": int(h), "darkest": float(lo), "lightest": float(hi)}


def check_colours(path):
    fields = check_image(path)
    first = path + "[0]"
    corners = run(["convert", first, "-format", "%[fx:p{1,1}.intensity] %[fx:p{w-2,h-2}.intensity]", "info:"])
    sat = run(["convert", first, "-colorspace", "HSL", "-channel", "G", "-separate", "-format", "%[fx:maxima]", "info:"])
    if corners.returncode != 0 or sat.returncode != 0:
        raise ValueError("convert failed")
    fields["corner"] = max(float(v) for v in corners.stdout.split())
    fields["saturation"] = float(sat.stdout)
    return fields


def check_png(path):
    with open(path, "rb") as f:
        if f.read(8) != b"\x89PNG\r\n\x1a\n":
            raise ValueError("no PNG signature")
        inflate = zlib.decompressobj()
        width = height = channels = 0
        produced = 0
        ended = False
        while True:
            head = f.read(8)
            if len(head) < 8:
                break
            length, kind = struct.unpack(">I4s", head)
            body = f.read(length)
            crc = struct.unpack(">I", f.read(4))[0]
            if zlib.crc32(kind + body) != crc:
                raise ValueError("CRC mismatch in " + kind.decode("ascii", "replace"))
            if kind == b"IHDR":
                width, height, depth, colour = struct.unpack(">IIBB", body[:10])
                channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour] * depth // 8
            elif kind == b"IDAT":
                produced += len(inflate.decompress(body, 0))
            elif kind == b"IEND":
                ended = True
                break
        produced += len(inflate.flush())
    if not ended:
        raise ValueError("no IEND")
    if produced != height * (1 + width * channels):
        raise ValueError("pixel data of %d bytes, expected %d" % (produced, height * (1 + width * channels)))
    return {"format": "PNG", "width": width, "height": height}


def svg_length(text):
    text = (text or "").strip()
    for unit in ("px", "pt"):
        if text.endswith(unit):
            text = text[:-len(unit)]
    return float(text) if text else -1.0


def check_svg(path):
    root = ET.parse(path).getroot()
    tag = root.tag.rsplit("}", 1)[-1]
    return {"root": tag, "width": svg_length(root.get("width")), "height": svg_length(root.get("height")),
            "elements": sum(1 for _ in root.iter())}


CHECKS = {"dxf": check_dxf, "pdf": check_pdf, "image": check_image, "colours": check_colours, "png": check_png,
          "svg": check_svg}


def check(entry):
    kind, path = entry
    try:
        fields = CHECKS[kind](path)
        fields = {"ok": 1, **fields}
    except Exception as ex:  # whatever the reader refuses is a finding
        fields = {"ok": 0, "reason": (type(ex).__name__ + ": " + str(ex))[:300]}
    clean = {k: str(v).replace("\t", " ").replace("\n", " ") for k, v in fields.items()}
    return path + "".join("\t%s=%s" % kv for kv in clean.items())


def main():
    results, manifest = sys.argv[1], sys.argv[2]
    with open(manifest, encoding="utf-8") as f:
        entries = [tuple(line.rstrip("\n").split("\t", 1)) for line in f if line.strip()]
    with multiprocessing.Pool(2) as pool:
        lines = pool.map(check, entries, chunksize=1)
    with open(results, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
