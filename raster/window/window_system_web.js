// The canvas window system, JavaScript half (the C++ half is
// window_system_wasm.cpp and present_wasm.cpp; canvas_imports_wasm.h names
// what passes between them). The canvas is the client area, its size in
// canvas pixels the client size. The browser delivers input to listeners at
// any time; they only queue it, in the order it came, and the module takes
// the queue when the frame loop drains its messages, as a window's message
// queue is drained.
//
// The cursor: unlocked, its client position is the pointer's, in canvas
// pixels (negative or beyond the canvas while the left button holds the
// pointer captured). Locked, it is a position of our own that the pointer's
// relative motion moves and that the library recentres, so motion never
// ends at an edge: the Pointer Lock API hides the pointer and keeps it in
// place where the browser grants the lock; where it does not (a page not yet
// clicked, a headless browser) the pointer's motion moves it all the same.

import { virtualKeyOf } from './key_map_web.js';

const kind = {
  keyDown: 1,
  keyUp: 2,
  mouseMove: 3,
  leftDown: 4,
  leftUp: 5,
  focusGained: 6,
  focusLost: 7,
  closeRequest: 8,
  lockLost: 9,
};

// Keys whose default action would scroll the page under a focused canvas.
const keysKeptFromPage = new Set(['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'Space', 'PageUp', 'PageDown', 'Home', 'End']);

function drawingContext(canvas) {
  try {
    return canvas.getContext('2d', { alpha: false });
  } catch {
    return null;
  }
}

export function createCanvasWindowSystem(host) {
  let offered = null;
  let open = null;
  // Waiting events: { event, a, b }, or for the locked cursor's pointer
  // events { event, dx, dy }, a motion whose position is settled only when
  // the event is taken (after any recentre the events before it caused).
  let queue = [];

  function push(event, a = 0, b = 0) {
    queue.push({ event, a: a | 0, b: b | 0 });
  }

  // Canvas pixels per CSS pixel of the element (1 where it is not laid out).
  function scaleOf(canvas) {
    return {
      x: canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1,
      y: canvas.clientHeight > 0 ? canvas.height / canvas.clientHeight : 1,
    };
  }

  // The event's position in canvas pixels, from the canvas's top-left corner
  // inside its border.
  function clientPosition(w, event) {
    const box = w.canvas.getBoundingClientRect();
    const scale = scaleOf(w.canvas);
    return {
      x: Math.floor((event.clientX - box.left - w.canvas.clientLeft) * scale.x),
      y: Math.floor((event.clientY - box.top - w.canvas.clientTop) * scale.y),
    };
  }

  // A pointer event at the cursor: moved by the event's motion while
  // locked, at the pointer's position otherwise.
  function pushPointer(w, event, pointerEvent, moves) {
    if (w.relative) {
      const scale = scaleOf(w.canvas);
      const dx = moves ? (pointerEvent.movementX ?? 0) * scale.x : 0;
      const dy = moves ? (pointerEvent.movementY ?? 0) * scale.y : 0;
      queue.push({ event, dx, dy });
    } else {
      const p = clientPosition(w, pointerEvent);
      w.x = p.x;
      w.y = p.y;
      push(event, p.x, p.y);
    }
  }

  function requestLock(w) {
    try {
      const request = w.canvas.requestPointerLock();
      // Newer browsers answer with a promise; a refusal leaves the lock to
      // the pointer's own motion.
      if (request !== undefined && typeof request.catch === 'function') request.catch(() => {});
    } catch {
      // No Pointer Lock API: the same.
    }
  }

  function hasLock(w) {
    return typeof document !== 'undefined' && document.pointerLockElement === w.canvas;
  }

  function listen(w) {
    const { canvas } = w;
    const on = (target, type, handler, options) => {
      target.addEventListener(type, handler, options);
      w.listeners.push(() => target.removeEventListener(type, handler, options));
    };
    // Each physical key lets go of the virtual key it went down as, also
    // when NumLock changed the keypad's meaning meanwhile.
    const heldAs = new Map();
    on(canvas, 'keydown', (event) => {
      const key = virtualKeyOf(event);
      if (key < 0) return;
      heldAs.set(event.code, key);
      push(kind.keyDown, key);
      if (keysKeptFromPage.has(event.code)) event.preventDefault();
    });
    on(canvas, 'keyup', (event) => {
      const key = heldAs.get(event.code) ?? virtualKeyOf(event);
      heldAs.delete(event.code);
      if (key >= 0) push(kind.keyUp, key);
    });
    on(canvas, 'pointermove', (event) => {
      // A change of the left button while another is held comes as a move.
      const change = event.button === 0 ? ((event.buttons & 1) !== 0 ? kind.leftDown : kind.leftUp) : kind.mouseMove;
      pushPointer(w, change, event, true);
    });
    on(canvas, 'pointerdown', (event) => {
      if (event.button !== 0) return;
      // Captured, the pointer's moves and its release reach the canvas
      // wherever it goes, as a window that captures the mouse.
      try {
        canvas.setPointerCapture(event.pointerId);
      } catch {
        // A pointer that is gone already.
      }
      pushPointer(w, kind.leftDown, event, false);
      // A click is what a browser wants to see before it grants a lock.
      if (w.relative && !hasLock(w)) requestLock(w);
    });
    on(canvas, 'pointerup', (event) => {
      if (event.button === 0) pushPointer(w, kind.leftUp, event, false);
    });
    on(canvas, 'focus', () => push(kind.focusGained));
    on(canvas, 'blur', () => push(kind.focusLost));
    if (typeof document !== 'undefined') {
      on(document, 'pointerlockchange', () => {
        const locked = hasLock(w);
        // Ended by the browser, not by us: the user pressed Escape.
        if (w.lockGranted && !locked && w.relative) push(kind.lockLost);
        w.lockGranted = locked;
      });
    }
    if (typeof globalThis.addEventListener === 'function') on(globalThis, 'pagehide', () => push(kind.closeRequest));
  }

  // What the window changes on the canvas, to be given back.
  function remember(canvas) {
    return {
      tabIndex: canvas.getAttribute('tabindex'),
      label: canvas.getAttribute('aria-label'),
      cursor: canvas.style.cursor,
      touchAction: canvas.style.touchAction,
    };
  }

  function restoreAttribute(canvas, name, value) {
    if (value === null) canvas.removeAttribute(name);
    else canvas.setAttribute(name, value);
  }

  const imports = {
    velmoor_canvas_prepare() {
      return offered !== null && open === null && drawingContext(offered) !== null ? 1 : 0;
    },
    velmoor_canvas_create(width, height, title, titleBytes) {
      const canvas = offered;
      const context = drawingContext(canvas);
      if (context === null) return 0;
      const text = new TextDecoder().decode(host.u8.subarray(title >>> 0, (title >>> 0) + titleBytes));
      const w = { canvas, context, saved: remember(canvas), listeners: [], relative: false, lockGranted: false, x: 0, y: 0, closeQueued: false };
      canvas.width = width;
      canvas.height = height;
      // Focusable, so that it takes the keyboard; named for assistive technology.
      if (w.saved.tabIndex === null) canvas.setAttribute('tabindex', '0');
      canvas.setAttribute('aria-label', text);
      // Touch drags are the pointer's moves, not the page's scrolling.
      canvas.style.touchAction = 'none';
      queue = [];
      open = w;
      listen(w);
      return 1;
    },
    velmoor_canvas_show() {
      try {
        open.canvas.focus({ preventScroll: true });
      } catch {
        // Not focusable where it is: it takes the focus when clicked.
      }
    },
    velmoor_canvas_destroy() {
      const w = open;
      if (w === null) return;
      for (const stop of w.listeners) stop();
      if (hasLock(w)) document.exitPointerLock();
      restoreAttribute(w.canvas, 'tabindex', w.saved.tabIndex);
      restoreAttribute(w.canvas, 'aria-label', w.saved.label);
      w.canvas.style.cursor = w.saved.cursor;
      w.canvas.style.touchAction = w.saved.touchAction;
      open = null;
      queue = [];
    },
    velmoor_canvas_take_events(events, capacity) {
      const w = open;
      // A canvas taken off the page is a window closed by the user.
      if (w !== null && !w.canvas.isConnected && !w.closeQueued) {
        w.closeQueued = true;
        push(kind.closeRequest);
      }
      const words = host.i32;
      let at = (events >>> 0) / 4;
      let count = 0;
      while (count < capacity && queue.length > 0) {
        const e = queue.shift();
        ++count;
        if (e.dx === undefined) {
          words[at++] = e.event;
          words[at++] = e.a;
          words[at++] = e.b;
          continue;
        }
        w.x += e.dx;
        w.y += e.dy;
        words[at++] = e.event;
        words[at++] = Math.floor(w.x);
        words[at++] = Math.floor(w.y);
        // Handling this one may recentre the cursor: the next is settled after.
        break;
      }
      return count;
    },
    velmoor_canvas_client_width() {
      return open !== null ? open.canvas.width : -1;
    },
    velmoor_canvas_client_height() {
      return open !== null ? open.canvas.height : -1;
    },
    velmoor_canvas_move_cursor(x, y) {
      // The page cannot move the pointer: the cursor moves, and the move
      // comes back next, as the system's does after a warp.
      open.x = x;
      open.y = y;
      queue.unshift({ event: kind.mouseMove, a: x | 0, b: y | 0 });
    },
    velmoor_canvas_show_cursor(hidden) {
      open.canvas.style.cursor = hidden !== 0 ? 'none' : open.saved.cursor;
    },
    velmoor_canvas_fill_rect(x, y, width, height, color) {
      const c = open.context;
      c.save();
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.globalAlpha = 1;
      c.globalCompositeOperation = 'source-over';
      c.fillStyle = `#${(color >>> 0).toString(16).padStart(6, '0')}`;
      c.fillRect(x, y, width, height);
      c.restore();
    },
    velmoor_canvas_put_image(rgba, x, y, width, height) {
      const data = new Uint8ClampedArray(host.buffer, rgba >>> 0, width * height * 4);
      open.context.putImageData(new ImageData(data, width, height), x, y);
    },
  };

  return {
    imports,
    isOpen: () => open !== null,
    // The canvas that the next CreateWindow makes the window.
    offer(canvas) {
      offered = canvas;
    },
    withdraw() {
      offered = null;
    },
    // Keeps the browser's pointer lock with the library's cursor lock.
    followCursorLock(locked) {
      const w = open;
      if (w === null || locked === w.relative) return;
      w.relative = locked;
      if (locked) requestLock(w);
      else if (hasLock(w)) document.exitPointerLock();
    },
  };
}
