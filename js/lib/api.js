// The package's entry points, over a platform (platform_web.js in browsers,
// platform_node.js in Node): index.js and node.js differ only in that.

import { instantiate } from './module.js';
import { Raster } from './raster.js';
import { Tags } from './tags.js';

export function entryPoints(platform) {
  return {
    // A raster over an instance of the module of its own (its own memory,
    // its own window). options.wasm: where the module is, if not beside
    // this file (a URL or path, its bytes, a Response or a WebAssembly.Module).
    async loadRaster(options) {
      return new Raster(await instantiate(platform, options));
    },
    // The tag search, over an instance of its own.
    async loadTags(options) {
      return new Tags(await instantiate(platform, options), platform);
    },
    // The GPU on WebGPU, over a module of its own (velmoor_gpu.wasm, or
    // options.wasm): loaded only here, so a page that never asks for it
    // never fetches it.
    async requestGpu(options) {
      const { requestGpu } = await import('./gpu.js');
      return requestGpu(platform, options);
    },
  };
}
