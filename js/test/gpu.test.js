// The GPU on WebGPU in headless Chromium (its software adapter where the
// machine has no GPU): the same pixels, scores and hits as the native GPU
// library on Vulkan for the same calls (velmoor_gpu_oracle answers them; see
// support/gpu_fixtures.js), refusals included; and what a page sees when the
// device is lost, a submission fails, a buffer exceeds the adapter's limit
// or the context was trimmed.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { browserMissing, launch, openPage, serve } from './support/browser.js';
import { anyBudget, Fixtures, gpuOraclePath } from './support/gpu_fixtures.js';
import { nativeMissing } from './support/native.js';
import { packageDir, velmoor } from './support/package.js';
import { generator } from './support/random.js';

const pages = path.join(path.dirname(new URL(import.meta.url).pathname), 'pages');
const fixtures = new Fixtures();
let browser;
let server;
let page;

// Why the browser tests cannot run here, or false.
async function gpuMissing() {
  const missing = await browserMissing();
  if (missing) return missing;
  server = await serve({ '/velmoor/': packageDir, '/pages/': pages, '/fixtures/': fixtures.folder });
  browser = await launch({ gpu: true });
  page = await openPage(browser, `${server.url}/pages/gpu.html`);
  const reason = await page.evaluate(() => window.gpuMissing);
  if (reason) return reason;
  await page.evaluate(async () => {
    window.raster = await window.velmoor.loadRaster();
    window.gpu = await window.velmoor.requestGpu();
    window.testing = window.gpu[Symbol.for('velmoor.gpu.testing')];
  });
  return false;
}

const missing = await gpuMissing();
const differentialMissing = missing || nativeMissing(gpuOraclePath);

after(async () => {
  await browser?.close();
  await server?.close();
  fixtures.remove();
});

// Runs the named cases in the page and checks each against its native answer.
async function expectNative(names) {
  for (const name of names) {
    const { result, expected, difference } = await page.evaluate((n) => window.cases.runCase(window.gpu, window.raster, n), name);
    assert.equal(result, expected, `${name}: result ${result}, natively ${expected}`);
    assert.equal(difference, null, `${name}: ${difference}`);
  }
}

const words = (list) => Int32Array.from(list.flat());
const draw = (name, width, height, commands, background = 0x203040, budget = anyBudget) =>
  fixtures.add(name, { call: 'renderCommands', width, height, background, commands: commands instanceof Int32Array ? commands : words(commands), budget });

// Commands that never cover one pixel twice (each in its own cell of the
// surface, the outer cells hanging over its edges), so the GPU's result is
// defined whatever order it draws them in: every kind, discs of every
// diameter, lines at every angle and thickness, empty and negative extents,
// kinds that draw nothing, colours with the top byte set.
function separateCommands(rng, width, height, cell) {
  const list = [];
  const half = Math.floor(cell / 2);
  for (let top = -half; top < height; top += cell) {
    for (let left = -half; left < width; left += cell) {
      if (rng.between(0, 9) < 3) continue;
      const color = rng.next() | 0;
      const kind = rng.between(1, 4);
      if (kind === 1) {
        const x = left + rng.between(0, cell - 1);
        const y = top + rng.between(0, cell - 1);
        list.push([1, x, y, rng.between(-2, left + cell - x), rng.between(-2, top + cell - y), color, 0]);
      } else if (kind === 2) {
        const diameter = rng.between(0, cell);
        list.push([2, left + rng.between(0, cell - diameter), top + rng.between(0, cell - diameter), diameter, rng.next() | 0, color, 0]);
      } else if (kind === 3) {
        const thickness = rng.between(-1, 7);
        const radius = thickness < 0 ? 0 : thickness >> 1;
        const at = () => [left + rng.between(radius, cell - 1 - radius), top + rng.between(radius, cell - 1 - radius)];
        list.push([3, ...at(), ...at(), color, thickness]);
      } else {
        list.push([rng.pick([0, 4, 9, 1000, -1]), left, top, cell, cell, color, 1]);
      }
    }
  }
  return list;
}

