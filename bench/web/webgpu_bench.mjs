// The GPU module on WebGPU (headless Chromium, its software adapter where the
// machine has no GPU) against the package's CPU renderer in the same page and
// against the native GPU library on Vulkan (llvmpipe here) and the native CPU
// renderer (webgpu_native_timing), for the same frames on 1920 x 1080:
// 10,000 small rectangles (the frame of bench/gpu_render_bench.cpp),
// 1,000,000 rectangles of 2 to 5 pixels, and one command (the cost of a
// call: on 64 x 64 mostly the round trip to the GPU, on 1920 x 1080 also
// the clear and the copy back of the surface), that one beside the shortest
// hand-written WebGPU frame of its shape in the same page.
//
// The software adapter and llvmpipe are processors drawing, so there is no
// goal against the CPU renderer: the figures say what a page pays. Pin it to
// cores and run it on a quiet machine:
//   taskset -c 0-3 node bench/web/webgpu_bench.mjs [--rounds N]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPage, serve } from '../../js/test/support/browser.js';
import { encodeRequest } from '../../js/test/support/gpu_fixtures.js';
import { nativeBuild, packageDir } from '../../js/test/support/package.js';
import { generator } from '../../js/test/support/random.js';

const args = process.argv.slice(2);
const rounds = Number(args[args.indexOf('--rounds') + 1] ?? 9) || 9;
const here = path.dirname(fileURLToPath(import.meta.url));
const timing = path.join(nativeBuild, 'bin/webgpu_native_timing');
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// The frame of bench/gpu_frame_workload.h: 10,000 rectangles of 2 to 12
// pixels, one per cell of a 15 x 13 grid, from the same generator.
function smallRectangles() {
  let state = 12345;
  const next = (range) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return (state >>> 8) % range;
  };
  const columns = Math.floor(1920 / 15);
  const list = new Int32Array(10000 * 7);
  for (let i = 0; i < 10000; ++i) {
    const x = (i % columns) * 15 + next(3);
    const y = Math.floor(i / columns) * 13 + next(2);
    list.set([1, x, y, 2 + next(11), 2 + next(11), next(0x1000000), 0], i * 7);
  }
  return list;
}

function manyRectangles(count) {
  const rng = generator(2026);
  const list = new Int32Array(count * 7);
  for (let i = 0; i < count; ++i) {
    const size = rng.between(2, 5);
    list.set([1, rng.between(-4, 1919), rng.between(-4, 1079), size, size, rng.next() & 0xffffff, 0], i * 7);
  }
  return list;
}

const one = Int32Array.of(1, 10, 10, 20, 20, 0xff8040, 0);
const frames = [
  { name: '1 command, 64 x 64', width: 64, height: 64, commands: one },
  { name: '1 command, 1920 x 1080', width: 1920, height: 1080, commands: one },
  { name: '10,000 small rects, 1920 x 1080', width: 1920, height: 1080, commands: smallRectangles() },
  { name: '1,000,000 rects of 2-5 pixels, 1920 x 1080', width: 1920, height: 1080, commands: manyRectangles(1000000) },
];

const folder = mkdtempSync(path.join(os.tmpdir(), 'velmoor-webgpu-bench-'));
const server = await serve({ '/velmoor/': packageDir, '/bench/': here, '/requests/': folder });
try {
  const names = frames.map((frame, i) => {
    const name = `frame-${i}.in`;
    writeFileSync(path.join(folder, name), encodeRequest({ call: 'renderCommands', width: frame.width, height: frame.height, background: 0x101820, commands: frame.commands }));
    return name;
  });
  console.log(`Machine: ${os.cpus().length} cores (${os.cpus()[0]?.model}), this process may use ${os.availableParallelism?.() ?? '?'}; load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);

  const native = spawnSync(timing, [String(rounds), ...names.map((n) => path.join(folder, n))], {
    encoding: 'utf8',
    env: { ...process.env, XDG_CACHE_HOME: path.join(nativeBuild, 'tests/gpu-cache') },
  });
  if (native.status !== 0) throw new Error(`webgpu_native_timing failed (${native.status}): ${native.stderr}`);
  const nativeTimes = native.stdout.trim().split('\n').map((line) => line.split(' ').map((s) => Number(s) * 1000));

  const browser = await launch({ gpu: true });
  let page;
  try {
    page = await openPage(browser, `${server.url}/bench/webgpu_bench.html`);
    const web = await page.evaluate((input) => window.run(input), { names, rounds });
    console.log(`WebGPU adapter: ${web.adapter}; medians of ${rounds} calls\n`);
    console.log('| Frame | WebGPU (page) | hand-written WebGPU frame (page) | wasm CPU renderer (page) | native GPU, Vulkan | native CPU renderer | WebGPU / native GPU |');
    console.log('| --- | ---: | ---: | ---: | ---: | ---: | ---: |');
    const f = (ms) => (ms < 0.0005 ? '< 1 µs' : ms < 0.1 ? `${(ms * 1000).toFixed(0)} µs` : `${ms.toFixed(ms < 10 ? 2 : 1)} ms`);
    frames.forEach((frame, i) => {
      const times = web.frames[i];
      const gpu = median(times.gpu);
      const nativeGpu = median(nativeTimes[i].slice(0, rounds));
      const handWritten = times.handWritten === undefined ? '' : f(median(times.handWritten));
      console.log(`| ${frame.name} | ${f(gpu)} | ${handWritten} | ${f(median(times.cpu))} | ${f(nativeGpu)} | ${f(median(nativeTimes[i].slice(rounds)))} | ${(gpu / nativeGpu).toFixed(2)} |`);
    });
  } finally {
    await browser.close();
  }
} finally {
  await server.close();
  rmSync(folder, { recursive: true, force: true });
}
