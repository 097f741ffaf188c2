#!/usr/bin/env python3
"""What ezdxf draws of the ACAD_PROXY_ENTITY entities of a DXF file (with --all: of
every entity carrying graphics), one line each:
'<kind> <entities drawn from its graphics> <graphics as hex>'. The graphics are the
first 92 (160 from 2010) group of the entity with its 310 chunks (in the common
entity part where a writer puts them there, else in the proxy's own part); graphics
whose records do not chain up are not handed to ezdxf (it would loop) and count -1
entities. Exit 2 when the file cannot
be read (the reason on stderr)."""
import sys
import ezdxf
from ezdxf.proxygraphic import ProxyGraphic


def groups(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = f.read().splitlines()
    for i in range(0, len(lines) - 1, 2):
        yield int(lines[i]), lines[i + 1].strip()


every = '--all' in sys.argv[1:]
path = [a for a in sys.argv[1:] if a != '--all'][0]
try:
    doc = ezdxf.readfile(path)
    entities, in_entities, current = [], False, None
    for code, value in groups(path):
        if code == 2 and value == 'ENTITIES':
            in_entities = True
        if code == 0:
            wanted = every or value == 'ACAD_PROXY_ENTITY'
            current = [] if in_entities and wanted else None
            if current is not None:
                entities.append((value, current))
            if value == 'ENDSEC':
                in_entities = False
        elif current is not None:
            current.append((code, value))
except Exception as e:  # the reason is the test's message
    print(e, file=sys.stderr)
    sys.exit(2)
for kind, tags in entities:
    data, size = b'', None
    for code, value in tags:
        if size is None and code in (92, 160):
            size = int(value)
        elif size is not None and code == 310 and len(data) < size:
            data += bytes.fromhex(value)
        elif size is not None and data:
            break
    at, chained = 8, len(data) >= 8
    count = int.from_bytes(data[4:8], 'little') if chained else 0
    for _ in range(count):
        n = int.from_bytes(data[at:at + 4], 'little') if at + 8 <= len(data) else 0
        if n < 8:
            chained = False
            break
        at += n
    if every and not data:
        continue
    drawn = sum(1 for _ in ProxyGraphic(data, doc).virtual_entities()) if chained else -1
    print(kind, drawn, data.hex().upper() or '-')
