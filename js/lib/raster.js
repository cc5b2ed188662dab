// The raster: surfaces, the CPU command renderer, the pixel scenes and the
// canvas window, over one instance of the module.

import { bits32, describe, flag, int32, uint32 } from './arguments.js';
import { VelmoorError } from './errors.js';
import { isSurface, Surface, surfaceAddress } from './surface.js';
import { Window } from './window.js';

const maxDimension = 16384;
const maxCommands = 1000000;
const maxSceneItems = 10000;
const commandWords = 7;
const commandFields = ['kind', 'x1', 'y1', 'x2', 'y2', 'color', 'width'];

function sizeDetail(width, height) {
  if (width < 1 || width > maxDimension) return `width ${width} is outside 1..${maxDimension}`;
  if (height < 1 || height > maxDimension) return `height ${height} is outside 1..${maxDimension}`;
  return undefined;
}

export class Raster {
  #host;

  constructor(host) {
    this.#host = host;
  }

  // width x height pixels (1..16384 each), all 0, in the module's memory.
  createSurface(width, height) {
    const call = 'raster.createSurface';
    int32(width, 'width', call);
    int32(height, 'height', call);
    const outside = sizeDetail(width, height);
    if (outside !== undefined) throw new RangeError(`${call}: ${outside}`);
    const bytes = width * height * 4;
    const address = this.#host.allocateZeroed(bytes);
    if (address === 0) {
      throw new RangeError(`${call}(${width}, ${height}): ${bytes} bytes of pixels do not fit in the module's memory (1 GiB at most, shared by all surfaces of this raster)`);
    }
    return new Surface(this.#host, address, width, height);
  }

  clear(target, color) {
    const call = 'raster.clear';
    const pixels = this.#target(target, call);
    const c = bits32(color, 'color', call);
    this.#draw(call, pixels, (address) => this.#host.exports.VelmoorRaster_Clear(address, pixels.width, pixels.height, c));
  }

  // commands: an Int32Array of 7 ints per command (kind, x1, y1, x2, y2,
  // color, width), or an array of {kind, x1, y1, x2, y2, color, width}
  // (a missing field is 0). They are drawn in order; an unsupported kind
  // stops the list there, with what came before it drawn.
  renderCommands(target, commands, background = 0, clear = false) {
    const call = 'raster.renderCommands';
    const pixels = this.#target(target, call);
    const list = this.#commandList(commands, call);
    const bg = bits32(background, 'background', call);
    const clr = flag(clear, 'clear', call);
    const stage = this.#stageCommands(list, call);
    this.#draw(call, pixels, (address) =>
      this.#host.exports.VelmoorRaster_RenderCommands(address, pixels.width, pixels.height, stage, list.count, bg, clr),
      () => {
        if (list.count > maxCommands) return `${list.count} commands are more than ${maxCommands}`;
        const words = this.#host.i32;
        for (let i = 0; i < list.count; ++i) {
          const kind = words[(stage >>> 2) + i * commandWords];
          if (kind < 1 || kind > 3) return `command ${i} has kind ${kind} (1 rectangle, 2 disc, 3 line); the commands before it are drawn`;
        }
        return undefined;
      });
  }

  starfield(target, count, frame, color, background = 0, clear = false) {
    const call = 'raster.starfield';
    const pixels = this.#target(target, call);
    const n = uint32(count, 'count', call);
    const args = [bits32(frame, 'frame', call), bits32(color, 'color', call), bits32(background, 'background', call), flag(clear, 'clear', call)];
    this.#scene(call, pixels, n, (address) => this.#host.exports.VelmoorRaster_Starfield(address, pixels.width, pixels.height, n, ...args));
  }

  rectField(target, count, frame, colorA, colorB, background = 0, clear = false) {
    const call = 'raster.rectField';
    const pixels = this.#target(target, call);
    const n = uint32(count, 'count', call);
    const args = [
      bits32(frame, 'frame', call),
      bits32(colorA, 'colorA', call),
      bits32(colorB, 'colorB', call),
      bits32(background, 'background', call),
      flag(clear, 'clear', call),
    ];
    this.#scene(call, pixels, n, (address) => this.#host.exports.VelmoorRaster_RectField(address, pixels.width, pixels.height, n, ...args));
  }

  swarm(target, count, frame, color, background = 0, clear = false) {
    const call = 'raster.swarm';
    const pixels = this.#target(target, call);
    const n = uint32(count, 'count', call);
    const args = [bits32(frame, 'frame', call), bits32(color, 'color', call), bits32(background, 'background', call), flag(clear, 'clear', call)];
    this.#scene(call, pixels, n, (address) => this.#host.exports.VelmoorRaster_Swarm(address, pixels.width, pixels.height, n, ...args));
  }

