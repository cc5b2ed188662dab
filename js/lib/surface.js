// A surface: width x height pixels 0x00RRGGBB in the module's memory, so the
// raster draws into them where they are and copies nothing.

import { describe } from './arguments.js';

const records = new WeakMap();

// Pixels converted to RGBA at a time by toImageData: the copy goes through a
// small buffer, so no surface needs a second one of its size.
const rgbaChunkPixels = 1 << 18;

function recordOf(surface, call) {
  const record = records.get(surface);
  if (record === undefined) throw new TypeError(`${call}: not a surface`);
  if (record.address === 0) throw new TypeError(`${call}: the surface was disposed`);
  return record;
}

export class Surface {
  constructor(host, address, width, height) {
    records.set(this, { host, address, width, height, view: null, viewBuffer: null });
  }

  get width() {
    return records.get(this).width;
  }
  get height() {
    return records.get(this).height;
  }
  get disposed() {
    return records.get(this).address === 0;
  }

  // A Uint32Array of the pixels, in the module's memory: what the raster
  // draws is there at once, and what is written there is drawn over. The same
  // array is returned until the module's memory grows; growing (which only a
  // call of this package can cause) detaches it, so take `pixels` again after
  // each call rather than keeping it.
  get pixels() {
    const record = recordOf(this, 'surface.pixels');
    const buffer = record.host.buffer;
    if (record.viewBuffer !== buffer) {
      record.view = new Uint32Array(buffer, record.address, record.width * record.height);
      record.viewBuffer = buffer;
    }
    return record.view;
  }

  // An RGBA copy of the pixels (alpha 255): an ImageData where the runtime
  // has one, else an object of the same shape. Given one of the surface's
  // size (`into`, from an earlier call), fills that instead: a frame loop
  // then allocates nothing.
  toImageData(into = undefined) {
    const call = 'surface.toImageData';
    const record = recordOf(this, call);
    const { host, width, height } = record;
    const count = width * height;
    let image = into;
    if (image === undefined) {
      const data = new Uint8ClampedArray(count * 4);
      image = typeof ImageData === 'function' ? new ImageData(data, width, height) : { width, height, data, colorSpace: 'srgb' };
    } else if (image === null || typeof image !== 'object' || !(image.data instanceof Uint8ClampedArray)) {
      throw new TypeError(`${call}: into must be an ImageData, not ${describe(image)}`);
    } else if (image.width !== width || image.height !== height || image.data.length !== count * 4) {
      throw new RangeError(`${call}: into is ${image.width} x ${image.height}, the surface ${width} x ${height}`);
    }
    const chunk = Math.min(count, rgbaChunkPixels);
    const scratch = host.scratch('rgba', chunk * 4);
    if (scratch === 0) throw new RangeError(`${call}: the module has no memory left for the conversion`);
    for (let first = 0; first < count; first += chunk) {
      const pixels = Math.min(chunk, count - first);
      host.exports.VelmoorRaster_CopyToRgba(record.address + first * 4, pixels, scratch);
      // A view of the same type, so that the copy is one block move.
      image.data.set(new Uint8ClampedArray(host.buffer, scratch, pixels * 4), first * 4);
    }
    return image;
  }

  // Gives the pixels back to the module. Disposing again does nothing; any
  // other use afterwards throws a TypeError.
  dispose() {
    const record = records.get(this);
    if (record.address === 0) return;
    record.host.free(record.address);
    record.address = 0;
    record.view = null;
    record.viewBuffer = null;
  }
}

if (typeof Symbol.dispose === 'symbol') Surface.prototype[Symbol.dispose] = Surface.prototype.dispose;

// The surface's place in `host`'s memory, for the raster's calls; a
// surface of another raster is refused.
export function surfaceAddress(surface, host, call) {
  const record = recordOf(surface, call);
  if (record.host !== host) throw new TypeError(`${call}: the surface belongs to another raster`);
  return record;
}

export function isSurface(value) {
  return records.has(value);
}
