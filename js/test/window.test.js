// The window on a canvas in headless Chromium: keys and the mouse driven
// through the browser, the letterbox and its pixels read back from the
// canvas, the cursor lock, and the rule that events arriving between two
// frames count once, in the next frame.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { browserMissing, launch, openPage, serve } from './support/browser.js';
import { packageDir } from './support/package.js';

const missing = await browserMissing();
let browser;
let server;
let page;

before(async () => {
  if (missing) return;
  server = await serve({ '/velmoor/': packageDir, '/pages/': path.join(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname), 'pages') });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// A fresh page with a window of width x height on its canvas.
async function openWindow(width, height, title) {
  page?.close();
  page = await openPage(browser, `${server.url}/pages/window.html`);
  await page.evaluate(
    (w, h, t) => {
      window.win = window.raster.createWindow(document.getElementById('canvas'), w, h, t);
    },
    width,
    height,
    title,
  );
  return page;
}

const frame = () => page.evaluate(() => window.win.beginFrame());
const input = () =>
  page.evaluate(() => {
    const w = window.win;
    return { down: w.mouseDown, clicked: w.mouseClicked, dx: w.mouseDeltaX, dy: w.mouseDeltaY, x: w.mouseX, y: w.mouseY };
  });
const keys = (...codes) => page.evaluate((list) => list.map((k) => [window.win.isKeyDown(k), window.win.isKeyPressed(k)]), codes);

test('createWindow makes the canvas the client area; a second window, a size out of range or a wrong canvas is refused', { skip: missing }, async () => {
  await openWindow(320, 200, 'Test title');
  const state = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, label: c.getAttribute('aria-label'), tabindex: c.getAttribute('tabindex'), focused: document.activeElement === c };
  });
  assert.deepEqual(state, { width: 320, height: 200, label: 'Test title', tabindex: '0', focused: true });
  assert.deepEqual(await input(), { down: false, clicked: false, dx: 0, dy: 0, x: 160, y: 100 });
  const refusals = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const outcome = (f) => {
      try {
        f();
        return 'made';
      } catch (error) {
        return `${error.name} ${error.code ?? ''}`.trim();
      }
    };
    const second = outcome(() => window.raster.createWindow(document.createElement('canvas'), 10, 10));
    window.win.destroy();
    const restored = c.getAttribute('tabindex') === null && c.getAttribute('aria-label') === null;
    const webgl = document.createElement('canvas');
    webgl.getContext('webgl');
    return {
      second,
      restored,
      zero: outcome(() => window.raster.createWindow(c, 0, 10)),
      tooWide: outcome(() => window.raster.createWindow(c, 16385, 10)),
      notCanvas: outcome(() => window.raster.createWindow({}, 10, 10)),
      webgl: webgl.getContext('webgl') === null ? 'no webgl here' : outcome(() => window.raster.createWindow(webgl, 10, 10)),
      again: outcome(() => (window.win = window.raster.createWindow(c, 10, 10))),
      defaultTitle: c.getAttribute('aria-label'),
    };
  });
  assert.deepEqual(refusals, {
    second: 'VelmoorError 1',
    restored: true,
    zero: 'VelmoorError 1',
    tooWide: 'VelmoorError 1',
    notCanvas: 'TypeError',
    webgl: refusals.webgl === 'no webgl here' ? 'no webgl here' : 'VelmoorError 1',
    again: 'made',
    defaultTitle: 'Velmoor App',
  });
});

test('keys read as Windows virtual-key codes; a held key repeats without a new press', { skip: missing }, async () => {
  await openWindow(64, 64);
  const table = [
    ['KeyA', 0x41],
    ['KeyZ', 0x5a],
    ['Digit7', 0x37],
    ['ArrowLeft', 0x25],
    ['ArrowDown', 0x28],
    ['ShiftLeft', 0x10],
    ['ControlRight', 0x11],
    ['AltLeft', 0x12],
    ['Space', 0x20],
    ['Enter', 0x0d],
    ['Tab', 0x09],
    ['F2', 0x71],
    // The browser's keypad 1 without NumLock is End, as on Windows.
    ['Numpad1', 0x23],
    ['NumpadAdd', 0x6b],
    ['Semicolon', 0xba],
    ['BracketLeft', 0xdb],
  ];
  for (const [code, vk] of table) {
    await page.keyboard.down(code);
    await frame();
    assert.deepEqual(await keys(vk), [[true, true]], `${code} down`);
    await page.keyboard.down(code); // auto-repeat
    await frame();
    assert.deepEqual(await keys(vk), [[true, false]], `${code} held`);
    await page.keyboard.up(code);
    await frame();
    assert.deepEqual(await keys(vk), [[false, false]], `${code} up`);
  }
  assert.deepEqual(await page.evaluate(() => [window.win.isKeyDown(256), window.win.isKeyPressed(-1)]), [false, false]);
});

