// A screenshot of the web example (examples/web) in headless Chromium, as
// scripts/demo takes it:
//   node page_screenshot.mjs OUT.png
// The page is served with the staged package (VELMOOR_JS_PACKAGE, or the
// wasm build's); a few keys and clicks give the frame loop something to show.
import path from 'node:path';
import { launch, openPage, serve } from '../test/support/browser.js';
import { packageDir, repository } from '../test/support/package.js';

const out = process.argv[2];
if (out === undefined) {
  console.error('usage: node page_screenshot.mjs OUT.png');
  process.exit(2);
}
const example = path.join(repository, 'examples/web');
const server = await serve({ '/velmoor/': packageDir, '/': example });
const browser = await launch({ gpu: true }); // WebGPU for the GPU panels
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1300, height: 760 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => /^frame [0-9]/.test(document.getElementById('status').textContent));
  const game = await page.$('#game');
  const box = await game.boundingBox();
  const frameShown = () => page.evaluate(() => Number(document.getElementById('status').textContent.split(' ')[1]));
  for (const [x, y] of [[0.25, 0.3], [0.6, 0.7], [0.8, 0.25], [0.4, 0.8]]) {
    await page.mouse.click(box.x + box.width * x, box.y + box.height * y);
    // One click a frame, as a user clicks.
    const shown = await frameShown();
    await page.waitForFunction((f) => Number(document.getElementById('status').textContent.split(' ')[1]) > f, {}, shown);
  }
  await page.keyboard.down('ArrowRight');
  await page.waitForFunction(() => Number(document.getElementById('status').textContent.split(' ')[1]) > 90);
  await page.keyboard.up('ArrowRight');
  await page.mouse.move(box.x + box.width * 0.7, box.y + box.height * 0.5);
  await page.waitForFunction(() => Number(document.getElementById('status').textContent.split(' ')[1]) > 110);
  if (errors.length > 0) throw new Error(`the page failed: ${errors.join('; ')}`);
  await page.screenshot({ path: path.resolve(out) });
  console.log(`web demo screenshot: ${out}`);
} finally {
  await browser.close();
  await server.close();
}