// Commands of one colour anywhere, overlapping freely: defined again.
function oneColourCommands(rng, width, height, count, color) {
  const list = [];
  for (let i = 0; i < count; ++i) {
    const x = rng.between(-20, width + 20);
    const y = rng.between(-20, height + 20);
    switch (rng.between(1, 3)) {
      case 1:
        list.push([1, x, y, rng.between(-3, 60), rng.between(-3, 60), color, 0]);
        break;
      case 2:
        list.push([2, x, y, rng.between(0, 61), 0, color, 0]);
        break;
      default:
        list.push([3, x, y, rng.between(-20, width + 20), rng.between(-20, height + 20), color, rng.between(0, 9)]);
    }
  }
  return list;
}

const listCases = [];
const shaderRuleCases = [];
const operationCases = [];
const tagCases = [];
const bandCases = [];

{
  const rng = generator(20260301);
  for (let i = 0; i < 8; ++i) {
    const width = rng.between(40, 400);
    const height = rng.between(30, 300);
    listCases.push(draw(`separate-${i}`, width, height, separateCommands(rng, width, height, rng.between(8, 40))));
  }
  for (let i = 0; i < 4; ++i) {
    const width = rng.between(40, 300);
    const height = rng.between(30, 200);
    listCases.push(draw(`one-colour-${i}`, width, height, oneColourCommands(rng, width, height, 300, rng.next() | 0), rng.next()));
  }
  // Lines far longer than the surface is wide (drawn off the GPU, by the
  // shader's rules), one that never ends on the GPU, and ones whose
  // distances wrap, among rectangles of the same colour.
  const long = [
    [3, -1000000, 10, 1000000, 14, 0xff8800, 1],
    [3, -50000, -3000, 50000, 3100, 0xff8800, 3],
    [3, 40, -2000000000, 60, 2000000000, 0xff8800, 5],
    [3, 0, 20, 2147483647, 20, 0xff8800, 0],
    [3, -1073741824, 30, 1073741824, 34, 0xff8800, 1],
    [3, 2147483647, 0, -2147483648, 90, 0xff8800, 2],
    ...oneColourCommands(rng, 200, 120, 100, 0xff8800),
  ];
  listCases.push(draw('long-lines', 200, 120, long));
  // Stamps far more work than one GPU thread is given (drawn off the GPU by rows).
  listCases.push(draw('huge-thickness', 160, 90, [[3, 10, 10, 150, 60, 0x4080c0, 2000000], [3, -5, 80, 170, 85, 0x4080c0, 100001], [1, 0, 0, 5, 5, 0x4080c0, 0]]));
  // Past one dispatch: 4100 x 4100 pixels need more than 65,535 groups to clear.
  listCases.push(draw('past-one-dispatch', 4100, 4100, separateCommands(rng, 4100, 4100, 300), 0x0a0b0c));
  listCases.push(draw('full-hd', 1920, 1080, separateCommands(rng, 1920, 1080, 20), 0x101010));
}