test('events between two frames count once, in the next frame', { skip: missing }, async () => {
  await openWindow(200, 100);
  await frame();
  // A press and a release, a click and a move, all between two frames.
  await page.keyboard.down('KeyB');
  await page.keyboard.up('KeyB');
  await page.mouse.move(50, 40);
  await page.mouse.down();
  await page.mouse.up();
  await page.mouse.move(60, 45);
  await frame();
  assert.deepEqual(await keys(0x42), [[false, true]]);
  const first = await input();
  assert.equal(first.clicked, true);
  assert.equal(first.down, false);
  assert.deepEqual([first.x, first.y], [60, 45]);
  await frame();
  assert.deepEqual(await keys(0x42), [[false, false]]);
  assert.deepEqual(await input(), { down: false, clicked: false, dx: 0, dy: 0, x: 60, y: 45 });
  // pumpMessages shows at once what it takes, and the next frame starts afresh.
  await page.keyboard.down('KeyC');
  await page.evaluate(() => window.win.pumpMessages());
  assert.deepEqual(await keys(0x43), [[true, true]]);
  await frame();
  assert.deepEqual(await keys(0x43), [[true, false]]);
  await page.keyboard.up('KeyC');
});

test('events taken by present during a frame count in the next frame, once', { skip: missing }, async () => {
  await openWindow(200, 100);
  await page.evaluate(() => {
    window.surface = window.raster.createSurface(200, 100);
  });
  await frame();
  // The click arrives while the frame is being drawn: present takes it.
  await page.mouse.move(20, 20);
  await page.mouse.down();
  await page.mouse.up();
  await page.evaluate(() => window.win.present(window.surface));
  await frame();
  assert.equal((await input()).clicked, true);
  await frame();
  assert.equal((await input()).clicked, false);
});

test('the left button: a click within one frame, the button held outside the canvas, positions mapped into the image', { skip: missing }, async () => {
  await openWindow(1000, 500);
  // A 320 x 240 image in the 1000 x 500 client area: 666 x 500 at (167, 0).
  await page.evaluate(() => {
    window.surface = window.raster.createSurface(320, 240);
    window.win.present(window.surface, 0x203040);
  });
  const at = async (x, y) => {
    await page.mouse.move(x, y);
    await frame();
    const i = await input();
    return [i.x, i.y];
  };
  assert.deepEqual(await at(167, 0), [0, 0]);
  assert.deepEqual(await at(832, 499), [319, 239]);
  assert.deepEqual(await at(100, 250), [0, 120]);
  assert.deepEqual(await at(990, 10), [319, 4]);

  await page.mouse.move(500, 250);
  await frame();
  await page.mouse.down();
  await page.mouse.up();
  await frame();
  assert.deepEqual(await input(), { down: false, clicked: true, dx: 0, dy: 0, x: 160, y: 120 });
  await frame();
  assert.equal((await input()).clicked, false);

  // Held, the button keeps the pointer captured: moves outside the canvas
  // arrive with negative positions, and the release arrives too.
  await page.mouse.down();
  await page.mouse.move(1100, 600);
  await frame();
  const outside = await input();
  assert.deepEqual([outside.down, outside.dx, outside.dy, outside.x, outside.y], [true, 600, 350, 319, 239]);
  await page.mouse.up();
  await frame();
  assert.equal((await input()).down, false);
  // The right button is not tracked.
  await page.mouse.down({ button: 'right' });
  await frame();
  assert.equal((await input()).clicked, false);
  await page.mouse.up({ button: 'right' });
});

