// Type declarations of the velmoor package (the same for its browser and
// Node entry points).

/** Where the WebAssembly module comes from, if not from beside the package's files. */
export interface LoadOptions {
  /** A URL or (in Node) a path of velmoor.wasm (velmoor_gpu.wasm for requestGpu), its bytes, a fetch Response, or the module compiled. */
  wasm?: string | URL | ArrayBuffer | ArrayBufferView | Response | WebAssembly.Module;
}

/** A 32-bit number: colours 0x00RRGGBB (the top byte is ignored), frame numbers, key codes. Negative values are their 32-bit pattern. */
export type Bits32 = number;

/** A flag: a boolean, or a number where non-zero means yes. */
export type Flag = boolean | number;

/** A Draw command: kind 1 rectangle (x1, y1 top-left; x2, y2 extents), 2 disc (x1, y1 top-left of the bounding square; x2 diameter), 3 line ((x1, y1) to (x2, y2), `width` pixels thick). A missing field is 0. */
export interface DrawCommand {
  kind: number;
  x1?: number;
  y1?: number;
  x2?: number;
  y2?: number;
  color?: Bits32;
  width?: number;
}

/** Pixels outside the module: drawn through a copy in and out (the slower path). `pixels.length` is `width * height`. */
export interface PixelArray {
  pixels: Uint32Array;
  width: number;
  height: number;
}

/** An RGBA copy of a surface, as a canvas takes it (an ImageData where the runtime has one). */
export interface ImageDataLike {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8ClampedArray;
}

/** width x height pixels 0x00RRGGBB, row-major, in the module's memory: the raster draws into them where they are. */
export interface Surface {
  readonly width: number;
  readonly height: number;
  /**
   * The pixels, a view of the module's memory: the same array until that memory grows. Growing (which only
   * calls of this package do: making surfaces, drawing through copies, presenting, tag searches) detaches
   * it, leaving it empty, so read `pixels` again after each call instead of keeping it.
   */
  readonly pixels: Uint32Array;
  readonly disposed: boolean;
  /** An RGBA copy, alpha 255. Given an earlier one of the same size, fills and returns that instead (nothing allocated). */
  toImageData<T extends ImageData | ImageDataLike = ImageData | ImageDataLike>(into?: T): T;
  /** Gives the pixels back; again does nothing, any other use afterwards throws a TypeError. */
  dispose(): void;
}

export type Target = Surface | PixelArray;

export interface Raster {
  /** A surface of width x height (1..16384 each), all 0. A RangeError when it does not fit in the module's memory (1 GiB). */
  createSurface(width: number, height: number): Surface;
  /** Fills every pixel with color & 0xFFFFFF. */
  clear(target: Target, color: Bits32): void;
  /**
   * Optionally clears, then draws up to 1,000,000 commands in order, later over earlier. `commands`: an
   * Int32Array of 7 values per command (kind, x1, y1, x2, y2, color, width), or an array of objects. An
   * unsupported kind stops the list with a VelmoorError (code 1), what came before it drawn.
   */
  renderCommands(target: Target, commands: Int32Array | readonly DrawCommand[], background?: Bits32, clear?: Flag): void;
  /** A star field of `count` (0..10,000) 1- and 2-pixel stars for frame `frame`. */
  starfield(target: Target, count: number, frame: Bits32, color: Bits32, background?: Bits32, clear?: Flag): void;
  /** `count` (0..10,000) rectangles of 3 to 10 pixels in two colours. */
  rectField(target: Target, count: number, frame: Bits32, colorA: Bits32, colorB: Bits32, background?: Bits32, clear?: Flag): void;
  /** `count` (0..10,000) 5 x 5 squares bouncing inside the target. */
  swarm(target: Target, count: number, frame: Bits32, color: Bits32, background?: Bits32, clear?: Flag): void;
  /** `count` (0..10,000) particles on a golden-angle spiral turning 0.037 radian per frame (a signed 32-bit frame). */
  particles(target: Target, count: number, frame: number, colorA: Bits32, colorB: Bits32, background?: Bits32, clear?: Flag): void;
  /** The one window of this raster, its client area the canvas (made width x height canvas pixels, 1..16384). */
  createWindow(canvas: HTMLCanvasElement, width: number, height: number, title?: string | null): Window;
}

/** The window on a canvas: a frame loop with input, a cursor lock and letterboxed presentation. */
export interface Window {
  readonly canvas: HTMLCanvasElement;
  readonly destroyed: boolean;
  /** Waits for the next animation frame, clears the last frame's input and takes the events that came since; resolves to the frame's time stamp. */
  beginFrame(): Promise<number>;
  /** Takes the events that came so far, without starting a frame. */
  pumpMessages(): void;
  /** True once the canvas left the page or the page is going away, until the window is destroyed. */
  readonly shouldClose: boolean;
  /** Whether Windows virtual key `key` (0x41 'A', 0x25 left arrow, 0x1B Escape, ...) is held. */
  isKeyDown(key: number): boolean;
  /** Whether it went down since the last beginFrame. */
  isKeyPressed(key: number): boolean;
  /** The left button is held. */
  readonly mouseDown: boolean;
  /** The left button went down since the last beginFrame. */
  readonly mouseClicked: boolean;
  /** Cursor motion since the last beginFrame, in canvas pixels. */
  readonly mouseDeltaX: number;
  readonly mouseDeltaY: number;
  /** The cursor's column and row in the presented surface (0..its width - 1, 0..its height - 1). */
  readonly mouseX: number;
  readonly mouseY: number;
  setCursorHidden(hidden: Flag): void;
  /** Locked, the cursor gives endless relative motion (the Pointer Lock API where granted); Escape and losing the focus release it. */
  setCursorLocked(locked: Flag): void;
  /** Shows the surface scaled to fit the canvas (nearest neighbour), centred between bars of `background`; then, with `clear`, fills the surface with `background`. */
  present(surface: Surface, background?: Bits32, clear?: Flag): void;
  /** Paced: at most 240 copies a second. */
  setPresentationMode(paced: Flag): void;
  /** Stops listening to the canvas and gives back what the window changed on it; again does nothing. */
  destroy(): void;
}

