// Draws one frame of every gallery panel with the velmoor package and saves
// them as a PNG contact sheet:
//   node render_png.mjs OUT.png [FRAME]
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { loadRaster } from 'velmoor';
import { panels } from './scenes.js';

const [out, frameText = '60'] = process.argv.slice(2);
if (out === undefined) {
  console.error('usage: node render_png.mjs OUT.png [FRAME]');
  process.exit(2);
}
const frame = Number(frameText);

const panelWidth = 240;
const panelHeight = 135;
const gap = 8;
const columns = 3;
const rows = Math.ceil(panels.length / columns);

const raster = await loadRaster();
const sheet = raster.createSurface(columns * (panelWidth + gap) + gap, rows * (panelHeight + gap) + gap);
raster.clear(sheet, 0x202428);
const panel = raster.createSurface(panelWidth, panelHeight);
panels.forEach(({ draw }, i) => {
  draw(raster, panel, frame);
  // Each panel copied into its place on the sheet, row by row.
  const left = gap + (i % columns) * (panelWidth + gap);
  const top = gap + Math.floor(i / columns) * (panelHeight + gap);
  const from = panel.pixels;
  const to = sheet.pixels;
  for (let y = 0; y < panelHeight; ++y) to.set(from.subarray(y * panelWidth, (y + 1) * panelWidth), (top + y) * sheet.width + left);
});

writeFileSync(out, png(sheet.toImageData()));
console.log(`wrote ${out} (${sheet.width} x ${sheet.height})`);

// An RGBA image as a PNG: 8-bit truecolour with alpha, every row unfiltered.
function png({ width, height, data }) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc32 = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, body) => {
    const out = Buffer.alloc(12 + body.length);
    out.writeUInt32BE(body.length, 0);
    out.write(type, 4, 'latin1');
    body.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc(height * (1 + width * 4));
  for (let y = 0; y < height; ++y) raw.set(data.subarray(y * width * 4, (y + 1) * width * 4), y * (1 + width * 4) + 1);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