// Every pixel of the canvas after presenting a sourceWidth x sourceHeight
// image in a clientWidth x clientHeight canvas, against the rule the native
// window systems show (docs/architecture.md, "Scaling rule"): the image in
// the letterbox rectangle, the bars in the background colour.
async function presentMismatches(pairs) {
  return page.evaluate((list) => {
    const nearest = (d, s, dest, rows) => {
      if (dest === s) return d;
      if (dest > s) return Math.floor(((2 * d + 1) * s - 1) / (2 * dest));
      if (!rows) return dest === 1 ? Math.max(s - 2, 0) : Math.floor((2 * s * (d + 1) - dest) / (2 * dest));
      return d === 0 ? 0 : Math.floor((2 * s * d - dest) / (2 * dest)) + 1;
    };
    const fit = (w, h, cw, ch) => {
      const scale = Math.min(ch / h, cw / w);
      const dw = Math.min(Math.max(1, Math.floor(w * scale)), cw);
      const dh = Math.min(Math.max(1, Math.floor(h * scale)), ch);
      return { x: Math.trunc((cw - dw) / 2), y: Math.trunc((ch - dh) / 2), w: dw, h: dh };
    };
    const canvas = document.getElementById('canvas');
    const background = 0x123456;
    const problems = [];
    for (const [sw, sh, cw, ch] of list) {
      canvas.width = cw;
      canvas.height = ch;
      const surface = window.raster.createSurface(sw, sh);
      const p = surface.pixels;
      for (let i = 0; i < p.length; ++i) p[i] = ((i * 2654435761) >>> 8) & 0xffffff;
      window.win.present(surface, background);
      const shown = canvas.getContext('2d').getImageData(0, 0, cw, ch).data;
      const d = fit(sw, sh, cw, ch);
      let bad = null;
      for (let y = 0; y < ch && bad === null; ++y) {
        for (let x = 0; x < cw; ++x) {
          const inside = x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h;
          const want = inside ? p[nearest(y - d.y, sh, d.h, true) * sw + nearest(x - d.x, sw, d.w, false)] : background;
          const o = (y * cw + x) * 4;
          const got = (shown[o] << 16) | (shown[o + 1] << 8) | shown[o + 2];
          if (got !== want || shown[o + 3] !== 255) {
            bad = `${sw}x${sh} in ${cw}x${ch}: pixel (${x}, ${y}) is 0x${got.toString(16)}, not 0x${want.toString(16)}`;
            break;
          }
        }
      }
      if (bad !== null) problems.push(bad);
      surface.dispose();
    }
    return problems;
  }, pairs);
}

test('present letterboxes the image with the native backends\' source pixels for every size pair', { skip: missing }, async () => {
  await openWindow(64, 64);
  const pairs = [
    // The documented layouts.
    [320, 240, 1000, 500],
    [640, 480, 320, 200],
    [320, 240, 801, 600],
    [320, 240, 320, 240],
    [7, 5, 1, 1],
    [1, 1, 9, 4],
  ];
  // Every pair of extents up to 12 on one axis, the other axis fixed.
  for (let s = 1; s <= 12; ++s) {
    for (let d = 1; d <= 12; ++d) {
      pairs.push([s, 6, d, 6], [6, s, 6, d]);
    }
  }
  // Enlargements by whole factors and shrinking by a lot.
  pairs.push([160, 90, 320, 180], [160, 90, 480, 270], [101, 77, 1280, 720], [1920, 1080, 97, 61], [3, 1000, 40, 40]);
  assert.deepEqual(await presentMismatches(pairs), []);
});

test('paced presentation copies at most once in 1/240 s; unpaced copies every time', { skip: missing }, async () => {
  await openWindow(32, 32);
  const outcome = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const a = window.raster.createSurface(32, 32);
    const b = window.raster.createSurface(32, 32);
    const shown = () => canvas.getContext('2d').getImageData(5, 5, 1, 1).data.slice(0, 3).join(',');
    const run = (paced) => {
      window.raster.clear(a, 0x0000aa);
      window.raster.clear(b, 0x00bb00);
      window.win.setPresentationMode(paced);
      const start = performance.now();
      window.win.present(a);
      window.win.present(b, 0, true);
      return { shown: shown(), elapsed: performance.now() - start, cleared: b.pixels[0] };
    };
    return { paced: run(true), unpaced: run(false) };
  });
  if (outcome.paced.elapsed < 4) assert.equal(outcome.paced.shown, '0,0,170', 'the second copy was held back');
  assert.equal(outcome.paced.cleared, 0, 'a held-back present still clears the surface');
  assert.equal(outcome.unpaced.shown, '0,187,0');
});

// Moves the pointer by (dx, dy) with synthetic pointer events, ending at
// client (x, y): what a locked cursor reads is the motion, what an unlocked
// one reads is the position.
const nudge = (dx, dy, x = 0, y = 0) =>
  page.evaluate(
    (mx, my, cx, cy) => {
      const canvas = document.getElementById('canvas');
      canvas.dispatchEvent(new PointerEvent('pointermove', { bubbles: true, pointerId: 1, pointerType: 'mouse', isPrimary: true, button: -1, movementX: mx, movementY: my, clientX: cx, clientY: cy }));
    },
    dx,
    dy,
    x,
    y,
  );

