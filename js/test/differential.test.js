// The same pixels as the native VelmoorRaster and the same hits as the
// native processor engine, for random inputs drawn from fixed seeds.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { velmoor } from './support/package.js';
import { askOracle, nativeMissing, oraclePath, queryTool, tagsToolPath } from './support/native.js';
import { generator } from './support/random.js';

const raster = await velmoor.loadRaster();
const tags = await velmoor.loadTags();

function firstDifference(expected, actual, width) {
  for (let i = 0; i < expected.length; ++i) {
    if (expected[i] !== actual[i]) {
      return `pixel (${i % width}, ${Math.floor(i / width)}): native 0x${expected[i].toString(16)}, wasm 0x${actual[i].toString(16)}`;
    }
  }
  return null;
}

// Draws every request with the package (on a plain array filled with the
// request's initial value) and compares result and pixels with the oracle's.
function compareWithNative(requests, describe) {
  const answers = askOracle(requests);
  requests.forEach((r, i) => {
    const target = { pixels: new Uint32Array(r.width * r.height).fill(r.initial >>> 0), width: r.width, height: r.height };
    let result = 0;
    try {
      if (r.call === 'renderCommands') raster.renderCommands(target, r.commands, r.args[0], r.args[1]);
      else if (r.call === 'rectField' || r.call === 'particles') raster[r.call](target, ...r.args);
      else raster[r.call](target, r.args[0], r.args[1], r.args[2], r.args[4], r.args[5]);
    } catch (error) {
      if (!(error instanceof velmoor.VelmoorError)) throw error;
      result = error.code;
    }
    assert.equal(result, answers[i].result, `${describe(r, i)}: result`);
    const difference = firstDifference(answers[i].pixels, target.pixels, r.width);
    assert.equal(difference, null, `${describe(r, i)}: ${difference}`);
  });
}

const huge = [-2147483648, -2147483647, -1073741824, -100000, 100000, 1073741824, 2147483646, 2147483647];

function randomCoordinate(rng, extent) {
  if (rng.chance(0.1)) return rng.pick(huge);
  if (rng.chance(0.3)) return rng.between(-40, extent + 40);
  return rng.between(0, extent - 1);
}

function randomCommand(rng, width, height) {
  const kind = rng.chance(0.005) ? rng.pick([0, 4, 7, -1]) : rng.between(1, 3);
  const color = rng.next() | 0; // top byte set as often as not
  const x1 = randomCoordinate(rng, width);
  const y1 = randomCoordinate(rng, height);
  if (kind === 1) {
    const extent = () => (rng.chance(0.05) ? rng.pick(huge) : rng.between(-5, Math.max(width, height)));
    return [kind, x1, y1, extent(), extent(), color, rng.next() | 0];
  }
  if (kind === 2) {
    const diameter = rng.chance(0.05) ? rng.pick([92681, 92682, 200000, ...huge]) : rng.between(-3, 90);
    return [kind, x1, y1, diameter, rng.next() | 0, color, 0];
  }
  const thickness = rng.chance(0.1) ? rng.pick([-7, -1, 100, 1001, 2147483647, -2147483648]) : rng.between(0, 12);
  const end = (start, extent) => {
    if (rng.chance(0.1)) return start; // axis-parallel or a point
    return rng.chance(0.5) ? randomCoordinate(rng, extent) : start + rng.between(-30, 30);
  };
  return [kind, x1, y1, end(x1, width), end(y1, height), color, thickness];
}