{
  // One case per rule of the shader, at its edges, each where the rule is
  // the shader's own (nothing else covers the pixels).
  const c = 0x00c08040;
  const rules = {
    'put-clips-every-edge': [17, 13, [[1, -5, -5, 100, 3, c, 0], [1, 16, 12, 1, 1, c + 1, 0], [1, 17, 5, 5, 5, c + 2, 0], [1, 3, 13, 5, 5, c + 3, 0]]],
    'rect-sum-wraps-to-nothing': [20, 10, [[1, 2147483600, 0, 100, 5, c, 0]]],
    'rect-sum-wraps-across-the-surface': [20, 10, [[1, -2147483600, 2, -100, 3, c, 0]]],
    'rect-height-wraps-across-the-surface': [20, 10, [[1, 4, -2147483648, 5, -1, c, 0]]],
    'rect-negative-extents': [20, 10, [[1, 3, 3, -4, 5, c, 0], [1, 10, 3, 4, -5, c, 0], [1, 15, 3, 0, 3, c, 0]]],
    'disc-one-pixel-and-none': [12, 12, [[2, 3, 4, 1, 0, c, 0], [2, 8, 8, 0, 0, c + 1, 0]]],
    'disc-even-and-odd': [40, 20, [[2, 1, 1, 2, 0, c, 0], [2, 5, 1, 8, 0, c + 1, 0], [2, 15, 1, 9, 0, c + 2, 0], [2, 26, 1, 12, 0, c + 3, 0]]],
    'disc-negative-diameter': [12, 12, [[2, 6, 6, -3, 0, c, 0]]],
    'disc-ignores-y2': [16, 16, [[2, 2, 3, 11, 123456789, c, 0]]],
    'disc-radius-square-wraps-positive': [24, 18, [[2, -100000, -100000, 200000, 0, c, 0]]],
    'disc-radius-square-wraps-negative': [24, 18, [[2, -46341, -46341, 92682, 0, c, 0]]],
    'disc-distance-squares-wrap': [24, 18, [[2, -10, -10, 200000, 0, c, 0]]],
    'line-point-whatever-thickness': [12, 12, [[3, 5, 5, 5, 5, c, 9]]],
    'line-thickness-halved-toward-zero': [40, 24, [[3, 1, 1, 12, 4, c, -5], [3, 1, 8, 12, 11, c + 1, 1], [3, 1, 15, 12, 17, c + 2, 2], [3, 20, 3, 38, 20, c + 3, 3]]],
    'line-division-truncates-toward-zero': [24, 24, [[3, 20, 2, 1, 13, c, 1], [3, 2, 22, 21, 15, c + 1, 0]]],
    'line-both-distances-most-negative': [12, 12, [[3, 0, 0, -2147483648, -2147483648, c, 1]]],
    'line-one-distance-most-negative': [12, 12, [[3, 0, 3, -2147483648, 3, c, 1]]],
    'line-distance-wraps': [24, 24, [[3, -1073741824, 5, 1073741824, 9, c, 1], [3, 10, 10, -2147483638, 12, c + 1, 3]]],
    'kinds-that-draw-nothing': [8, 8, [[0, 0, 0, 8, 8, c, 1], [9, 0, 0, 8, 8, c, 1], [-1, 0, 0, 8, 8, c, 1], [4, 0, 0, 8, 8, c, 1]]],
    'colour-top-byte-kept-background-masked': [8, 4, [[1, 1, 1, 3, 2, 0xff123456 | 0, 0]]],
    'one-pixel-surface': [1, 1, [[3, 0, 0, 0, 0, c, 1]]],
  };
  for (const [name, [width, height, commands]] of Object.entries(rules)) {
    shaderRuleCases.push(draw(`rule-${name}`, width, height, commands, name.includes('background') ? 0xfe0a0b0c : 0x203040));
  }
  // The draw pass's group edges (63, 64, 65 commands), the clear pass's
  // (255, 256, 257 pixels).
  for (const count of [63, 64, 65, 129]) {
    const commands = Array.from({ length: count }, (_, i) => [1, i % 16, Math.floor(i / 16), 1, 1, 0x10000 + i, 0]);
    shaderRuleCases.push(draw(`rule-draw-groups-${count}`, 16, 16, commands));
  }
  for (const [width, height] of [[255, 1], [16, 16], [257, 1]]) shaderRuleCases.push(draw(`rule-clear-groups-${width}x${height}`, width, height, [[1, 0, 0, 1, 1, 0xabcdef, 0]]));
  // Refusals: sizes, counts and budgets.
  const one = [[1, 0, 0, 4, 4, c, 0]];
  shaderRuleCases.push(draw('refused-width-0', 0, 10, one), draw('refused-width-16385', 16385, 1, one), draw('refused-no-commands', 10, 10, []));
  const need = (count, width, height) => BigInt(count * 28 + 8 * width * height);
  shaderRuleCases.push(draw('budget-exact', 30, 20, one, 0, need(1, 30, 20)), draw('budget-one-byte-short', 30, 20, one, 0, need(1, 30, 20) - 1n), draw('budget-0', 30, 20, one, 0, 0n));
}

