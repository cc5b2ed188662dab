// Loading the WebAssembly module and the host object all of the package
// works through: the instance's exports, views of its memory, its
// heap, and the JavaScript the module imports.
//
// The module imports functions of its own (module_imports.js lists them),
// each supplied by the JavaScript half of the platform file that calls it:
// the clock, the canvas window system, the tag sources. Each is a function
// of the host that returns { imports, ...what the package's calls use of
// it }; a new backend is one more entry in `parts`.

import { createClock } from './system_counter_web.js';
import { createCanvasWindowSystem } from './window_system_web.js';
import { createTagSources } from './tag_sources_web.js';

const parts = {
  clock: createClock,
  canvas: createCanvasWindowSystem,
  tagSources: createTagSources,
};

// The package's modules: the file and the parts its imports come from. The
// GPU module (lib/gpu.js) names its own.
export const rasterModule = { file: 'velmoor.wasm', parts };

const compiled = new Map();

// The module where the package keeps it, or where options.wasm says: a URL
// or path, the bytes, a Response, or a compiled WebAssembly.Module.
async function compile(platform, source, file) {
  if (source instanceof WebAssembly.Module) return source;
  if (source === undefined || typeof source === 'string' || source instanceof URL) {
    const location = source === undefined ? new URL(`./${file}`, import.meta.url) : source;
    const key = String(location);
    if (!compiled.has(key)) {
      const pending = platform.compileFrom(location);
      compiled.set(key, pending);
      // A failed load is not kept: the next call tries again.
      pending.catch(() => compiled.delete(key));
    }
    return compiled.get(key);
  }
  if (typeof Response !== 'undefined' && source instanceof Response) return WebAssembly.compile(await source.arrayBuffer());
  if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) return WebAssembly.compile(source);
  throw new TypeError('options.wasm must be a URL, a path, the module\'s bytes, a Response or a WebAssembly.Module');
}

export class ModuleAborted extends Error {
  constructor() {
    super('the WebAssembly module aborted; this instance cannot be used any more');
    this.name = 'ModuleAborted';
  }
}

// One instance of the module with its own memory.
export class Host {
  #buffer = null;
  #u8 = null;
  #u32 = null;
  #i32 = null;
  #u64 = null;

  constructor() {
    this.parts = {};
    this.exports = null;
    this.memory = null;
    this.aborted = false;
  }

  // Views of the whole memory, made again after it grew (growing detaches
  // the old buffer and every view of it).
  #views() {
    const buffer = this.memory.buffer;
    if (buffer !== this.#buffer) {
      this.#buffer = buffer;
      this.#u8 = new Uint8Array(buffer);
      this.#u32 = new Uint32Array(buffer);
      this.#i32 = new Int32Array(buffer);
      this.#u64 = new BigUint64Array(buffer);
    }
  }
  get u8() {
    this.#views();
    return this.#u8;
  }
  get u32() {
    this.#views();
    return this.#u32;
  }
  get i32() {
    this.#views();
    return this.#i32;
  }
  get u64() {
    this.#views();
    return this.#u64;
  }
  get buffer() {
    this.#views();
    return this.#buffer;
  }

  // Heap blocks: 0 when the memory cannot grow far enough. Addresses are
  // unsigned (the module's pointers are).
  allocate(bytes) {
    return this.exports.malloc(bytes) >>> 0;
  }
  allocateZeroed(bytes) {
    return this.exports.calloc(bytes, 1) >>> 0;
  }
  free(address) {
    if (address !== 0) this.exports.free(address);
  }

  // A block of at least `bytes` kept for the calls that stage arguments in
  // it (one per name), grown but never shrunk, so steady frames allocate
  // nothing; 0 when the memory cannot grow that far.
  scratch(name, bytes) {
    const held = this.#scratch.get(name);
    if (held !== undefined && held.bytes >= bytes) return held.address;
    const size = Math.max(bytes, 64, held === undefined ? 0 : Math.min(held.bytes * 2, 0x7fffffff));
    const address = this.allocate(size);
    if (address === 0) return 0;
    if (held !== undefined) this.free(held.address);
    this.#scratch.set(name, { address, bytes: size });
    return address;
  }
  #scratch = new Map();
}

export async function instantiate(platform, options = {}, kind = rasterModule) {
  if (options === null || typeof options !== 'object') throw new TypeError('options must be an object');
  const module = await compile(platform, options.wasm, kind.file);
  const host = new Host();
  const env = {
    // The heap grew: views are made again on their next use.
    emscripten_notify_memory_growth: () => {},
  };
  for (const [name, make] of Object.entries(kind.parts)) {
    const part = make(host);
    host.parts[name] = part;
    Object.assign(env, part.imports);
  }
  const imports = {
    env,
    wasi_snapshot_preview1: {
      // Only an abort (a broken invariant) ends the module's code this way.
      proc_exit: () => {
        host.aborted = true;
        throw new ModuleAborted();
      },
    },
  };
  const instance = await WebAssembly.instantiate(module, imports);
  host.exports = instance.exports;
  host.memory = instance.exports.memory;
  host.exports._initialize();
  return host;
}