test('the cursor lock: relative motion, recentring at the margin, released by Escape and by losing the focus', { skip: missing }, async (t) => {
  await openWindow(400, 300);
  await page.evaluate(() => {
    window.surface = window.raster.createSurface(400, 300);
    window.win.present(window.surface);
    window.win.setCursorLocked(true);
  });
  // Locking recentres at once.
  assert.deepEqual(await input(), { down: false, clicked: false, dx: 0, dy: 0, x: 200, y: 150 });
  // A click is what a browser wants before it grants the lock.
  await page.mouse.click(200, 150);
  await frame();
  const granted = await page.evaluate(() => document.pointerLockElement === document.getElementById('canvas'));
  t.diagnostic(
    granted
      ? 'headless Chromium granted the pointer lock'
      : 'headless Chromium did not grant the pointer lock: the relative motion is the pointer\'s own, through the same code path, from synthetic pointer events',
  );

  await frame();
  await nudge(10, -5, 999, 999);
  await frame();
  assert.deepEqual(await input(), { down: false, clicked: false, dx: 10, dy: -5, x: 210, y: 145 }, 'the motion, not the position');
  // Into the margin (48 pixels from the right edge): recentred, and the
  // recentre's own move adds nothing.
  await nudge(150, 0);
  await frame();
  assert.deepEqual(await input(), { down: false, clicked: false, dx: 150, dy: 0, x: 200, y: 150 });
  await nudge(-7, 3);
  await frame();
  assert.deepEqual(await input(), { down: false, clicked: false, dx: -7, dy: 3, x: 193, y: 153 });
  // The browser's own pointer: its motion, wherever it is.
  await page.mouse.move(200, 150);
  await frame();
  const still = await input();
  assert.deepEqual([still.dx, still.dy, still.x, still.y], [0, 0, 193, 153], 'the pointer is where the click left it');
  await page.mouse.move(212, 141);
  await frame();
  // Client column 205 of the unscaled 400-pixel image is column 204: the
  // quotient comes before the product (205 / 400 * 400 = 204.99999999999997).
  assert.deepEqual(await input(), { down: false, clicked: false, dx: 12, dy: -9, x: 204, y: 144 });

  // Escape releases the lock and the hiding: positions are the pointer's again.
  await page.evaluate(() => window.win.setCursorHidden(true));
  assert.equal(await page.evaluate(() => document.getElementById('canvas').style.cursor), 'none');
  await page.keyboard.press('Escape');
  await frame();
  assert.deepEqual(await keys(0x1b), [[false, true]]);
  assert.equal(await page.evaluate(() => document.getElementById('canvas').style.cursor), '');
  assert.equal(await page.evaluate(() => document.pointerLockElement), null);
  await nudge(5, 5, 30, 40);
  await frame();
  const unlocked = await input();
  assert.deepEqual([unlocked.x, unlocked.y], [30, 40]);

  // Losing the focus releases lock and hiding too; they stay released when it returns.
  await page.evaluate(() => {
    window.win.setCursorLocked(true);
    window.win.setCursorHidden(true);
    document.getElementById('canvas').blur();
  });
  await frame();
  await page.evaluate(() => document.getElementById('canvas').focus());
  await frame();
  assert.equal(await page.evaluate(() => document.getElementById('canvas').style.cursor), '');
  await nudge(5, 5, 70, 80);
  await frame();
  const afterFocus = await input();
  assert.deepEqual([afterFocus.x, afterFocus.y], [70, 80]);
});

test('locked in an image of 97 pixels or less, every move recentres and the motion still adds up', { skip: missing }, async () => {
  await openWindow(90, 60);
  await page.evaluate(() => {
    window.surface = window.raster.createSurface(90, 60);
    window.win.present(window.surface);
    window.win.setCursorLocked(true);
    window.win.setCursorLocked(true);
  });
  await frame();
  for (let i = 0; i < 3; ++i) await nudge(3, -2);
  await frame();
  assert.deepEqual(await input(), { down: false, clicked: false, dx: 9, dy: -6, x: 45, y: 30 });
});

test('a canvas taken off the page asks the window to close until it is destroyed', { skip: missing }, async () => {
  await openWindow(50, 50);
  await frame();
  assert.equal(await page.evaluate(() => window.win.shouldClose), false);
  await page.evaluate(() => document.getElementById('canvas').remove());
  await frame();
  assert.deepEqual(await page.evaluate(() => [window.win.shouldClose, window.win.shouldClose]), [true, true]);
  const after = await page.evaluate(() => {
    window.win.destroy();
    window.win.destroy();
    let use = 'none';
    try {
      window.win.present(window.raster.createSurface(1, 1));
    } catch (error) {
      use = error.name;
    }
    return { use, destroyed: window.win.destroyed };
  });
  assert.deepEqual(after, { use: 'TypeError', destroyed: true });
});
