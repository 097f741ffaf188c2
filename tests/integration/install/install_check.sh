#!/usr/bin/env bash
# Installs the build into a fresh folder and checks the result as a desktop sees it.
set -euo pipefail
build=$1
command -v desktop-file-validate >/dev/null || { echo "SKIP: desktop-file-validate is not installed"; exit 77; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/quillon.desktop"
fail() { echo "FAIL: $*"; exit 1; }
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
grep -qxF "Exec=\"$prefix/quillon\" %F" "$entry" || fail "Exec does not take files: $(grep ^Exec= "$entry")"
grep -qxF "MimeType=image/vnd.dwg;image/vnd.dxf;application/pdf;model/vnd.dwf;" "$entry" || fail "MimeType"
grep -q "^Name\[zh_CN\]=." "$entry" || fail "no Chinese name"
grep -q "^Comment\[zh_CN\]=." "$entry" || fail "no Chinese comment"
for f in quillon quillon-batch mudraw.exe Tools/OdCopyEx.exe Tools/OdPdfExportEx.exe Tools/PDF2CAD.exe; do
  [ -x "$prefix/$f" ] || fail "$f missing or not executable"
done
# The download support is a module of its own, loaded when first needed: the program
# does not bring the TLS stack in at start, and the installed module finds what it needs.
module="$prefix/lib/libquillon-download.so"
[ -f "$module" ] || fail "download module $module missing"
if ldd "$module" | grep -q "not found"; then fail "the download module lacks: $(ldd "$module" | grep 'not found')"; fi
if readelf -d "$prefix/quillon" | grep -E "NEEDED.*(libcurl|libssl|libcrypto)"; then
  fail "the program loads the download libraries at start"
fi
# The installed batch program runs the installed converters beside it.
printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n' >"$prefix/t.dxf"
"$prefix/quillon-batch" --mode cad2pdf "$prefix/t.dxf" >/dev/null || fail "the installed quillon-batch did not convert"
ls "$prefix"/t.dxf*.pdf >/dev/null 2>&1 || fail "the installed quillon-batch wrote no PDF"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$icon" ] || fail "icon $icon missing"
echo "install: $prefix holds the program, its tools and a valid desktop entry"
