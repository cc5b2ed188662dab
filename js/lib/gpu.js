// The GPU: VelmoorGpu's command renderer, scene operations and tag scorer
// on WebGPU, in a module of its own (velmoor_gpu.wasm), loaded only by
// requestGpu. The module is the native library's portable code on a WebGPU
// backend (gpu/context/device_calls_webgpu.*): the same checks, budgets,
// frame plans and results; this file only moves arguments in and results
// out.
//
// Its calls wait on WebGPU, so they return promises; they run one after
// another in the order they were made (the module holds one suspended call
// at a time, as natively one render holds the context at a time), each
// reading its arguments when it is made and writing its results when it
// is done. A call that finds the module broken (it aborted, say for want
// of memory) fails with code 4 and the next starts with a new one.

import { bits32, bytesOf, describe, int32, uint32, uint64 } from './arguments.js';
import { createAsyncify } from './asyncify.js';
import { adapterName, createAdapterSource, createWebGpuCalls } from './device_calls_webgpu.js';
import { VelmoorError } from './errors.js';
import { instantiate } from './module.js';
import { isSurface } from './surface.js';
import { createTagSources } from './tag_sources_web.js';

const commandWords = 7;
const commandFields = ['kind', 'x1', 'y1', 'x2', 'y2', 'color', 'width'];
const operationWords = 6;
const operationFields = ['kind', 'count', 'frame', 'colorA', 'colorB', 'insertAt'];
const colorFields = new Set(['color', 'colorA', 'colorB']);
const maxDimension = 16384;
const nameUnits = 128;
const tagRecordBytes = 24;

// The library compares a budget with what a call needs and nothing else, so
// the largest one admits exactly what each call needs: what an omitted
// budget means.
const omittedBudget = 0xffffffffffffffffn;

// Test hooks (see device_calls_webgpu.js): gpu[gpuTesting].limits,
// .beforeSubmit, .afterSubmit. Not part of the package's interface.
export const gpuTesting = Symbol.for('velmoor.gpu.testing');

export async function requestGpu(platform, options = {}) {
  const call = 'requestGpu';
  if (options === null || typeof options !== 'object') throw new TypeError(`${call}: options must be an object, not ${describe(options)}`);
  const gpu = globalThis.navigator?.gpu;
  if (gpu == null) throw new VelmoorError(2, call, 'this runtime has no WebGPU (navigator.gpu is missing)');
  let adapter;
  try {
    adapter = await gpu.requestAdapter({ powerPreference: 'high-performance' });
  } catch (error) {
    throw new VelmoorError(2, call, `the browser gives no WebGPU adapter: ${error.message}`, { cause: error });
  }
  if (adapter == null) throw new VelmoorError(2, call, 'the browser gives no WebGPU adapter');
  return Gpu.create(platform, options, createAdapterSource(gpu, adapter));
}

function budgetOf(value, call) {
  return value === undefined ? omittedBudget : uint64(value, 'memoryBudget', call);
}

// Records given as an Int32Array of `fields.length` values each or as an
// array of objects (a missing field is 0), as a fresh Int32Array.
function recordWords(records, fields, what, call) {
  if (records instanceof Int32Array) {
    if (records.length % fields.length !== 0) {
      throw new RangeError(`${call}: an Int32Array of ${what}s holds ${fields.length} values per ${what}, not ${records.length}`);
    }
    return records.slice();
  }
  if (!Array.isArray(records)) throw new TypeError(`${call}: ${what}s must be an Int32Array or an array of ${what}s, not ${describe(records)}`);
  const words = new Int32Array(records.length * fields.length);
  records.forEach((record, i) => {
    if (record === null || typeof record !== 'object') throw new TypeError(`${call}: ${what} ${i} must be an object, not ${describe(record)}`);
    fields.forEach((field, f) => {
      const value = record[field];
      if (value === undefined) return;
      words[i * fields.length + f] = colorFields.has(field) ? bits32(value, `${what} ${i}'s ${field}`, call) : int32(value, `${what} ${i}'s ${field}`, call);
    });
  });
  return words;
}

// A surface (of any raster) or { pixels: Uint32Array, width, height }.
function targetOf(target, call) {
  if (isSurface(target)) {
    if (target.disposed) throw new TypeError(`${call}: the surface was disposed`);
    return { width: target.width, height: target.height, write: (pixels) => target.pixels.set(pixels) };
  }
  if (target === null || typeof target !== 'object' || !(target.pixels instanceof Uint32Array)) {
    throw new TypeError(`${call}: the target must be a surface or { pixels: Uint32Array, width, height }, not ${describe(target)}`);
  }
  const width = int32(target.width, 'width', call);
  const height = int32(target.height, 'height', call);
  const inRange = width >= 1 && height >= 1 && width <= maxDimension && height <= maxDimension;
  if (inRange && target.pixels.length !== width * height) {
    throw new RangeError(`${call}: pixels holds ${target.pixels.length} values, not width x height = ${width * height}`);
  }
  return { width, height, write: (pixels) => target.pixels.set(pixels) };
}

