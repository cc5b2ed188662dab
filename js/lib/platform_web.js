// What the package needs of the browser (and of any runtime without Node's
// modules): the module fetched from its URL.

async function compileFrom(location) {
  const response = await fetch(location);
  if (!response.ok) throw new Error(`cannot load the WebAssembly module from ${location}: HTTP ${response.status}`);
  // Streaming compilation needs the server to send application/wasm.
  if (typeof WebAssembly.compileStreaming === 'function' && response.headers.get('Content-Type') === 'application/wasm') {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

// Paths name nothing here: tags.read takes Blobs and Files.
export const platform = { compileFrom };
