// The JavaScript package's speed, side by side with what it replaces:
//
//   1. WebAssembly (the package in Node) against the native VelmoorRaster,
//      one thread, 1920 x 1080: 100,000 rects 8 x 8, 10,000 discs of
//      diameter 31, 10,000 lines of length 300 and thickness 1 and 5, each
//      pixel scene at count 10,000. Goal: native time / wasm time >= 0.5.
//   2. In headless Chromium, against Canvas 2D: the rects and the discs in
//      their own colours (canvas_bench.html). Goal: 5 times faster.
//   3. tags.search over 10,000,000 records against the native processor
//      engine on one thread. Goal: native time / wasm time >= 0.5.
//
// Native and wasm rounds alternate within the run, workload by workload.
// Pin it to cores and run it on a quiet machine:
//   taskset -c 2,3 node bench/web/wasm_bench.mjs [--passes N] [--rounds N] [--skip-browser] [--skip-tags]
// (two cores: the engine compiles the module in the background on the second).
import { spawn, spawnSync } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPage, serve } from '../../js/test/support/browser.js';
import { nativeBuild, packageDir, velmoor } from '../../js/test/support/package.js';
import { generator } from '../../js/test/support/random.js';

const args = process.argv.slice(2);
const rounds = Number(args[args.indexOf('--rounds') + 1] ?? 5) || 5;
const passes = Number(args[args.indexOf('--passes') + 1] ?? 10) || 10;
const here = path.dirname(fileURLToPath(import.meta.url));
const timing = path.join(nativeBuild, 'bin/wasm_native_timing');
const W = 1920;
const H = 1080;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// The workloads of bench/raster_bench.cpp, in colours of their own.
const rng = generator(42);
const color = () => rng.next() & 0xffffff;
function commands(count, make) {
  const list = new Int32Array(count * 7);
  for (let i = 0; i < count; ++i) list.set(make(), i * 7);
  return list;
}
const workloads = [
  { name: '100,000 rects 8 x 8', call: 'renderCommands', commands: commands(100000, () => [1, rng.between(0, W - 8), rng.between(0, H - 8), 8, 8, color(), 0]) },
  { name: '10,000 discs, diameter 31', call: 'renderCommands', commands: commands(10000, () => [2, rng.between(0, W - 32), rng.between(0, H - 32), 31, 0, color(), 0]) },
  ...[1, 5].map((thickness) => ({
    name: `10,000 lines of length 300, thickness ${thickness}`,
    call: 'renderCommands',
    commands: commands(10000, () => {
      const angle = (rng.between(0, 359999) * 1e-3 * Math.PI) / 180;
      const x = rng.between(310, 1610);
      const y = rng.between(310, 770);
      return [3, x, y, x + Math.trunc(300 * Math.cos(angle)), y + Math.trunc(300 * Math.sin(angle)), color(), thickness];
    }),
  })),
  { name: 'Starfield, 10,000 stars, with clear', call: 'starfield', args: [10000, 1, 0xffffff, 0, 0x101010, 1] },
  { name: 'RectField, 10,000 rectangles, with clear', call: 'rectField', args: [10000, 1, 0xff8000, 0x0080ff, 0x101010, 1] },
  { name: 'Swarm, 10,000 squares, with clear', call: 'swarm', args: [10000, 1, 0x40ff40, 0, 0x101010, 1] },
  { name: 'Particles, 10,000 particles, with clear', call: 'particles', args: [10000, 1, 0xffd040, 0x40d0ff, 0x101010, 1] },
];
const callCodes = { renderCommands: 1, starfield: 2, rectField: 3, swarm: 4, particles: 5 };

