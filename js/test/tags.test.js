// Tag index files and the search through the package: building and reading
// files, the header and size checks (result 5), the order of hits and the
// refusals.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { packageDir, velmoor } from './support/package.js';

const { loadTags, VelmoorError } = velmoor;
const tags = await loadTags();

const isCode = (code, pattern) => (error) => error instanceof VelmoorError && error.code === code && (pattern === undefined || pattern.test(error.message));

test('buildIndex writes the header and the records, ids in the free bytes', () => {
  const file = tags.buildIndex(new BigUint64Array([0x8000000000000001n, 6n]), ['first', new Uint8Array([1, 2, 3])]);
  assert.equal(file.length, 32 + 2 * 24);
  const view = new DataView(file.buffer);
  assert.equal(new TextDecoder().decode(file.subarray(0, 4)), 'VMGI');
  assert.equal(view.getUint32(4, true), 1);
  assert.equal(view.getBigUint64(16, true), 2n);
  assert.equal(view.getUint32(24, true), 24);
  assert.equal(new TextDecoder().decode(file.subarray(32, 37)), 'first');
  assert.equal(file[37], 0);
  assert.equal(view.getBigUint64(48, true), 0x8000000000000001n);
  assert.deepEqual([...file.subarray(56, 59)], [1, 2, 3]);
  assert.equal(view.getBigUint64(72, true), 6n);

  assert.throws(() => tags.buildIndex(new BigUint64Array(0)), RangeError);
  assert.throws(() => tags.buildIndex([1n]), TypeError);
  assert.throws(() => tags.buildIndex(new BigUint64Array(2), ['a']), RangeError);
  assert.throws(() => tags.buildIndex(new BigUint64Array(1), ['seventeen bytes!!']), RangeError);
  assert.throws(() => tags.buildIndex(new BigUint64Array(1), [7]), TypeError);
});

// A valid file, then the same broken in each way the reader refuses.
const valid = tags.buildIndex(new BigUint64Array([1n, 3n, 7n]));
function broken(change) {
  const copy = valid.slice();
  change(new DataView(copy.buffer), copy);
  return copy;
}
const brokenFiles = [
  ['a header alone (record count 0)', broken((v) => v.setBigUint64(16, 0n, true)).subarray(0, 32), /record count 0/],
  ['one byte short', valid.subarray(0, valid.length - 1), /not 32 \+ 24 x 3/],
  ['one byte long', Uint8Array.from([...valid, 0]), /not 32 \+ 24 x 3/],
  ['a wrong magic', broken((v) => v.setUint8(0, 0x58)), /VMGI/],
  ['version 2', broken((v) => v.setUint32(4, 2, true)), /version is 2/],
  ['record size 16', broken((v) => v.setUint32(24, 16, true)), /record size is 16/],
  ['a record count of 2^32', broken((v) => v.setBigUint64(16, 2n ** 32n, true)), /outside 1\.\.4294967295/],
  ['fewer bytes than a header', valid.subarray(0, 31), /fewer than the 32/],
];

test('truncated or corrupted index files in memory are refused with result 5, naming the source', () => {
  for (const [what, bytes, reason] of brokenFiles) {
    assert.throws(() => tags.search([valid, bytes], 1n, 3), isCode(5, new RegExp(`source 1 is not a tag index file: .*${reason.source}`)), what);
  }
  // Bytes the reader never looks at are free.
  const reserved = broken((v, bytes) => {
    bytes.fill(0xee, 8, 16);
    bytes.fill(0xee, 28, 32);
    bytes.fill(0xee, 32, 48);
  });
  assert.deepEqual(tags.search([reserved], 7n, 1).index, Uint32Array.of(2));
});