  // frame is a signed 32-bit number here, as in the library (the spiral
  // turns by 0.037 radian per frame).
  particles(target, count, frame, colorA, colorB, background = 0, clear = false) {
    const call = 'raster.particles';
    const pixels = this.#target(target, call);
    const n = uint32(count, 'count', call);
    const args = [
      int32(frame, 'frame', call),
      bits32(colorA, 'colorA', call),
      bits32(colorB, 'colorB', call),
      bits32(background, 'background', call),
      flag(clear, 'clear', call),
    ];
    this.#scene(call, pixels, n, (address) => this.#host.exports.VelmoorRaster_Particles(address, pixels.width, pixels.height, n, ...args));
  }

  // The window whose client area is `canvas` (width x height canvas pixels).
  createWindow(canvas, width, height, title = null) {
    return Window.create(this.#host, canvas, width, height, title);
  }

  // A surface of this raster, or { pixels: Uint32Array, width, height },
  // copied into the module for the call and back out after it (the slower
  // path: two copies of every pixel).
  #target(target, call) {
    if (isSurface(target)) {
      const record = surfaceAddress(target, this.#host, call);
      return { address: record.address, width: record.width, height: record.height, array: null };
    }
    if (target === null || typeof target !== 'object' || !(target.pixels instanceof Uint32Array)) {
      throw new TypeError(`${call}: the target must be a surface or { pixels: Uint32Array, width, height }, not ${describe(target)}`);
    }
    const width = int32(target.width, 'width', call);
    const height = int32(target.height, 'height', call);
    if (sizeDetail(width, height) === undefined && target.pixels.length !== width * height) {
      throw new RangeError(`${call}: pixels holds ${target.pixels.length} values, not width x height = ${width * height}`);
    }
    return { address: 0, width, height, array: target.pixels };
  }

  // Runs `draw` on the target's pixels (copied in and out for a plain
  // array) and throws for a refusal, with `detail` saying what was refused
  // where it can tell.
  #draw(call, pixels, draw, detail = () => undefined) {
    let address = pixels.address;
    const host = this.#host;
    const staged = pixels.array !== null && sizeDetail(pixels.width, pixels.height) === undefined;
    if (staged) {
      address = host.allocate(pixels.array.length * 4);
      if (address === 0) throw new RangeError(`${call}: the module has no memory left for a copy of ${pixels.array.length} pixels`);
      host.u32.set(pixels.array, address >>> 2);
    } else if (pixels.array !== null) {
      // Refused by size before any pixel is read; any non-null address serves.
      address = host.scratch('pixels', 4);
    }
    let result;
    try {
      result = draw(address);
      if (staged) pixels.array.set(host.u32.subarray(address >>> 2, (address >>> 2) + pixels.array.length));
    } finally {
      if (staged) host.free(address);
    }
    if (result !== 0) throw new VelmoorError(result, call, sizeDetail(pixels.width, pixels.height) ?? detail());
  }

  #scene(call, pixels, count, draw) {
    this.#draw(call, pixels, draw, () => (count > maxSceneItems ? `count ${count} is above ${maxSceneItems}` : undefined));
  }

  #commandList(commands, call) {
    if (commands instanceof Int32Array) {
      if (commands.length % commandWords !== 0) {
        throw new RangeError(`${call}: an Int32Array of commands holds 7 values per command, not ${commands.length}`);
      }
      return { words: commands, objects: null, count: commands.length / commandWords };
    }
    if (!Array.isArray(commands)) throw new TypeError(`${call}: commands must be an Int32Array or an array of commands, not ${describe(commands)}`);
    commands.forEach((command, i) => {
      if (command === null || typeof command !== 'object') throw new TypeError(`${call}: command ${i} must be an object, not ${describe(command)}`);
      for (const field of commandFields) {
        const value = command[field];
        if (value === undefined) continue;
        if (field === 'color') bits32(value, `command ${i}'s color`, call);
        else int32(value, `command ${i}'s ${field}`, call);
      }
    });
    return { words: null, objects: commands, count: commands.length };
  }

  // The commands in the module's memory, in a block kept for the purpose.
  #stageCommands(list, call) {
    const host = this.#host;
    const address = host.scratch('commands', Math.max(list.count, 1) * commandWords * 4);
    if (address === 0) throw new RangeError(`${call}: the module has no memory left for ${list.count} commands`);
    const words = host.i32;
    const first = address >>> 2;
    if (list.words !== null) {
      words.set(list.words, first);
    } else {
      list.objects.forEach((command, i) => {
        for (let f = 0; f < commandWords; ++f) words[first + i * commandWords + f] = command[commandFields[f]] ?? 0;
      });
    }
    return address;
  }
}