/** Records of tag index files sharing the most tags with a query, best first: higher score, then earlier file, then lower index. */
export interface TagHits {
  /** The source each record comes from, as its position in `sources`. */
  file: Uint32Array;
  /** The record's index in its file. */
  index: Uint32Array;
  /** Tags it shares with the query (1..64). */
  score: Uint32Array;
  /** With options.ids: the records' 16 free bytes, hit r at 16 r. */
  ids?: Uint8Array;
}

export interface SearchOptions {
  /** Also return the records' ids (their 16 free bytes). */
  ids?: boolean;
}

export interface Tags {
  /** A tag index file's bytes from a Blob or File, or (in Node) a path or file: URL; a VelmoorError (code 5) when it is not one. */
  read(source: Blob | string | URL): Promise<Uint8Array>;
  /** The best k records of all sources; records sharing no tag are never returned. */
  search(sources: ReadonlyArray<Uint8Array | ArrayBuffer>, query: bigint, k: number, options?: SearchOptions): TagHits;
  /** score[i] = the number of tags masks[i] shares with query. */
  scoreTags(masks: BigUint64Array, query: bigint): Uint32Array;
  /** A tag index file of the masks; ids (at most 16 bytes in UTF-8, or bytes) go into the records' free bytes. */
  buildIndex(masks: BigUint64Array, ids?: ReadonlyArray<string | Uint8Array> | null): Uint8Array;
}

/** A scene Operation: kind 1 star field, 2 particle spiral, 3 swarm, 4 cube field, 5 rectangle field; `count` items (0..10,000, cubes 0..256) of frame `frame` (-1,000,000..1,000,000), placed before the command at `insertAt`. A missing field is 0. */
export interface Operation {
  kind: number;
  count?: number;
  frame?: number;
  colorA?: Bits32;
  /** Used by kinds 2 and 5. */
  colorB?: Bits32;
  insertAt?: number;
}

/** What the browser tells of the adapter the GPU's next device comes from. */
export interface GpuProbe {
  name: string;
  /** Bytes of dedicated video memory: 0n, as no browser tells it. */
  dedicatedVideoMemory: bigint;
}

/** The best k records of a tag index file, best first: higher score, then lower index. */
export interface TopTagHits {
  index: Uint32Array;
  /** Tags each shares with the query (1..64). */
  score: Uint32Array;
}

/**
 * The GPU library on WebGPU, in a module of its own. Its calls run one after another in the order they are made,
 * each reading its arguments when made and writing its results when done. `memoryBudget` is compared with the bytes
 * of GPU buffers the call needs (28 per command and 8 per pixel for a render, 16 per mask for scoring): below that,
 * or 0n, a VelmoorError with code 3; omitted, it admits exactly what the call needs. A lost device or a refused
 * submission fails the call with code 4, and the next call brings up a new device.
 */
export interface Gpu {
  probe(): GpuProbe;
  /**
   * Clears `target` to `background` and draws up to 1,000,000 commands with the GPU's rules: commands run at the
   * same time, so where two of different colours cover a pixel either may win; a command's colour is written
   * whole, the background's top byte is cleared. Unknown kinds are skipped.
   */
  renderCommands(target: Target, commands: Int32Array | readonly DrawCommand[], background?: Bits32, memoryBudget?: bigint): Promise<void>;
  /** Up to 1024 Operations (an Int32Array of 6 values each, or objects) expanded and merged among the commands by `insertAt`, drawn as renderCommands draws. */
  renderOperations(
    target: Target,
    operations: Int32Array | readonly Operation[],
    commands?: Int32Array | readonly DrawCommand[] | null,
    background?: Bits32,
    memoryBudget?: bigint,
  ): Promise<void>;
  /** score[i] = the number of tags masks[i] shares with query, on the GPU. */
  scoreTags(masks: BigUint64Array, query: bigint, memoryBudget?: bigint): Promise<Uint32Array>;
  /** The best k records of a tag index file (its bytes, as tags.read gives them); records sharing no tag are never returned. */
  topTags(bytes: Uint8Array | ArrayBuffer, query: bigint, k: number, memoryBudget?: bigint): Promise<TopTagHits>;
  /** Gives the device and its buffers back once the calls made before are done; the next call brings them up again. */
  trim(): Promise<void>;
}

/** A refusal or failure of the library: `code` is its result code (1 an argument or command refused, 2 no GPU adapter, 3 over the memory budget, 4 out of memory or a GPU step failed, 5 not a tag index file). */
export class VelmoorError extends Error {
  constructor(code: number, call: string, detail?: string, options?: ErrorOptions);
  readonly name: 'VelmoorError';
  /** The library's result code. */
  readonly code: number;
  /** The call that failed, as a host writes it ("raster.renderCommands"). */
  readonly call: string;
}

/** A raster over an instance of the module of its own (its own memory, at most one window). */
export function loadRaster(options?: LoadOptions): Promise<Raster>;
/** The tag search over an instance of its own. */
export function loadTags(options?: LoadOptions): Promise<Tags>;
/** The GPU on WebGPU (options.wasm: where velmoor_gpu.wasm is); a VelmoorError with code 2 where the runtime has no WebGPU or no adapter. */
export function requestGpu(options?: LoadOptions): Promise<Gpu>;