test('tags.read checks what it reads: paths in Node, Blobs and Files', async (t) => {
  const folder = mkdtempSync(path.join(tmpdir(), 'velmoor-read-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const good = path.join(folder, 'good.vmgi');
  writeFileSync(good, valid);
  assert.deepEqual(await tags.read(good), valid);
  assert.deepEqual(await tags.read(new URL(`file://${good}`)), valid);
  assert.deepEqual(await tags.read(new Blob([valid])), valid);
  for (const [what, bytes, reason] of brokenFiles) {
    const name = path.join(folder, 'bad.vmgi');
    writeFileSync(name, bytes);
    await assert.rejects(tags.read(name), isCode(5, reason), what);
    await assert.rejects(tags.read(new Blob([bytes])), isCode(5, reason), what);
  }
  await assert.rejects(tags.read(path.join(folder, 'missing.vmgi')), isCode(5, /cannot read/));
  await assert.rejects(tags.read(folder), isCode(5, /cannot read/));
  await assert.rejects(tags.read(42), TypeError);
});

test('hits come best first, ties by file then index, at most k, never a score of 0', () => {
  // Records 3 and 7 both score 5 against the query; record 1 scores 6.
  const masks = new BigUint64Array(10);
  masks[1] = 0b111111n;
  masks[3] = 0b11111n;
  masks[7] = 0b11111n;
  masks[8] = 0b1n << 40n; // shares no tag
  const file = tags.buildIndex(masks);
  const query = 0b111111n;
  const hits = tags.search([file], query, 10);
  assert.deepEqual(hits, { file: Uint32Array.of(0, 0, 0), index: Uint32Array.of(1, 3, 7), score: Uint32Array.of(6, 5, 5) });
  assert.deepEqual(tags.search([file], query, 2).index, Uint32Array.of(1, 3));
  // Over two files, the first file's equal scores come first.
  const both = tags.search([file, file.buffer], query, 4);
  assert.deepEqual([...both.file], [0, 1, 0, 0]);
  assert.deepEqual([...both.index], [1, 1, 3, 7]);
  // k far above the records, and a query no record shares.
  assert.equal(tags.search([file], query, 4294967295).index.length, 3);
  assert.equal(tags.search([file], 1n << 63n, 5).index.length, 0);
  // The records' free bytes, when asked for.
  const named = tags.buildIndex(new BigUint64Array([1n, 1n]), ['zero', 'one']);
  const withIds = tags.search([named], 1n, 2, { ids: true });
  assert.equal(new TextDecoder().decode(withIds.ids.subarray(16, 19)), 'one');
});

test('search and scoreTags refusals: the library\'s with result 1, JavaScript\'s as TypeError or RangeError', () => {
  assert.throws(() => tags.search([valid], 0n, 3), isCode(1, /query 0/));
  assert.throws(() => tags.search([valid], 1n, 0), isCode(1, /k is 0/));
  assert.throws(() => tags.search([], 1n, 3), isCode(1, /no sources/));
  assert.throws(() => tags.scoreTags(new BigUint64Array(0), 1n), isCode(1));
  assert.throws(() => tags.scoreTags(new BigUint64Array(3), 0n), isCode(1));
  assert.throws(() => tags.search(valid, 1n, 3), TypeError);
  assert.throws(() => tags.search(['file.vmgi'], 1n, 3), TypeError);
  assert.throws(() => tags.search([valid], 1, 3), TypeError);
  assert.throws(() => tags.search([valid], -1n, 3), RangeError);
  assert.throws(() => tags.search([valid], 2n ** 64n, 3), RangeError);
  assert.throws(() => tags.search([valid], 1n, 2 ** 32), RangeError);
  assert.throws(() => tags.search([valid], 1n, 3, { ids: 'yes' }), TypeError);
  assert.throws(() => tags.scoreTags(new BigInt64Array(3), 1n), TypeError);
});

test('scoreTags counts the shared tags of every mask, in pieces for many masks', () => {
  const count = (1 << 20) + 1000;
  const masks = new BigUint64Array(count);
  for (let i = 0; i < count; ++i) masks[i] = BigInt(i) * 0x9e3779b97f4a7c15n & 0xffffffffffffffffn;
  const query = 0xf0f0f0f0ffff0000n;
  const scores = tags.scoreTags(masks, query);
  assert.equal(scores.length, count);
  for (const i of [0, 1, 12345, 1 << 20, count - 1]) {
    let expected = 0;
    for (let v = masks[i] & query; v !== 0n; v >>= 1n) expected += Number(v & 1n);
    assert.equal(scores[i], expected, `mask ${i}`);
  }
});

test('a search the module has no memory for is result 4, and the module goes on', async () => {
  // The package's own pieces, to leave the module little room.
  const lib = (name) => import(pathToFileURL(path.join(packageDir, 'lib', name)).href);
  const [{ instantiate }, { platform }, { Tags }] = await Promise.all([lib('module.js'), lib('platform_node.js'), lib('tags.js')]);
  const host = await instantiate(platform);
  const own = new Tags(host, platform);
  const records = 3000000;
  const file = own.buildIndex(new BigUint64Array(records).fill(1n));
  const taken = host.allocate(900 << 20);
  assert.notEqual(taken, 0);
  assert.throws(() => own.search([file], 1n, records), isCode(4, /ran out of memory/));
  host.free(taken);
  assert.deepEqual(own.search([file], 1n, 3).index, Uint32Array.of(0, 1, 2));
});
