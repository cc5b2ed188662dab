// The window on a canvas: the library's window state machine (the frame
// loop, input, the cursor lock, letterboxed presentation) over the canvas
// window system of raster/window/window_system_web.js.

import { bits32, describe, flag, int32 } from './arguments.js';
import { VelmoorError } from './errors.js';
import { surfaceAddress } from './surface.js';

const maxDimension = 16384;

const nextFrame =
  typeof requestAnimationFrame === 'function'
    ? () => new Promise((resolve) => requestAnimationFrame(resolve))
    : () => new Promise((resolve) => setTimeout(() => resolve(performance.now()), 16));

function utf16Title(host, title, call) {
  if (title === null || title === undefined) return 0;
  if (typeof title !== 'string') throw new TypeError(`${call}: title must be a string, not ${describe(title)}`);
  const address = host.allocate((title.length + 1) * 2);
  if (address === 0) throw new RangeError(`${call}: the module has no memory left for the title`);
  const units = new Uint16Array(host.buffer, address, title.length + 1);
  for (let i = 0; i < title.length; ++i) units[i] = title.charCodeAt(i);
  units[title.length] = 0;
  return address;
}

export class Window {
  #host;
  #canvas;
  #open = true;

  static create(host, canvas, width, height, title) {
    const call = 'raster.createWindow';
    if (canvas === null || typeof canvas !== 'object' || typeof canvas.getContext !== 'function' || typeof canvas.addEventListener !== 'function') {
      throw new TypeError(`${call}: the canvas must be an HTML canvas element, not ${describe(canvas)}`);
    }
    int32(width, 'width', call);
    int32(height, 'height', call);
    const windows = host.parts.canvas;
    if (windows.isOpen()) throw new VelmoorError(1, call, 'a window is open already; destroy it first');
    if (width < 1 || width > maxDimension || height < 1 || height > maxDimension) {
      throw new VelmoorError(1, call, `the size ${width} x ${height} is outside 1..${maxDimension}`);
    }
    const titleAddress = utf16Title(host, title, call);
    let handle = 0;
    try {
      windows.offer(canvas, call);
      handle = host.exports.VelmoorRaster_CreateWindow(width, height, titleAddress) >>> 0;
    } finally {
      windows.withdraw();
      host.free(titleAddress);
    }
    if (handle === 0) throw new VelmoorError(1, call, 'the canvas cannot be made the window');
    return new Window(host, canvas, handle);
  }

  constructor(host, canvas, handle) {
    this.#host = host;
    this.#canvas = canvas;
    this.handle = handle;
  }

  get canvas() {
    return this.#canvas;
  }

  #exports(call) {
    if (!this.#open) throw new TypeError(`${call}: the window was destroyed`);
    return this.#host.exports;
  }

  // The browser's pointer lock follows the library's cursor lock, which
  // the calls below (and the events they drain) may switch.
  #afterCall() {
    this.#host.parts.canvas.followCursorLock(this.#host.exports.VelmoorRaster_CursorLocked() !== 0);
  }

  // Waits for the next animation frame, then starts the frame: the input of
  // the last one is cleared and the events that arrived since are taken.
  // Resolves to the frame's time stamp.
  async beginFrame() {
    this.#exports('window.beginFrame');
    const time = await nextFrame();
    this.#exports('window.beginFrame').VelmoorRaster_BeginFrame();
    this.#afterCall();
    return time;
  }

  // Takes the events that arrived so far, without starting a frame.
  pumpMessages() {
    this.#exports('window.pumpMessages').VelmoorRaster_PumpMessages();
    this.#afterCall();
  }

  get shouldClose() {
    return this.#exports('window.shouldClose').VelmoorRaster_WindowShouldClose() !== 0;
  }

  // Keys are Windows virtual-key codes (0x41 'A', 0x25 left arrow, ...).
  isKeyDown(key) {
    const k = bits32(key, 'key', 'window.isKeyDown');
    return this.#exports('window.isKeyDown').VelmoorRaster_IsKeyDown(k) !== 0;
  }
  isKeyPressed(key) {
    const k = bits32(key, 'key', 'window.isKeyPressed');
    return this.#exports('window.isKeyPressed').VelmoorRaster_IsKeyPressed(k) !== 0;
  }

  get mouseDown() {
    return this.#exports('window.mouseDown').VelmoorRaster_MouseDown() !== 0;
  }
  get mouseClicked() {
    return this.#exports('window.mouseClicked').VelmoorRaster_MouseClicked() !== 0;
  }
  get mouseDeltaX() {
    return this.#exports('window.mouseDeltaX').VelmoorRaster_MouseDeltaX();
  }
  get mouseDeltaY() {
    return this.#exports('window.mouseDeltaY').VelmoorRaster_MouseDeltaY();
  }
  get mouseX() {
    return this.#exports('window.mouseX').VelmoorRaster_MouseX();
  }
  get mouseY() {
    return this.#exports('window.mouseY').VelmoorRaster_MouseY();
  }

  setCursorHidden(hidden) {
    this.#exports('window.setCursorHidden').VelmoorRaster_SetCursorHidden(flag(hidden, 'hidden', 'window.setCursorHidden'));
    this.#afterCall();
  }

  // Locked, the cursor gives relative motion without end: the Pointer Lock
  // API where the browser grants it, else the pointer's own motion. Escape
  // and losing the focus release it.
  setCursorLocked(locked) {
    this.#exports('window.setCursorLocked').VelmoorRaster_SetCursorLocked(flag(locked, 'locked', 'window.setCursorLocked'));
    this.#afterCall();
  }

  // Shows the surface in the canvas, scaled to fit with its aspect ratio
  // kept (nearest neighbour), centred between bars of `background`; then,
  // with `clear`, fills the surface with `background` for the next frame.
  present(surface, background = 0, clear = false) {
    const call = 'window.present';
    const exports = this.#exports(call);
    const record = surfaceAddress(surface, this.#host, call);
    const bg = bits32(background, 'background', call);
    const clr = flag(clear, 'clear', call);
    const result = exports.VelmoorRaster_Present(this.handle, record.address, 0, record.width, record.height, bg, 0);
    this.#afterCall();
    if (result !== 0) throw new VelmoorError(result, call);
    if (clr) exports.VelmoorRaster_Clear(record.address, record.width, record.height, bg);
  }

  // Paced: at most 240 copies a second, however often present is called.
  setPresentationMode(paced) {
    this.#exports('window.setPresentationMode').VelmoorRaster_SetPresentationMode(flag(paced, 'paced', 'window.setPresentationMode'));
  }

  get destroyed() {
    return !this.#open;
  }

  // Gives the canvas back as it was; destroying again does nothing.
  destroy() {
    if (!this.#open) return;
    this.#open = false;
    this.#host.exports.VelmoorRaster_DestroyWindow();
    this.#host.parts.canvas.followCursorLock(false);
  }
}
