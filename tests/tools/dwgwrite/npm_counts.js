// Prints 'KIND COUNT' for the entities of a DWG as the npm reader converts them.
// usage: node npm_counts.js <module folder> <file.dwg>; exit 2 when unreadable.
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [moduleDir, dwgPath] = process.argv.slice(2);
const { Dwg_File_Type, LibreDwg } = await import(pathToFileURL(`${moduleDir}/dist/libredwg-web.js`).href);
try {
  const libredwg = await LibreDwg.create(`${moduleDir}/wasm/`);
  const dwg = libredwg.dwg_read_data(readFileSync(dwgPath), Dwg_File_Type.DWG);
  if (!dwg) throw new Error('no drawing');
  const db = libredwg.convert(dwg);
  const counts = new Map();
  for (const e of db.entities) counts.set(e.type, (counts.get(e.type) ?? 0) + 1);
  for (const [kind, n] of [...counts].sort()) console.log(kind, n);
  libredwg.dwg_free(dwg);
} catch (err) {
  console.log('UNREADABLE', err?.message ?? err);
  process.exit(2);
}
