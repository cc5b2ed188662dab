// The example page: the gallery's scenes animated into small canvases, and
// a frame loop in a canvas window: a low-resolution surface drawn each
// frame, letterboxed into the canvas, with keys, clicks and the cursor lock;
// beside it the GPU's panels (gpu_panels.js) where the browser has WebGPU.
import { loadRaster } from 'velmoor';
import { createGpuRow } from './gpu_panels.js';
import { panels } from './scenes.js';

const raster = await loadRaster();
const gpuRow = await createGpuRow(raster, document.getElementById('gpu'), document.getElementById('gpu-heading'));

const gallery = panels.map((panel) => {
  const figure = document.createElement('figure');
  const canvas = document.createElement('canvas');
  canvas.width = 240;
  canvas.height = 135;
  const caption = document.createElement('figcaption');
  caption.textContent = panel.title;
  figure.append(canvas, caption);
  document.getElementById('gallery').append(figure);
  return { panel, context: canvas.getContext('2d'), surface: raster.createSurface(240, 135) };
});

// The game: a 320 x 180 surface shown at twice its size.
const win = raster.createWindow(document.getElementById('game'), 640, 360, 'Velmoor demo');
const surface = raster.createSurface(320, 180);
const status = document.getElementById('status');
const player = { x: 150, y: 80 };
const discs = [];
let frame = 0;

const keys = { left: [0x25, 0x41], right: [0x27, 0x44], up: [0x26, 0x57], down: [0x28, 0x53] };
const held = (codes) => codes.some((k) => win.isKeyDown(k));

while (!win.shouldClose) {
  const time = await win.beginFrame();
  ++frame;
  for (const g of gallery) {
    g.panel.draw(raster, g.surface, frame);
    g.context.putImageData(g.surface.toImageData(), 0, 0);
  }
  await gpuRow?.draw(frame);

  if (win.isKeyPressed(0x4c)) win.setCursorLocked(true);
  if (win.isKeyPressed(0x43)) discs.length = 0;
  // Locked, the mouse's motion steers too (in canvas pixels, the surface is half as large).
  const steer = document.pointerLockElement === win.canvas ? 0.5 : 0;
  player.x += (held(keys.right) - held(keys.left)) * 2 + win.mouseDeltaX * steer;
  player.y += (held(keys.down) - held(keys.up)) * 2 + win.mouseDeltaY * steer;
  player.x = Math.max(0, Math.min(312, player.x));
  player.y = Math.max(0, Math.min(172, player.y));
  if (win.mouseClicked) discs.push({ x: win.mouseX, y: win.mouseY, color: (frame * 2654435761) & 0xffffff });
  if (discs.length > 200) discs.shift();

  raster.starfield(surface, 300, frame, 0x8090b0, 0x080a10, true);
  raster.renderCommands(surface, [
    ...discs.map((d) => ({ kind: 2, x1: d.x - 6, y1: d.y - 6, x2: 13, color: d.color })),
    { kind: 1, x1: Math.round(player.x), y1: Math.round(player.y), x2: 8, y2: 8, color: 0xffd040 },
    { kind: 3, x1: Math.round(player.x) + 4, y1: Math.round(player.y) + 4, x2: win.mouseX, y2: win.mouseY, color: 0x40d0ff, width: 1 },
  ]);
  win.present(surface, 0x202430);
  if (frame % 10 === 0) {
    status.textContent = `frame ${frame}  ${(time / 1000).toFixed(1)} s  cursor (${win.mouseX}, ${win.mouseY})  discs ${discs.length}`;
  }
}
win.destroy();