test('random command lists draw the native pixels: every kind, clipping, huge coordinates, every thickness', { skip: nativeMissing(oraclePath) }, () => {
  const rng = generator(20260101);
  const requests = [];
  for (let i = 0; i < 400; ++i) {
    const width = rng.chance(0.1) ? rng.pick([1, 2, 3]) : rng.between(1, 160);
    const height = rng.chance(0.1) ? rng.pick([1, 2, 3]) : rng.between(1, 120);
    const count = rng.between(0, 40);
    const commands = new Int32Array(count * 7);
    for (let c = 0; c < count; ++c) commands.set(randomCommand(rng, width, height), c * 7);
    requests.push({ call: 'renderCommands', width, height, initial: rng.next(), args: [rng.next() | 0, rng.chance(0.5) ? 1 : 0, 0, 0, 0, 0], commands });
  }
  // Full-size frames of many commands.
  for (let i = 0; i < 3; ++i) {
    const commands = new Int32Array(3000 * 7);
    for (let c = 0; c < 3000; ++c) commands.set(randomCommand(rng, 1920, 1080), c * 7);
    requests.push({ call: 'renderCommands', width: 1920, height: 1080, initial: 0xdeadbeef, args: [0x102030, i, 0, 0, 0, 0], commands });
  }
  compareWithNative(requests, (r, i) => `list ${i} (${r.commands.length / 7} commands, ${r.width} x ${r.height})`);
});

test('every pixel scene draws the native pixels over frames and sizes', { skip: nativeMissing(oraclePath) }, () => {
  const frames = [0, 1, 2, 7, 1000, 123456789, 2147483647, -2147483648, -1, -37];
  const sizes = [
    [1, 1],
    [5, 3],
    [13, 13],
    [14, 200],
    [100, 100],
    [257, 129],
  ];
  const requests = [];
  for (const call of ['starfield', 'rectField', 'swarm', 'particles']) {
    for (const [width, height] of sizes) {
      for (const frame of frames) {
        requests.push({ call, width, height, initial: 0xff00ff00, args: [10000, frame, 0xffd040, 0x4080ff, 0x101010, frame & 1] });
      }
    }
    for (const frame of [3, -2147483648]) {
      requests.push({ call, width: 1920, height: 1080, initial: 0, args: [10000, frame, 0x12ffffff, 0x0080ff, 0xff101010, 1] });
    }
    // Counts at and past the limit, and none.
    for (const count of [0, 1, 10001]) requests.push({ call, width: 64, height: 48, initial: 0x7f7f7f7f, args: [count, 5, 0xffffff, 0xff, 0x202020, 1] });
  }
  compareWithNative(requests, (r) => `${r.call} ${r.width} x ${r.height}, count ${r.args[0]}, frame ${r.args[1]}`);
});

test('tag searches give the native processor engine\'s hits over random files with ties', { skip: nativeMissing(tagsToolPath) }, (t) => {
  const folder = mkdtempSync(path.join(tmpdir(), 'velmoor-tags-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const rng = generator(7);
  for (let round = 0; round < 40; ++round) {
    // Few distinct masks, so most scores tie.
    const palette = Array.from({ length: rng.between(1, 6) }, () => BigInt(rng.next()) | (BigInt(rng.next()) << 32n));
    const fileCount = rng.between(1, 4);
    const names = [];
    const sources = [];
    for (let f = 0; f < fileCount; ++f) {
      const records = rng.chance(0.2) ? rng.between(1, 3) : rng.between(1, 3000);
      const masks = new BigUint64Array(records);
      for (let i = 0; i < records; ++i) masks[i] = rng.chance(0.1) ? 0n : rng.pick(palette);
      const bytes = tags.buildIndex(masks);
      const name = path.join(folder, `r${round}f${f}.vmgi`);
      writeFileSync(name, bytes);
      names.push(name);
      sources.push(f % 2 === 0 ? bytes : bytes.buffer);
    }
    const query = rng.chance(0.1) ? 0xffffffffffffffffn : BigInt(rng.next()) | (BigInt(rng.next()) << 32n) | 1n;
    const k = rng.pick([1, 2, 5, 17, 100, 5000, 4294967295]);
    const expected = queryTool(names, query, k);
    const hits = tags.search(sources, query, k);
    const actual = Array.from(hits.index, (index, i) => ({ file: hits.file[i], index, score: hits.score[i] }));
    assert.deepEqual(actual, expected, `round ${round}: ${fileCount} files, query 0x${query.toString(16)}, k ${k}`);
  }
});