// The native timing program, kept running: each request is timed there as
// soon as it arrives, so native and wasm rounds alternate workload by workload.
function startNative() {
  const child = spawn(timing, ['raster', String(rounds)], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  let previous = null;
  return {
    async time(w) {
      const header = new Int32Array(12);
      if (w === previous) {
        child.stdin.write(Buffer.from(header.buffer));
      } else {
        header.set([callCodes[w.call], W, H, 0, ...(w.args ?? [0, 0, 0, 0, 0, 0])]);
        header[11] = w.commands?.length ?? 0;
        child.stdin.write(Buffer.concat([Buffer.from(header.buffer), w.commands ? Buffer.from(w.commands.buffer) : Buffer.alloc(0)]));
        previous = w;
      }
      const { value, done } = await lines.next();
      if (done) throw new Error('wasm_native_timing stopped');
      return value.split(' ').map(Number);
    },
    stop: () => child.stdin.end(),
  };
}

function wasmTimes(raster, surface, w) {
  const times = [];
  for (let i = 0; i < rounds; ++i) {
    const start = performance.now();
    if (w.call === 'renderCommands') raster.renderCommands(surface, w.commands);
    else if (w.call === 'particles') raster.particles(surface, w.args[0], w.args[1] + i, w.args[2], w.args[3], w.args[4], w.args[5]);
    else if (w.call === 'rectField') raster.rectField(surface, w.args[0], w.args[1] + i, w.args[2], w.args[3], w.args[4], w.args[5]);
    else raster[w.call](surface, w.args[0], w.args[1] + i, w.args[2], w.args[4], w.args[5]);
    times.push((performance.now() - start) / 1000);
  }
  return times;
}

const ms = (seconds) => (seconds * 1000).toFixed(seconds < 0.001 ? 3 : 2);
console.log(`Machine: ${os.cpus().length} cores (${os.cpus()[0]?.model}), this process may use ${os.availableParallelism?.() ?? '?'}; load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}; Node ${process.version}`);

// 1. WebAssembly against native, alternating round by round, in Node and
// (unless --skip-browser) in headless Chromium, whose engine is newer.
const raster = await velmoor.loadRaster();
const surface = raster.createSurface(W, H);
const nativeSide = startNative();
const server = await serve({ '/velmoor/': packageDir, '/bench/': here });
const browser = args.includes('--skip-browser') ? null : await launch();
const page = browser === null ? null : await openPage(browser, `${server.url}/bench/canvas_bench.html`);
console.log('\n| Workload, 1920 x 1080, one thread | native | wasm, Node | native / wasm | wasm, Chromium | native / wasm |\n| --- | ---: | ---: | ---: | ---: | ---: |');
// Every workload first runs a while on every side, so that the engines have
// compiled the module's hot functions optimised before anything is timed.
for (const w of workloads) {
  if (page !== null) await page.evaluate((name, workload) => window.setWorkload(name, workload), w.name, { call: w.call, args: w.args, commands: w.commands ? Array.from(w.commands) : null });
  for (let i = 0; i < 4; ++i) {
    await nativeSide.time(w);
    wasmTimes(raster, surface, w);
    if (page !== null) await page.evaluate((name, r) => window.timeWorkload(name, r), w.name, rounds);
  }
}
for (const w of workloads) {
  const native = [];
  const node = [];
  const chromium = [];
  for (let pass = 0; pass <= passes; ++pass) {
    const n = await nativeSide.time(w);
    const m = wasmTimes(raster, surface, w);
    const c = page === null ? [] : await page.evaluate((name, r) => window.timeWorkload(name, r), w.name, rounds);
    if (pass === 0) continue;
    native.push(...n);
    node.push(...m);
    chromium.push(...c);
  }
  const n = median(native);
  const m = median(node);
  const c = page === null ? NaN : median(chromium);
  console.log(`| ${w.name} | ${ms(n)} ms | ${ms(m)} ms | ${(n / m).toFixed(2)} | ${page === null ? '-' : `${ms(c)} ms`} | ${page === null ? '-' : (n / c).toFixed(2)} |`);
}
nativeSide.stop();

// 2. Against Canvas 2D in headless Chromium.
if (page !== null) {
  try {
    const rects = Array.from(workloads[0].commands);
    const discs = Array.from(workloads[1].commands);
    const r = await page.evaluate((input) => window.run(input), { rects, discs, rounds: 9 });
    console.log('\n| In headless Chromium, 1920 x 1080 | renderCommands + putImageData | Canvas 2D | speed-up | pixels differing |\n| --- | ---: | ---: | ---: | ---: |');
    for (const [name, label] of [['rects', '100,000 rects 8 x 8 (fillRect)'], ['discs', '10,000 discs, diameter 31 (arc + fill)']]) {
      const x = r[name];
      console.log(`| ${label} | ${x.wasm.toFixed(1)} ms | ${x.canvas2d.toFixed(1)} ms | ${(x.canvas2d / x.wasm).toFixed(1)} | ${((100 * x.differing) / x.pixels).toFixed(2)} % of all, ${((100 * x.differing) / x.drawn).toFixed(1)} % of drawn |`);
    }
  } finally {
    await browser.close();
  }
}
await server.close();

// 3. The tag search over 10,000,000 records.
if (!args.includes('--skip-tags')) {
const tags = await velmoor.loadTags();
const records = 10000000;
const masks = new BigUint64Array(records);
for (let i = 0; i < records; ++i) {
  // About 16 of the 64 bits set, so scores spread with many ties.
  let m = 0n;
  for (let b = 0; b < 16; ++b) m |= 1n << BigInt(rng.next() & 63);
  masks[i] = m;
}
const file = tags.buildIndex(masks);
const folder = mkdtempSync(path.join(os.tmpdir(), 'velmoor-bench-'));
try {
  const name = path.join(folder, 'ten_million.vmgi');
  writeFileSync(name, file);
  const query = 0x00ff00ff00ff00ffn;
  console.log('\n| tags.search, 10,000,000 records, one thread | native engine | wasm search | native / wasm | wasm read + search |\n| --- | ---: | ---: | ---: | ---: |');
  for (const k of [10, 1000]) {
    const n = [];
    const m = [];
    const mr = [];
    for (let pass = 0; pass < 3; ++pass) {
      const run = spawnSync(timing, ['tags', name, `0x${query.toString(16)}`, String(k), '5'], { encoding: 'utf8' });
      if (run.status !== 0) throw new Error(`wasm_native_timing tags failed: ${run.stderr}`);
      n.push(...run.stdout.trim().split(' ').map(Number));
      for (let i = 0; i < 5; ++i) {
        let start = performance.now();
        tags.search([file], query, k);
        m.push((performance.now() - start) / 1000);
        start = performance.now();
        tags.search([await tags.read(name)], query, k);
        mr.push((performance.now() - start) / 1000);
      }
    }
    console.log(`| k = ${k} | ${ms(median(n))} ms | ${ms(median(m))} ms | ${(median(n) / median(m)).toFixed(2)} | ${ms(median(mr))} ms |`);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
}
surface.dispose();