{
  // Every Operation kind merged at every insertAt among three commands of
  // the operation's colour (one colour per case, so the result is defined).
  const counts = { 1: 300, 2: 200, 3: 100, 4: 6, 5: 150 };
  let color = 0x102030;
  for (let kind = 1; kind <= 5; ++kind) {
    for (let insertAt = 0; insertAt <= 3; ++insertAt) {
      color = (color * 1103515245 + 12345) & 0xffffff;
      const commands = words([[1, 5, 5, 30, 20, color, 0], [2, 60, 40, 25, 0, color, 0], [3, 0, 119, 159, 0, color, 3]]);
      const operations = Int32Array.of(kind, counts[kind], 17 * kind + insertAt, color, color, insertAt);
      operationCases.push(fixtures.add(`operation-${kind}-at-${insertAt}`, { call: 'renderOperations', width: 160, height: 120, background: 0x050505, operations, commands }));
    }
    operationCases.push(
      fixtures.add(`operation-${kind}-alone`, { call: 'renderOperations', width: 96, height: 64, background: 0x050505, operations: Int32Array.of(kind, counts[kind], -kind, 0xffffff, 0xffffff, 0), commands: null }),
    );
  }
  // Several operations at one place, then refusals: insertAt going back or
  // past the commands, a bad kind, count or frame, an empty list, a budget
  // one byte short.
  const three = words([[1, 0, 0, 4, 4, 0x777777, 0], [1, 5, 5, 4, 4, 0x777777, 0], [1, 10, 10, 4, 4, 0x777777, 0]]);
  const op = (kind, count, frame, insertAt) => [kind, count, frame, 0x777777, 0x777777, insertAt];
  const operations = {
    'two-at-one-place': [op(1, 50, 3, 2), op(5, 40, 9, 2)],
    'refused-insert-going-back': [op(1, 5, 0, 3), op(1, 5, 0, 1)],
    'refused-insert-past-commands': [op(1, 5, 0, 4)],
    'refused-kind-6': [op(6, 5, 0, 0)],
    'refused-count-10001': [op(1, 10001, 0, 0)],
    'refused-cubes-257': [op(4, 257, 0, 0)],
    'refused-frame-1000001': [op(3, 5, 1000001, 0)],
    'refused-negative-count': [op(2, -1, 0, 0)],
    'frame-limits-accepted': [op(3, 5, 1000000, 0), op(3, 5, -1000000, 3)],
  };
  for (const [name, list] of Object.entries(operations)) {
    operationCases.push(fixtures.add(`operations-${name}`, { call: 'renderOperations', width: 64, height: 48, background: 1, operations: words(list), commands: three }));
  }
  operationCases.push(fixtures.add('operations-refused-empty', { call: 'renderOperations', width: 64, height: 48, background: 1, operations: words([op(1, 0, 0, 0)]), commands: null }));
  const need = BigInt((3 + 50) * 28 + 8 * 64 * 48);
  for (const [name, budget] of [['budget-exact', need], ['budget-one-byte-short', need - 1n]]) {
    operationCases.push(fixtures.add(`operations-${name}`, { call: 'renderOperations', width: 64, height: 48, background: 1, operations: words([op(1, 50, 0, 1)]), commands: three, budget }));
  }
}