function sizeDetail(width, height) {
  if (width < 1 || width > maxDimension) return `width ${width} is outside 1..${maxDimension}`;
  if (height < 1 || height > maxDimension) return `height ${height} is outside 1..${maxDimension}`;
  return undefined;
}

// The module failed in a way that leaves it unusable: it aborted or trapped.
class ModuleFailed extends Error {}

class Gpu {
  #platform;
  #options;
  #adapters;
  #testing = { limits: null, beforeSubmit: null, afterSubmit: null };
  #instance = null;
  #starting = null;
  #tail = Promise.resolve();

  constructor(platform, options, adapters) {
    this.#platform = platform;
    this.#options = options;
    this.#adapters = adapters;
  }

  // A GPU with its module instantiated.
  static async create(platform, options, adapters) {
    const gpu = new Gpu(platform, options, adapters);
    await gpu.#ready();
    return gpu;
  }

  get [gpuTesting]() {
    return this.#testing;
  }

  // An instance of the module, made when there is none.
  async #ready() {
    if (this.#instance !== null) return this.#instance;
    if (this.#starting === null) {
      this.#starting = (async () => {
        let asyncify = null;
        let calls = null;
        let tagSources = null;
        const host = await instantiate(this.#platform, this.#options, {
          file: 'velmoor_gpu.wasm',
          parts: {
            asyncify: (h) => (asyncify = createAsyncify(h)),
            webgpu: (h) => (calls = createWebGpuCalls(h, { adapters: this.#adapters, suspending: asyncify.suspending, testing: this.#testing })),
            tagSources: (h) => (tagSources = createTagSources(h)),
          },
        });
        this.#instance = { host, asyncify, calls, tagSources };
        return this.#instance;
      })();
      this.#starting.then(
        () => (this.#starting = null),
        () => (this.#starting = null),
      );
    }
    return this.#starting;
  }

  // The adapter the next device comes from, as far as the browser tells:
  // its name and (which no browser tells) its dedicated memory.
  probe() {
    const call = 'gpu.probe';
    const instance = this.#instance;
    if (instance === null) return { name: adapterName(this.#adapters.current), dedicatedVideoMemory: 0n };
    const { host } = instance;
    const out = host.scratch('probe', 8 + nameUnits * 2);
    if (out === 0) throw new VelmoorError(4, call, 'the GPU module has no memory left');
    const result = host.exports.VelmoorGpu_Probe(out, out + 8, nameUnits);
    if (result !== 0) throw new VelmoorError(result, call);
    const units = new Uint16Array(host.buffer, out + 8, nameUnits);
    const length = units.indexOf(0);
    return { name: String.fromCharCode(...units.subarray(0, length < 0 ? nameUnits : length)), dedicatedVideoMemory: host.u64[out / 8] };
  }

  // Draws the commands (an Int32Array of 7 values per command, or objects)
  // on the GPU into `target`, cleared to `background` first. Overlapping
  // commands have no order there: where two cover a pixel, either colour.
  async renderCommands(target, commands, background = 0, memoryBudget = undefined) {
    const call = 'gpu.renderCommands';
    const surface = targetOf(target, call);
    const words = recordWords(commands, commandFields, 'command', call);
    const bg = bits32(background, 'background', call);
    const budget = budgetOf(memoryBudget, call);
    return this.#run(call, async ({ host, asyncify }) => {
      const pixels = this.#pixelBlock(host, surface, call);
      const list = this.#stage(host, 'commands', words, call);
      const result = await this.#callModule(asyncify, 'VelmoorGpu_RenderCommands', list, words.length / commandWords, surface.width, surface.height, bg, pixels, budget);
      this.#finishDrawing(host, call, result, surface, pixels);
    });
  }

  // The operations (an Int32Array of 6 values per Operation: kind, count,
  // frame, colorA, colorB, insertAt; or objects) expanded and merged among
  // the commands (or none), then drawn as renderCommands draws.
  async renderOperations(target, operations, commands = null, background = 0, memoryBudget = undefined) {
    const call = 'gpu.renderOperations';
    const surface = targetOf(target, call);
    const ops = recordWords(operations, operationFields, 'operation', call);
    const words = commands == null ? null : recordWords(commands, commandFields, 'command', call);
    const bg = bits32(background, 'background', call);
    const budget = budgetOf(memoryBudget, call);
    return this.#run(call, async ({ host, asyncify }) => {
      const pixels = this.#pixelBlock(host, surface, call);
      const opList = this.#stage(host, 'operations', ops, call);
      const list = words === null ? 0 : this.#stage(host, 'commands', words, call);
      const count = words === null ? 0 : words.length / commandWords;
      const result = await this.#callModule(asyncify, 'VelmoorGpu_RenderOperations', opList, ops.length / operationWords, list, count, surface.width, surface.height, bg, pixels, budget);
      this.#finishDrawing(host, call, result, surface, pixels);
    });
  }

  // score[i] = the tags masks[i] shares with query (the popcount of their AND), on the GPU.
  async scoreTags(masks, query, memoryBudget = undefined) {
    const call = 'gpu.scoreTags';
    if (!(masks instanceof BigUint64Array)) throw new TypeError(`${call}: masks must be a BigUint64Array, not ${describe(masks)}`);
    const q = uint64(query, 'query', call);
    const budget = budgetOf(memoryBudget, call);
    const copy = masks.slice();
    return this.#run(call, async ({ host, asyncify }) => {
      if (copy.length > 0xffffffff) throw new RangeError(`${call}: ${copy.length} masks are more than 4294967295`);
      const input = host.scratch('masks', Math.max(copy.length, 1) * 8);
      const output = host.scratch('scores', Math.max(copy.length, 1) * 4);
      if (input === 0 || output === 0) throw new VelmoorError(4, call, `the GPU module has no memory left for ${copy.length} masks`);
      host.u64.set(copy, input / 8);
      const result = await this.#callModule(asyncify, 'VelmoorGpu_ScoreTags', input, copy.length, q, output, budget);
      if (result !== 0) throw new VelmoorError(result, call, result === 1 ? (copy.length === 0 ? 'there are no masks' : 'the query 0 has no tags') : undefined);
      return host.u32.slice(output / 4, output / 4 + copy.length);
    });
  }

  // The best k records of a tag index file (its bytes, as tags.read gives
  // them) sharing the most tags with query, scored on the GPU: higher score
  // first, then the lower index; records sharing no tag are never returned.
  async topTags(bytes, query, k, memoryBudget = undefined) {
    const call = 'gpu.topTags';
    const file = bytesOf(bytes, 'bytes', call).slice();
    const q = uint64(query, 'query', call);
    const best = uint32(k, 'k', call);
    const budget = budgetOf(memoryBudget, call);
    return this.#run(call, async ({ host, asyncify, tagSources }) => {
      // No answer is longer than the records, each of which takes 24 bytes.
      const room = Math.max(1, Math.min(best, Math.floor(file.length / tagRecordBytes)));
      const out = host.scratch('topTags', room * 8 + 8);
      if (out === 0) throw new VelmoorError(4, call, `the GPU module has no memory left for ${room} records`);
      const indices = out;
      const scores = out + room * 4;
      const count = out + room * 8;
      // The file is read before the first wait, inside `during`.
      const result = await tagSources.during([file], () =>
        this.#callModule(asyncify, 'VelmoorGpu_TopTagsInSource', BigInt(file.length), q, best, indices, scores, count, budget),
      );
      if (result === 5) throw new VelmoorError(5, call, 'the bytes are not a tag index file');
      if (result !== 0) throw new VelmoorError(result, call, result === 1 ? (q === 0n ? 'the query 0 has no tags' : 'k is 0') : undefined);
      const n = host.u32[count / 4];
      return { index: host.u32.slice(indices / 4, indices / 4 + n), score: host.u32.slice(scores / 4, scores / 4 + n) };
    });
  }

  // Gives back the device and every buffer; the next call brings them up
  // again. Runs after the calls made before it.
  trim() {
    return this.#run(
      'gpu.trim',
      (instance) => {
        // A module given up took its device with it: nothing to trim.
        if (instance === null) return;
        const result = instance.host.exports.VelmoorGpu_TrimRenderContext();
        if (result !== 0) throw new VelmoorError(result, 'gpu.trim');
      },
      false,
    );
  }

  // Runs `task` with the module once every call made before it is done
  // (each call has copied its arguments by then).
  #run(call, task, needsModule = true) {
    const start = async () => {
      const instance = needsModule ? await this.#ready() : this.#instance;
      try {
        return await task(instance);
      } catch (error) {
        if (!(error instanceof ModuleFailed)) throw error;
        this.#abandon(instance);
        throw new VelmoorError(4, call, 'the GPU module failed and was given up; the next call starts with a new one', { cause: error.cause });
      }
    };
    const result = this.#tail.then(start);
    this.#tail = result.then(
      () => undefined,
      () => undefined,
    );
    return result;
  }

  async #callModule(asyncify, name, ...args) {
    try {
      return await asyncify.call(name, ...args);
    } catch (error) {
      throw new ModuleFailed(error.message, { cause: error });
    }
  }

  #abandon(instance) {
    if (this.#instance !== instance) return;
    this.#instance = null;
    instance.calls.releaseAll();
  }

  #pixelBlock(host, surface, call) {
    const bytes = sizeDetail(surface.width, surface.height) === undefined ? surface.width * surface.height * 4 : 4;
    const address = host.scratch('pixels', bytes);
    if (address === 0) throw new VelmoorError(4, call, `the GPU module has no memory left for ${surface.width} x ${surface.height} pixels`);
    return address;
  }

  #stage(host, name, words, call) {
    const address = host.scratch(name, Math.max(words.length, 1) * 4);
    if (address === 0) throw new VelmoorError(4, call, `the GPU module has no memory left for ${words.length} values`);
    host.i32.set(words, address >>> 2);
    return address;
  }

  #finishDrawing(host, call, result, surface, pixels) {
    if (result !== 0) throw new VelmoorError(result, call, result === 1 ? sizeDetail(surface.width, surface.height) : undefined);
    surface.write(host.u32.subarray(pixels >>> 2, (pixels >>> 2) + surface.width * surface.height));
  }
}
