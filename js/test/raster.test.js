// The raster through the package, as a host calls it: surfaces, drawing,
// the checks of JavaScript arguments and the library's refusals.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { velmoor } from './support/package.js';

const { loadRaster, VelmoorError } = velmoor;
const raster = await loadRaster();
const otherRaster = await loadRaster();

const rect = (x1, y1, x2, y2, color) => ({ kind: 1, x1, y1, x2, y2, color });

function patterned(width, height) {
  const s = raster.createSurface(width, height);
  s.pixels.forEach((_, i, p) => (p[i] = (0xa5000000 | i) >>> 0));
  return s;
}

test('a surface is zeroed pixels in the module that drawing changes in place', () => {
  const s = raster.createSurface(40, 30);
  assert.equal(s.width, 40);
  assert.equal(s.height, 30);
  const view = s.pixels;
  assert.ok(view instanceof Uint32Array);
  assert.equal(view.length, 1200);
  assert.ok(view.every((p) => p === 0));

  raster.clear(s, 0xff102030);
  assert.equal(view[0], 0x102030, 'the view sees the clear, its top byte dropped');
  view[5] = 0x00abcdef;
  raster.renderCommands(s, [rect(0, 0, 2, 1, 0x0000ff)], 0, false);
  assert.deepEqual([...view.subarray(0, 6)], [0xff, 0xff, 0x102030, 0x102030, 0x102030, 0xabcdef]);

  const image = s.toImageData();
  assert.equal(image.width, 40);
  assert.equal(image.height, 30);
  assert.ok(image.data instanceof Uint8ClampedArray);
  assert.deepEqual([...image.data.subarray(0, 4)], [0, 0, 255, 255]);
  assert.deepEqual([...image.data.subarray(8, 12)], [0x10, 0x20, 0x30, 255]);
  assert.deepEqual([...image.data.subarray(20, 24)], [0xab, 0xcd, 0xef, 255]);
  // Filled again in place, when given back.
  raster.clear(s, 0x010203);
  assert.equal(s.toImageData(image), image);
  assert.deepEqual([...image.data.subarray(20, 24)], [1, 2, 3, 255]);
  assert.throws(() => s.toImageData({ width: 40, height: 30, data: new Uint8Array(4800) }), TypeError);
  assert.throws(() => s.toImageData({ width: 30, height: 40, data: new Uint8ClampedArray(4800) }), RangeError);
  s.dispose();
});

test('commands as an Int32Array and as objects draw the same; no commands with clear only clears', () => {
  const objects = [rect(-5, -5, 10, 10, 0xff0000), { kind: 2, x1: 10, y1: 10, x2: 4, color: 0x00ff00 }, { kind: 3, x1: 0, y1: 0, x2: 5, y2: 2, color: 0xff, width: 1 }];
  const words = new Int32Array(objects.flatMap((c) => [c.kind, c.x1, c.y1, c.x2, c.y2 ?? 0, c.color, c.width ?? 0]));
  const a = raster.createSurface(20, 20);
  const b = raster.createSurface(20, 20);
  raster.renderCommands(a, objects, 0x111111, true);
  raster.renderCommands(b, words, 0x111111, true);
  assert.deepEqual(a.pixels, b.pixels);
  assert.equal(a.pixels[4 * 20 + 4], 0xff0000, 'the rectangle at (-5, -5) covers [0, 5) x [0, 5)');
  assert.equal(a.pixels[12 * 20 + 12], 0x00ff00, 'the disc of diameter 4 at (10, 10) covers (12, 12)');

  raster.renderCommands(a, new Int32Array(0), 0x123456, 1);
  assert.ok(a.pixels.every((p) => p === 0x123456));
  a.dispose();
  b.dispose();
});

test('a plain Uint32Array is drawn through a copy, with the pixels a surface gets', () => {
  const s = patterned(33, 17);
  const plain = { pixels: s.pixels.slice(), width: 33, height: 17 };
  for (const target of [s, plain]) {
    raster.swarm(target, 50, 3, 0x40ff40);
    raster.renderCommands(target, [rect(3, 3, 40, 2, 0xabcdef)]);
  }
  assert.deepEqual(plain.pixels, s.pixels);
  assert.throws(() => raster.clear({ pixels: new Uint32Array(10), width: 3, height: 3 }, 0), RangeError);
  s.dispose();
});

test('JavaScript arguments of the wrong type or range throw before anything is drawn', () => {
  const s = patterned(8, 8);
  const before = s.pixels.slice();
  const cases = [
    [() => raster.clear(s, '0xff'), TypeError],
    [() => raster.clear(s, 1.5), RangeError],
    [() => raster.clear(s, 2 ** 32), RangeError],
    [() => raster.clear(null, 0), TypeError],
    [() => raster.clear({ pixels: [0], width: 1, height: 1 }, 0), TypeError],
    [() => raster.renderCommands(s, new Int32Array(8)), RangeError],
    [() => raster.renderCommands(s, new Uint32Array(7)), TypeError],
    [() => raster.renderCommands(s, [rect(0, 0, 2, 2, 1), 7]), TypeError],
    [() => raster.renderCommands(s, [rect(0, 0, 2, 2, 1), { kind: 1, x1: 2 ** 31 }]), RangeError],
    [() => raster.renderCommands(s, [rect(0, 0, 2, 2, 1)], 0, 'yes'), TypeError],
    [() => raster.starfield(s, -1, 0, 0xffffff), RangeError],
    [() => raster.starfield(s, 10, 0n, 0xffffff), TypeError],
    [() => raster.rectField(s, 10, 0, 1, undefined), TypeError],
    [() => raster.particles(s, 10, 2 ** 31, 1, 2), RangeError],
    [() => raster.createSurface(0, 10), RangeError],
    [() => raster.createSurface(16385, 1), RangeError],
    [() => raster.createSurface('8', 8), TypeError],
  ];
  for (const [call, type] of cases) {
    assert.throws(call, type, call.toString());
    assert.deepEqual(s.pixels, before, `${call}: nothing drawn`);
  }
  s.dispose();
});