{
  const rng = generator(99);
  const random64 = () => (BigInt(rng.next()) << 32n) | BigInt(rng.next());
  const masksOf = (count, pick) => BigUint64Array.from({ length: count }, pick);
  const scoreCases = {
    'random-1000': [masksOf(1000, random64), random64()],
    'high-word-only': [masksOf(300, random64), 1n << 63n],
    'low-word-only': [masksOf(300, random64), 1n],
    'all-ones': [masksOf(257, random64), 0xffffffffffffffffn],
    'zero-masks': [masksOf(5, () => 0n), 0xffffffffffffffffn],
    'one-mask': [masksOf(1, random64), random64() | 1n],
    'refused-query-0': [masksOf(3, random64), 0n],
    'refused-no-masks': [masksOf(0, random64), 1n],
  };
  for (const [name, [masks, query]] of Object.entries(scoreCases)) tagCases.push(fixtures.add(`score-${name}`, { call: 'scoreTags', masks, query }));
  tagCases.push(fixtures.add('score-budget-exact', { call: 'scoreTags', masks: masksOf(100, random64), query: 3n, budget: 1600n }));
  tagCases.push(fixtures.add('score-budget-one-byte-short', { call: 'scoreTags', masks: masksOf(100, random64), query: 3n, budget: 1599n }));

  // Index files of few distinct masks, so that scores tie.
  const indexFile = (masks) => {
    const file = new Uint8Array(32 + 24 * masks.length);
    const view = new DataView(file.buffer);
    view.setUint32(0, 0x49474d56, true);
    view.setUint32(4, 1, true);
    view.setBigUint64(16, BigInt(masks.length), true);
    view.setUint32(24, 24, true);
    masks.forEach((mask, i) => {
      view.setBigUint64(32 + 24 * i + 16, mask, true);
      view.setUint32(32 + 24 * i, rng.next(), true); // free bytes the reader never reads
    });
    return file;
  };
  for (let round = 0; round < 6; ++round) {
    const palette = Array.from({ length: rng.between(1, 5) }, random64);
    const masks = Array.from({ length: rng.between(1, 2000) }, () => (rng.chance(0.1) ? 0n : rng.pick(palette)));
    for (const k of [1, 3, 10, 5000]) tagCases.push(fixtures.add(`top-${round}-k${k}`, { call: 'topTags', bytes: indexFile(masks), query: random64() | 1n, k }));
  }
  const file = indexFile([7n, 3n, 7n, 1n]);
  const broken = {
    'no-tag-shared': [indexFile([2n, 4n]), 1n],
    'header-only': [file.subarray(0, 32), 1n],
    'one-byte-short': [file.subarray(0, file.length - 1), 1n],
    'one-byte-long': [Uint8Array.from([...file, 0]), 1n],
    'version-2': [Uint8Array.from(file).fill(2, 4, 5), 1n],
    'record-size-16': [Uint8Array.from(file).fill(16, 24, 25), 1n],
    'bad-magic': [Uint8Array.from(file).fill(0x41, 0, 1), 1n],
  };
  for (const [name, [bytes, query]] of Object.entries(broken)) tagCases.push(fixtures.add(`top-${name}`, { call: 'topTags', bytes, query, k: 3 }));
  tagCases.push(fixtures.add('top-budget-exact', { call: 'topTags', bytes: file, query: 3n, k: 2, budget: 64n }));
  tagCases.push(fixtures.add('top-budget-one-byte-short', { call: 'topTags', bytes: file, query: 3n, k: 2, budget: 63n }));
  tagCases.push(fixtures.add('top-refused-k-0', { call: 'topTags', bytes: file, query: 3n, k: 0 }));
}

{
  // With a storage view of 1 MiB a 700 x 600 surface is drawn in bands and
  // cleared in slices, and masks are scored in slices; natively neither, and
  // the pixels and scores are the same.
  const rng = generator(5);
  bandCases.push(draw('small-view-separate', 700, 600, separateCommands(rng, 700, 600, 33)));
  bandCases.push(draw('small-view-one-colour', 700, 600, oneColourCommands(rng, 700, 600, 400, 0x33cc99)));
  // 300,000 masks are 2.4 MB: three slices of the mask view.
  const masks = BigUint64Array.from({ length: 300000 }, () => (BigInt(rng.next()) << 32n) | BigInt(rng.next()));
  bandCases.push(fixtures.add('small-view-scores', { call: 'scoreTags', masks, query: 0x0f0f0f0f0f0f0f0fn }));
}

// Every request is made: the native answers, once.
if (!differentialMissing) fixtures.answer();

test('random command lists draw the native GPU pixels: every kind, slanted lines, even discs, shared colours, long lines, past one dispatch', { skip: differentialMissing }, async () => {
  await expectNative(listCases);
});

test('the WGSL shader and the HLSL one agree on every rule, at its edges; refusals and budgets as natively', { skip: differentialMissing }, async () => {
  await expectNative(shaderRuleCases);
});

test('every Operation kind merged at every insertAt draws the native pixels; refusals as natively', { skip: differentialMissing }, async () => {
  await expectNative(operationCases);
});

test('scores and top-K hits (ties included) are the native ones; broken files and budgets refused alike', { skip: differentialMissing }, async () => {
  await expectNative(tagCases);
});

