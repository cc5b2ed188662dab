// What the package needs of Node: the module read from the package's folder
// (Node's fetch cannot read files), and tag index files read by path.

import { readFile } from 'node:fs/promises';

async function compileFrom(location) {
  const url = location instanceof URL ? location : null;
  if (url !== null && url.protocol !== 'file:') {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot load the WebAssembly module from ${url}: HTTP ${response.status}`);
    return WebAssembly.compile(await response.arrayBuffer());
  }
  return WebAssembly.compile(await readFile(location));
}

async function readPath(path) {
  const file = await readFile(path);
  // A plain Uint8Array over the Buffer's own memory, not a copy.
  return new Uint8Array(file.buffer, file.byteOffset, file.byteLength);
}

export const platform = { compileFrom, readPath };
