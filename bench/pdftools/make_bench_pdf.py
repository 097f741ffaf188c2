"""Writes a drawing-like PDF for the PDF tool benchmarks: an A3 landscape sheet
with a grid of lines, circles drawn as four Bezier quarters, filled boxes and
labels. Prints nothing; the geometry is regular so that fidelity can be
checked: see expected_geometry()."""
import math
import sys

K = 0.5522847498  # Bezier quarter-circle constant
W, H = 1190.0, 842.0  # A3 landscape in points


def expected_geometry():
    lines, circles, texts = [], [], []
    for i in range(60):
        x = 40 + i * 18.5
        lines.append((x, 40, x, H - 40))
    for j in range(40):
        y = 40 + j * 19
        lines.append((40, y, W - 40, y))
    for i in range(12):
        for j in range(8):
            circles.append((100 + i * 85, 90 + j * 90, 12 + (i + j) % 5 * 4))
    for i in range(12):
        for j in range(8):
            texts.append((80 + i * 85, 120 + j * 90, "P%d-%d" % (i, j)))
    return lines, circles, texts


def content():
    lines, circles, texts = expected_geometry()
    out = ["0.5 w 0 0 0 RG"]
    for x0, y0, x1, y1 in lines:
        out.append("%.3f %.3f m %.3f %.3f l S" % (x0, y0, x1, y1))
    out.append("1 w 0 0 1 RG")
    for cx, cy, r in circles:
        k = K * r
        out.append("%.3f %.3f m" % (cx + r, cy))
        out.append("%.3f %.3f %.3f %.3f %.3f %.3f c" % (cx + r, cy + k, cx + k, cy + r, cx, cy + r))
        out.append("%.3f %.3f %.3f %.3f %.3f %.3f c" % (cx - k, cy + r, cx - r, cy + k, cx - r, cy))
        out.append("%.3f %.3f %.3f %.3f %.3f %.3f c" % (cx - r, cy - k, cx - k, cy - r, cx, cy - r))
        out.append("%.3f %.3f %.3f %.3f %.3f %.3f c h S" % (cx + k, cy - r, cx + r, cy - k, cx + r, cy))
    out.append("0.9 0.2 0.2 rg")
    for i in range(30):
        out.append("%.3f %.3f 20 10 re f" % (60 + i * 36, 20))
    out.append("0 0 0 rg")
    for x, y, t in texts:
        out.append("BT /F1 9 Tf %.3f %.3f Td (%s) Tj ET" % (x, y, t))
    return "\n".join(out).encode()


def pdf(objs):
    out = b"%PDF-1.4\n"
    offs = []
    for i, o in enumerate(objs):
        offs.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
    x = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    for o in offs:
        out += b"%010d 00000 n \n" % o
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, x)
    return out


def write_dense(path, lines=200000, curves=20000):
    """One sheet of many short random strokes: a heavy plan for speed and memory."""
    import random
    rnd = random.Random(1)
    out = ["0.3 w"]
    for _ in range(lines):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        out.append("%.2f %.2f m %.2f %.2f l S" % (x, y, x + rnd.uniform(-20, 20), y + rnd.uniform(-20, 20)))
    for _ in range(curves):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        out.append("%.2f %.2f m %.2f %.2f %.2f %.2f %.2f %.2f c S" % (x, y, x + 5, y + 9, x + 10, y - 3, x + 15, y + 2))
    write_page(path, out, W, H)


def write_page(path, content, width, height):
    """A one-page PDF of the content lines, with Helvetica as /F1."""
    c = "\n".join(content).encode()
    objs = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R /Resources 5 0 R >>" % (width, height),
        b"<< /Length %d >>\nstream\n" % len(c) + c + b"\nendstream",
        b"<< /Font << /F1 6 0 R >> >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    with open(path, "wb") as f:
        f.write(pdf(objs))


def write_mixed(path, count):
    """`count` small drawing primitives in a square grid on one page, as a large drawing
    exported to PDF brings them: lines, circles of four Bezier quarters, arcs of one to
    three pieces, closed outlines and labels, in turn, curve coordinates on the 1/256 pt
    grid of fixed-point PDF writers. Returns how many of each kind were written."""
    side = max(1, int(math.ceil(math.sqrt(count))))
    cell = 3.0
    size = side * cell + 20
    counts = {"line": 0, "circle": 0, "arc": 0, "outline": 0, "text": 0}
    out = ["0.1 w 0 0 0 RG 0 0 0 rg"]
    for n in range(count):
        x, y = 10 + (n % side) * cell, 10 + (n // side) * cell
        kind = ("line", "circle", "arc", "outline", "text")[n % 5]
        counts[kind] += 1
        if kind == "line":
            out.append("%.3f %.3f m %.3f %.3f l S" % (x + 0.3, y + 0.3, x + 2.7, y + 2.4))
        elif kind == "circle":
            cx, cy, r = x + 1.5, y + 1.5, 0.45 + n % 7 * 0.15
            out.append("%s m" % grid(cx + r, cy))
            for q in range(4):
                out.append(bezier_arc(cx, cy, r, q * math.pi / 2, (q + 1) * math.pi / 2))
            out.append("S")
        elif kind == "arc":
            cx, cy, r = x + 1.5, y + 1.5, 1.05
            a0 = math.radians(n % 360)
            sweep = math.radians(30 + n % 250)
            pieces = int(math.ceil(sweep / (math.pi / 2)))
            out.append("%s m" % grid(cx + r * math.cos(a0), cy + r * math.sin(a0)))
            for i in range(pieces):
                out.append(bezier_arc(cx, cy, r, a0 + i * sweep / pieces, a0 + (i + 1) * sweep / pieces))
            out.append("S")
        elif kind == "outline":
            out.append("%.3f %.3f m %.3f %.3f l %.3f %.3f l %.3f %.3f l h S"
                       % (x + 0.3, y + 0.3, x + 2.7, y + 0.3, x + 2.7, y + 2.7, x + 0.3, y + 2.7))
        else:
            out.append("BT /F1 0.6 Tf %.3f %.3f Td (T%d) Tj ET" % (x + 0.3, y + 1.2, n))
    write_page(path, out, size, size)
    return counts


def grid(*values):
    return " ".join("%.3f" % (round(v * 256) / 256) for v in values)


def bezier_arc(cx, cy, r, a0, a1):
    """The cubic piece of the circle about (cx, cy) from angle a0 to a1 (at most 90 degrees)."""
    k = 4.0 / 3.0 * math.tan((a1 - a0) / 4) * r
    c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
    return "%s c" % grid(cx + r * c0 - k * s0, cy + r * s0 + k * c0, cx + r * c1 + k * s1,
                         cy + r * s1 - k * c1, cx + r * c1, cy + r * s1)


def main(path, pages=1):
    """`pages` copies of the sheet; all share one content stream and font."""
    c = content()
    kids = b" ".join(b"%d 0 R" % (6 + i) for i in range(pages))
    objs = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [%s] /Count %d >>" % (kids, pages),
        b"<< /Font << /F1 5 0 R >> >>",
        b"<< /Length %d >>\nstream\n" % len(c) + c + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    for _ in range(pages):
        objs.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R /Resources 3 0 R >>" % (W, H))
    with open(path, "wb") as f:
        f.write(pdf(objs))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1)