test('bands and slices of a small storage view give the native pixels and scores', { skip: differentialMissing }, async () => {
  await page.evaluate(async () => {
    window.testing.limits = { maxStorageBufferBindingSize: 1 << 20 };
    await window.gpu.trim(); // the next device is given the smaller view
  });
  try {
    await expectNative(bandCases);
  } finally {
    await page.evaluate(async () => {
      window.testing.limits = null;
      await window.gpu.trim();
    });
  }
});

test('a device lost mid-frame fails the call with code 4, touching nothing; the next call brings up a new device', { skip: missing }, async () => {
  const outcome = await page.evaluate(async () => {
    const { commands, freshSurface, codeOf, untouched, samePixels } = window.cases;
    const { gpu, raster, testing } = window;
    const reference = freshSurface(raster);
    await gpu.renderCommands(reference, commands, 0x102030);
    const masks = new BigUint64Array([1n, 3n, 7n]);
    const file = (await window.velmoor.loadTags()).buildIndex(masks);
    const s = freshSurface(raster);
    testing.afterSubmit = (device) => device.destroy();
    const lost = {
      render: await codeOf(gpu.renderCommands(s, commands, 0x102030)),
      untouched: untouched(s),
      scores: await codeOf(gpu.scoreTags(masks, 3n)),
      top: await codeOf(gpu.topTags(file, 3n, 1)),
    };
    testing.afterSubmit = null;
    await gpu.renderCommands(s, commands, 0x102030);
    return { ...lost, again: samePixels(s, reference), scoresAgain: Array.from(await gpu.scoreTags(masks, 3n)) };
  });
  assert.deepEqual(outcome, { render: 4, untouched: true, scores: 4, top: 4, again: true, scoresAgain: [1, 2, 2] });
});

test('a submission WebGPU refuses fails the call with code 4; the next call starts clean', { skip: missing }, async () => {
  const outcome = await page.evaluate(async () => {
    const { commands, freshSurface, codeOf, untouched, samePixels } = window.cases;
    const { gpu, raster, testing } = window;
    const reference = freshSurface(raster);
    await gpu.renderCommands(reference, commands, 0x405060);
    // Clearing 3 bytes is invalid: finishing the command buffer reports it.
    testing.beforeSubmit = (encoder, device) => encoder.clearBuffer(device.createBuffer({ size: 8, usage: GPUBufferUsage.COPY_DST }), 0, 3);
    const s = freshSurface(raster);
    const refused = {
      render: await codeOf(gpu.renderCommands(s, commands, 0x405060)),
      untouched: untouched(s),
      scores: await codeOf(gpu.scoreTags(new BigUint64Array([5n]), 1n)),
    };
    testing.beforeSubmit = null;
    await gpu.renderCommands(s, commands, 0x405060);
    return { ...refused, again: samePixels(s, reference) };
  });
  assert.deepEqual(outcome, { render: 4, untouched: true, scores: 4, again: true });
});

test("a buffer beyond the adapter's limit fails with code 4, touching nothing; smaller calls on the same device succeed", { skip: missing }, async () => {
  const outcome = await page.evaluate(async () => {
    const { commands, freshSurface, codeOf, untouched } = window.cases;
    const { gpu, raster, testing } = window;
    testing.limits = { maxBufferSize: 1 << 20 };
    await gpu.trim(); // the next device offers 1 MiB buffers
    try {
      const big = raster.createSurface(1024, 1024);
      big.pixels.fill(7);
      const render = await codeOf(gpu.renderCommands(big, commands));
      return {
        render,
        untouched: untouched(big),
        small: await codeOf(gpu.renderCommands(freshSurface(raster), commands)),
        scores: await codeOf(gpu.scoreTags(new BigUint64Array(200000), 1n)),
        fewScores: await codeOf(gpu.scoreTags(new BigUint64Array(1000), 1n)),
      };
    } finally {
      testing.limits = null;
      await gpu.trim();
    }
  });
  assert.deepEqual(outcome, { render: 4, untouched: true, small: 0, scores: 4, fewScores: 0 });
});