test('the library\'s refusals throw VelmoorError with its result code, naming the call', () => {
  const s = patterned(16, 16);
  const before = s.pixels.slice();
  const refusals = [
    ['raster.starfield', () => raster.starfield(s, 10001, 0, 0xffffff, 0, true)],
    ['raster.rectField', () => raster.rectField(s, 10001, 0, 1, 2, 0, true)],
    ['raster.swarm', () => raster.swarm(s, 10001, 0, 1, 0, true)],
    ['raster.particles', () => raster.particles(s, 10001, 0, 1, 2, 0, true)],
    ['raster.renderCommands', () => raster.renderCommands(s, new Int32Array(1000001 * 7), 0, true)],
    ['raster.clear', () => raster.clear({ pixels: new Uint32Array(0), width: 0, height: 5 }, 1)],
    ['raster.renderCommands', () => raster.renderCommands({ pixels: new Uint32Array(16385), width: 16385, height: 1 }, [], 0, true)],
  ];
  for (const [name, call] of refusals) {
    assert.throws(call, (error) => error instanceof VelmoorError && error.code === 1 && error.message.startsWith(`${name}:`), name);
    assert.deepEqual(s.pixels, before, `${name}: the pixels are as they were`);
  }
  // Accepted at the limits.
  raster.starfield(s, 10000, 1, 0xffffff);
  const million = new Int32Array(1000000 * 7);
  for (let i = 0; i < million.length; i += 7) million.set([1, i % 16, 3, 1, 1, 0xffffff], i);
  raster.renderCommands(s, million);
  s.dispose();
});

test('an unsupported kind stops the list there: the clear and the commands before it stay', () => {
  const s = patterned(8, 8);
  const list = [rect(0, 0, 1, 1, 0x0000aa), { kind: 7 }, rect(1, 0, 1, 1, 0x0000bb)];
  assert.throws(
    () => raster.renderCommands(s, list, 0x333333, true),
    (error) => error instanceof VelmoorError && error.code === 1 && /command 1 has kind 7/.test(error.message),
  );
  assert.equal(s.pixels[0], 0xaa);
  assert.equal(s.pixels[1], 0x333333);
  s.dispose();
});

test('a surface disposed twice is disposed once; using it afterwards throws, other surfaces keep their pixels', () => {
  const a = patterned(64, 64);
  const b = patterned(64, 64);
  const kept = b.pixels.slice();
  a.dispose();
  a.dispose();
  assert.equal(a.disposed, true);
  // The freed block is handed out again; it is not b's.
  const c = raster.createSurface(64, 64);
  raster.clear(c, 0x777777);
  assert.deepEqual(b.pixels, kept);
  for (const use of [() => a.pixels, () => a.toImageData(), () => raster.clear(a, 0), () => raster.renderCommands(a, []), () => raster.swarm(a, 1, 0, 0)]) {
    assert.throws(use, { name: 'TypeError', message: /disposed/ });
  }
  b.dispose();
  c.dispose();
});

test('a 16384 x 16384 surface is past the memory limit: a RangeError, and nothing drawn changes', () => {
  const s = patterned(256, 256);
  const before = s.pixels.slice();
  assert.throws(() => raster.createSurface(16384, 16384), { name: 'RangeError', message: /do not fit in the module's memory/ });
  assert.deepEqual(s.pixels, before);
  // The raster goes on working, with large surfaces too.
  const wide = raster.createSurface(16384, 64);
  raster.renderCommands(wide, [rect(16380, 60, 10, 10, 0xabcdef)], 0x010101, true);
  assert.equal(wide.pixels[63 * 16384 + 16383], 0xabcdef);
  assert.equal(wide.pixels[0], 0x010101);
  wide.dispose();
  s.dispose();
});

test('pixels is one array until the memory grows; growth detaches it and pixels gives a live one', () => {
  const own = otherRaster;
  const s = own.createSurface(16, 16);
  const view = s.pixels;
  assert.equal(s.pixels, view);
  own.clear(s, 0x42);
  // Far more than the module's first memory, so it grows.
  const big = own.createSurface(4096, 4096);
  assert.equal(view.length, 0, 'the old view is detached');
  assert.notEqual(s.pixels, view);
  assert.equal(s.pixels[255], 0x42);
  big.dispose();
  s.dispose();
});

test('a surface of one raster is refused by another', () => {
  const s = otherRaster.createSurface(4, 4);
  assert.throws(() => raster.clear(s, 0), { name: 'TypeError', message: /another raster/ });
  s.dispose();
});
