// The package as a new user meets it: the tarball `npm pack` makes (or the
// one VELMOOR_JS_TARBALL names, as scripts/package passes it), installed
// offline into a throwaway folder, used from Node and from a page.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { browserMissing, launch, openPage, serve } from './support/browser.js';
import { packageDir, repository } from './support/package.js';

const npm = process.env.npm_execpath !== undefined && process.env.npm_execpath.endsWith('.js') ? [process.execPath, process.env.npm_execpath] : ['npm'];
const run = (args, cwd) => execFileSync(npm[0], [...npm.slice(1), ...args], { cwd, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });

const noBrowser = await browserMissing();
const folder = mkdtempSync(path.join(tmpdir(), 'velmoor-consumer-'));
const consumer = path.join(folder, 'app');
let tarball = process.env.VELMOOR_JS_TARBALL;

before(() => {
  if (tarball === undefined) {
    const name = run(['pack', packageDir, '--pack-destination', folder, '--silent'], folder).trim().split('\n').pop();
    tarball = path.join(folder, name);
  }
  mkdirSync(consumer);
  writeFileSync(path.join(consumer, 'package.json'), JSON.stringify({ name: 'app', private: true, type: 'module' }));
  run(['install', '--offline', '--no-audit', '--no-fund', '--ignore-scripts', tarball], consumer);
});
after(() => rmSync(folder, { recursive: true, force: true }));

test('the tarball holds the package and nothing of its development', () => {
  const version = JSON.parse(readFileSync(path.join(repository, 'js/package.json'), 'utf8')).version;
  assert.equal(path.basename(tarball), `velmoor-${version}.tgz`);
  const files = execFileSync('tar', ['-tzf', tarball], { encoding: 'utf8' }).trim().split('\n').sort();
  for (const file of ['package.json', 'README.md', 'LICENSE', 'index.js', 'node.js', 'index.d.ts', 'lib/velmoor.wasm', 'lib/window_system_web.js', 'lib/tag_sources_web.js']) {
    assert.ok(files.includes(`package/${file}`), `${file} is in the tarball`);
  }
  assert.deepEqual(files.filter((f) => /test|node_modules|\.cpp$|CMake/.test(f)), []);
  const manifest = JSON.parse(readFileSync(path.join(consumer, 'node_modules/velmoor/package.json'), 'utf8'));
  assert.equal(manifest.version, version);
  assert.equal(manifest.dependencies, undefined, 'no runtime dependencies');
});

test('from Node, the installed package renders the example\'s PNG and searches tags', () => {
  for (const file of ['render_png.mjs', 'scenes.js']) copyFileSync(path.join(repository, 'examples/web', file), path.join(consumer, file));
  const out = path.join(consumer, 'gallery.png');
  execFileSync(process.execPath, ['render_png.mjs', out], { cwd: consumer });
  assert.deepEqual([...readFileSync(out).subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  writeFileSync(
    path.join(consumer, 'search.mjs'),
    `import { loadTags } from 'velmoor';
const tags = await loadTags();
const file = tags.buildIndex(new BigUint64Array([1n, 3n, 3n]));
console.log(JSON.stringify(Array.from(tags.search([file], 3n, 2).index)));`,
  );
  assert.equal(execFileSync(process.execPath, ['search.mjs'], { cwd: consumer, encoding: 'utf8' }).trim(), '[1,2]');
});

test('from a page, the installed package draws into a canvas window', { skip: noBrowser }, async () => {
  writeFileSync(
    path.join(consumer, 'page.html'),
    `<!doctype html><meta charset="utf-8">
<script type="importmap">{ "imports": { "velmoor": "./node_modules/velmoor/index.js" } }</script>
<canvas id="c"></canvas>
<script type="module">
  import { loadRaster } from 'velmoor';
  try {
    const raster = await loadRaster();
    const win = raster.createWindow(document.getElementById('c'), 64, 32);
    const s = raster.createSurface(32, 16);
    raster.renderCommands(s, [{ kind: 1, x1: 0, y1: 0, x2: 16, y2: 16, color: 0xff0000 }], 0x0000ff, true);
    await win.beginFrame();
    win.present(s, 0);
    window.shown = Array.from(document.getElementById('c').getContext('2d').getImageData(0, 0, 64, 1).data.filter((_, i) => i % 4 === 0));
    window.ready = true;
  } catch (error) {
    window.failed = String(error);
  }
</script>`,
  );
  const server = await serve({ '/': consumer });
  const browser = await launch();
  try {
    const page = await openPage(browser, `${server.url}/page.html`);
    // The 32 x 16 image doubled: 32 red columns, then 32 of blue (red 0).
    const reds = await page.evaluate(() => window.shown);
    assert.deepEqual(reds, [...Array(32).fill(255), ...Array(32).fill(0)]);
  } finally {
    await browser.close();
    await server.close();
  }
});