test('trim gives the context back: calls after it bring it up again and draw the same; trims in a row and before any call succeed', { skip: missing }, async () => {
  const outcome = await page.evaluate(async () => {
    const { commands, freshSurface, untouched, samePixels } = window.cases;
    const { raster } = window;
    const gpu = await window.velmoor.requestGpu();
    await gpu.trim();
    const a = freshSurface(raster);
    await gpu.renderCommands(a, commands, 0x111111);
    await gpu.trim();
    await gpu.trim();
    const b = freshSurface(raster);
    await gpu.renderCommands(b, commands, 0x111111);
    // A trim made while a render runs waits for it; the call after it draws again.
    const [c, d] = [freshSurface(raster), freshSurface(raster)];
    await Promise.all([gpu.renderCommands(c, commands, 0x111111), gpu.trim(), gpu.renderCommands(d, commands, 0x111111)]);
    return { drawn: !untouched(a), b: samePixels(b, a), c: samePixels(c, a), d: samePixels(d, a) };
  });
  assert.deepEqual(outcome, { drawn: true, b: true, c: true, d: true });
});

test('calls made together run one after another, each with its own arguments and buffers; probe answers meanwhile', { skip: missing }, async () => {
  const outcome = await page.evaluate(async () => {
    const { commands, samePixels } = window.cases;
    const { gpu, raster } = window;
    const sizes = [[64, 64], [300, 200], [17, 5]];
    const together = sizes.map(([w, h]) => raster.createSurface(w, h));
    const list = commands.slice();
    const pending = together.map((s, i) => gpu.renderCommands(s, list, 0x010101 * (i + 1)));
    list.fill(0); // each call read the list when it was made
    const scores = gpu.scoreTags(new BigUint64Array([0xffn, 0xf0n]), 0x3cn);
    const probe = gpu.probe();
    await Promise.all(pending);
    const alone = [];
    for (const [i, [w, h]] of sizes.entries()) {
      const s = raster.createSurface(w, h);
      await gpu.renderCommands(s, commands, 0x010101 * (i + 1));
      alone.push(samePixels(s, together[i]));
    }
    return { alone, scores: Array.from(await scores), named: typeof probe.name === 'string' && probe.name.length > 0, memory: typeof probe.dedicatedVideoMemory };
  });
  assert.deepEqual(outcome, { alone: [true, true, true], scores: [4, 2], named: true, memory: 'bigint' });
});

test('arguments a call cannot take are refused before anything runs', { skip: missing }, async () => {
  const outcome = await page.evaluate(async () => {
    const { gpu, raster } = window;
    const s = raster.createSurface(4, 4);
    const kind = async (promise) => {
      try {
        await promise;
        return 'ran';
      } catch (error) {
        return error.name === 'VelmoorError' ? `VelmoorError ${error.code}` : error.name;
      }
    };
    return [
      await kind(gpu.renderCommands(null, [])),
      await kind(gpu.renderCommands(s, new Int32Array(6))),
      await kind(gpu.renderCommands(s, [{ kind: 1, x1: 2 ** 31 }])),
      await kind(gpu.renderCommands(s, [], 0, 5)),
      await kind(gpu.renderCommands({ pixels: new Uint32Array(3), width: 2, height: 2 }, [])),
      await kind(gpu.renderOperations(s, new Int32Array(5))),
      await kind(gpu.scoreTags([1n], 1n)),
      await kind(gpu.topTags('index.vmgi', 1n, 1)),
      await kind(gpu.topTags(new Uint8Array(56), 1n, -1)),
      await kind(gpu.renderCommands(s, [{ kind: 1, x2: 4, y2: 4 }], 0, 0n)),
    ];
  });
  assert.deepEqual(outcome, ['TypeError', 'RangeError', 'RangeError', 'TypeError', 'RangeError', 'RangeError', 'TypeError', 'TypeError', 'RangeError', 'VelmoorError 3']);
});

test('requestGpu without WebGPU (here, Node) refuses with code 2', async () => {
  await assert.rejects(velmoor.requestGpu(), (error) => error instanceof velmoor.VelmoorError && error.code === 2 && /navigator\.gpu/.test(error.message));
});
