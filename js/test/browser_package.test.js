// The package in a page, through its browser entry point: the module
// fetched from beside the package's files, image data for the canvas, and
// tag index files read from Blobs and Files.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { browserMissing, launch, openPage, serve } from './support/browser.js';
import { packageDir, velmoor } from './support/package.js';

const missing = await browserMissing();
let browser;
let server;
let page;

before(async () => {
  if (missing) return;
  server = await serve({ '/velmoor/': packageDir, '/pages/': path.join(path.dirname(new URL(import.meta.url).pathname), 'pages') });
  browser = await launch();
  page = await openPage(browser, `${server.url}/pages/package.html`);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('in a page the raster draws what it draws in Node, and hands the canvas an ImageData', { skip: missing }, async () => {
  const commands = [1, 3, 4, 20, 10, 0xff8000, 0, 2, 30, 2, 17, 0, 0x00ff80, 0, 3, 0, 0, 63, 31, 0x8080ff, 3];
  const inPage = await page.evaluate(async (list) => {
    const raster = await window.velmoor.loadRaster();
    const s = raster.createSurface(64, 32);
    raster.renderCommands(s, new Int32Array(list), 0x101010, true);
    raster.particles(s, 200, 9, 0xffffff, 0xff00ff);
    const image = s.toImageData();
    const canvas = document.createElement('canvas');
    canvas.width = 64;
    canvas.height = 32;
    canvas.getContext('2d').putImageData(image, 0, 0);
    const back = canvas.getContext('2d').getImageData(0, 0, 64, 32).data;
    return { imageData: image instanceof ImageData, pixels: Array.from(s.pixels), sameOnCanvas: back.every((v, i) => v === image.data[i]) };
  }, commands);
  const raster = await velmoor.loadRaster();
  const s = raster.createSurface(64, 32);
  raster.renderCommands(s, new Int32Array(commands), 0x101010, true);
  raster.particles(s, 200, 9, 0xffffff, 0xff00ff);
  assert.equal(inPage.imageData, true);
  assert.equal(inPage.sameOnCanvas, true);
  assert.deepEqual(inPage.pixels, Array.from(s.pixels));
});

test('in a page tags.read takes Blobs and Files, and refuses paths', { skip: missing }, async () => {
  const outcome = await page.evaluate(async () => {
    const tags = await window.velmoor.loadTags();
    const file = tags.buildIndex(new BigUint64Array([3n, 1n, 7n]), ['x', 'y', 'z']);
    const fromFile = await tags.read(new File([file], 'masks.vmgi'));
    const fromBlob = await tags.read(new Blob([file]));
    const hits = tags.search([fromFile, fromBlob.buffer], 6n, 3);
    const refusal = async (source) => {
      try {
        await tags.read(source);
        return 'read';
      } catch (error) {
        return `${error.name} ${error.code ?? ''} ${error.message}`.trim();
      }
    };
    return {
      hits: [Array.from(hits.file), Array.from(hits.index), Array.from(hits.score)],
      path: await refusal('masks.vmgi'),
      broken: await refusal(new File([file.subarray(0, 40)], 'short.vmgi')),
    };
  });
  assert.deepEqual(outcome.hits, [[0, 1, 0], [2, 2, 0], [2, 2, 1]]);
  assert.match(outcome.path, /^TypeError .*only Node/);
  assert.match(outcome.broken, /^VelmoorError 5 tags\.read: short\.vmgi is not a tag index file/);
});

test('the module can be given to the loader: its URL, its bytes or compiled', { skip: missing }, async () => {
  const sums = await page.evaluate(async () => {
    const url = new URL('/velmoor/lib/velmoor.wasm', location.href);
    const bytes = await (await fetch(url)).arrayBuffer();
    const sources = [url, String(url), bytes, await WebAssembly.compile(bytes), await fetch(url)];
    const out = [];
    for (const wasm of sources) {
      const raster = await window.velmoor.loadRaster({ wasm });
      const s = raster.createSurface(8, 8);
      raster.swarm(s, 20, 4, 0xabcdef, 0x010203, true);
      out.push(s.pixels.reduce((a, p) => (a * 31 + p) >>> 0, 0));
    }
    let refused = '';
    try {
      await window.velmoor.loadRaster({ wasm: 42 });
    } catch (error) {
      refused = error.name;
    }
    return { sums: out, refused };
  });
  assert.equal(new Set(sums.sums).size, 1);
  assert.equal(sums.refused, 'TypeError');
});
