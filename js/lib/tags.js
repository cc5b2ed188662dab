// Tag index files and the processor engine's search over them: the same
// reader checks, scoring and top-K selection as `velmoor-tags query
// --engine cpu`, on files the page or the Node script holds in memory.
//
// A tag index file: a 32-byte little-endian header ("VMGI", version 1,
// record count, record size 24) followed by 24-byte records, 16 bytes free
// for the writer (an id) and the record's 64-bit tag mask.

import { bytesOf, describe, flag, uint32, uint64 } from './arguments.js';
import { VelmoorError } from './errors.js';

const headerSize = 32;
const recordSize = 24;
const idSize = 16;
// A VelmoorTagHit: file, index, score.
const hitSize = 12;
const maxRecords = 0xffffffff;
// Masks scored per call of the module, so no array needs its whole size there.
const scoreChunk = 1 << 20;

// TagIndexFault (gpu/tags/tag_index_format.h) in words.
function faultText(fault, bytes) {
  switch (fault) {
    case 1:
      return `it has ${bytes.length} bytes, fewer than the 32 of a header`;
    case 2:
      return 'it does not start with "VMGI"';
    case 3:
      return `its version is ${new DataView(bytes.buffer, bytes.byteOffset).getUint32(4, true)}, not 1`;
    case 4:
      return `its record size is ${new DataView(bytes.buffer, bytes.byteOffset).getUint32(24, true)}, not 24`;
    case 5:
      return `its record count ${new DataView(bytes.buffer, bytes.byteOffset).getBigUint64(16, true)} is outside 1..4294967295`;
    case 6: {
      const count = new DataView(bytes.buffer, bytes.byteOffset).getBigUint64(16, true);
      return `it has ${bytes.length} bytes, not 32 + 24 x ${count} = ${32n + 24n * count}`;
    }
    default:
      return 'it fails its checks';
  }
}

function utf8Id(id, i, call) {
  if (id instanceof Uint8Array) {
    if (id.length > idSize) throw new RangeError(`${call}: id ${i} has ${id.length} bytes; an id holds at most ${idSize}`);
    return id;
  }
  if (typeof id !== 'string') throw new TypeError(`${call}: id ${i} must be a string or a Uint8Array, not ${describe(id)}`);
  const bytes = new TextEncoder().encode(id);
  if (bytes.length > idSize) throw new RangeError(`${call}: id ${i} is ${bytes.length} bytes long in UTF-8; an id holds at most ${idSize}`);
  return bytes;
}

export class Tags {
  #host;
  #platform;

  constructor(host, platform) {
    this.#host = host;
    this.#platform = platform;
  }

  // The header check of the library's reader: the record count, or the
  // TagIndexFault (1..6) saying why `bytes` is not a tag index.
  #inspect(bytes) {
    const host = this.#host;
    const scratch = host.scratch('tagHeader', headerSize + 16);
    if (scratch === 0) throw new RangeError('tags: the module has no memory left');
    host.u8.set(bytes.subarray(0, Math.min(bytes.length, headerSize)), scratch);
    const counts = scratch + headerSize;
    const result = host.exports.VelmoorGpu_CheckTagIndex(scratch, BigInt(bytes.length), counts, counts + 8);
    return { ok: result === 0, records: Number(host.u64[counts / 8]), fault: host.u32[(counts + 8) / 4] };
  }

  // A tag index file's bytes: from a Blob or File, or (in Node) from a path
  // or file: URL, checked as the library's reader checks it.
  async read(source) {
    const call = 'tags.read';
    let bytes;
    let name;
    if (typeof Blob !== 'undefined' && source instanceof Blob) {
      name = typeof source.name === 'string' ? source.name : 'the Blob';
      bytes = new Uint8Array(await source.arrayBuffer());
    } else if (typeof source === 'string' || source instanceof URL) {
      name = String(source);
      if (this.#platform.readPath === undefined) {
        throw new TypeError(`${call}: ${JSON.stringify(name)} is a path, which only Node can read; pass a Blob or File here`);
      }
      try {
        bytes = await this.#platform.readPath(source);
      } catch (error) {
        throw new VelmoorError(5, call, `cannot read ${name}: ${error.message}`, { cause: error });
      }
    } else {
      throw new TypeError(`${call}: the source must be a Blob, a File or (in Node) a path, not ${describe(source)}`);
    }
    const header = this.#inspect(bytes);
    if (!header.ok) throw new VelmoorError(5, call, `${name} is not a tag index file: ${faultText(header.fault, bytes)}`);
    return bytes;
  }

  // The best k records of all `sources` (tag index files as Uint8Arrays or
  // ArrayBuffers) sharing the most tags with `query`: higher score first,
  // then the earlier source, then the lower index; records sharing no tag
  // are never returned. options.ids: also the records' 16 free bytes.
  search(sources, query, k, options = {}) {
    const call = 'tags.search';
    if (!Array.isArray(sources)) throw new TypeError(`${call}: sources must be an array of Uint8Arrays or ArrayBuffers, not ${describe(sources)}`);
    const list = sources.map((source, i) => bytesOf(source, `source ${i}`, call));
    const q = uint64(query, 'query', call);
    const best = uint32(k, 'k', call);
    if (options === null || typeof options !== 'object') throw new TypeError(`${call}: options must be an object, not ${describe(options)}`);
    const wantIds = options.ids === undefined ? false : flag(options.ids, 'options.ids', call) !== 0;

    const headers = list.map((bytes) => this.#inspect(bytes));
    const records = headers.reduce((sum, h) => sum + (h.ok ? h.records : 0), 0);
    // No answer is longer than all the records: room for that many, at least 1.
    const room = best === 0 ? 0 : Math.max(1, Math.min(best, records));

    const host = this.#host;
    const sizes = host.allocate(Math.max(list.length, 1) * 8);
    const out = host.allocate(Math.max(room, 1) * (hitSize + (wantIds ? idSize : 0)) + 8);
    try {
      if (sizes === 0 || out === 0) throw new VelmoorError(4, call, `the module has no memory left for ${room} hits`);
      list.forEach((bytes, i) => {
        host.u64[sizes / 8 + i] = BigInt(bytes.length);
      });
      // VelmoorTagHit records { file, index, score }, then the counts, then the ids.
      const hits = out;
      const count = hits + Math.max(room, 1) * hitSize;
      const failed = count + 4;
      const ids = wantIds ? failed + 4 : 0;
      const result = host.parts.tagSources.during(list, () =>
        host.exports.VelmoorGpu_SearchTagSources(sizes, list.length, q, room, hits, ids, count, failed),
      );
      if (result === 5) {
        const i = host.u32[failed / 4];
        throw new VelmoorError(5, call, `source ${i} is not a tag index file: ${faultText(headers[i].fault, list[i])}`);
      }
      if (result === 1) {
        throw new VelmoorError(1, call, list.length === 0 ? 'there are no sources' : q === 0n ? 'the query 0 has no tags' : 'k is 0');
      }
      if (result !== 0) throw new VelmoorError(result, call, result === 4 ? `the module ran out of memory for the search (k ${best})` : undefined);
      const n = host.u32[count / 4];
      const words = host.u32.subarray(hits / 4, hits / 4 + n * 3);
      const found = { file: new Uint32Array(n), index: new Uint32Array(n), score: new Uint32Array(n) };
      for (let i = 0; i < n; ++i) {
        found.file[i] = words[3 * i];
        found.index[i] = words[3 * i + 1];
        found.score[i] = words[3 * i + 2];
      }
      if (wantIds) found.ids = host.u8.slice(ids, ids + n * idSize);
      return found;
    } finally {
      host.free(sizes);
      host.free(out);
    }
  }

  // score[i] = the number of tags masks[i] shares with query (popcount of
  // their AND), on the processor.
  scoreTags(masks, query) {
    const call = 'tags.scoreTags';
    if (!(masks instanceof BigUint64Array)) throw new TypeError(`${call}: masks must be a BigUint64Array, not ${describe(masks)}`);
    const q = uint64(query, 'query', call);
    if (masks.length > maxRecords) throw new RangeError(`${call}: ${masks.length} masks are more than ${maxRecords}`);
    const host = this.#host;
    const chunk = Math.max(1, Math.min(masks.length, scoreChunk));
    const input = host.scratch('scoreMasks', chunk * 8);
    const output = host.scratch('scoreResults', chunk * 4);
    if (input === 0 || output === 0) throw new RangeError(`${call}: the module has no memory left`);
    const scores = new Uint32Array(masks.length);
    let first = 0;
    do {
      const n = Math.min(chunk, masks.length - first);
      host.u64.set(masks.subarray(first, first + n), input / 8);
      const result = host.exports.VelmoorGpu_ScoreTagsOnCpu(input, n, q, output);
      if (result !== 0) throw new VelmoorError(result, call, masks.length === 0 ? 'there are no masks' : 'the query 0 has no tags');
      scores.set(host.u32.subarray(output / 4, output / 4 + n), first);
      first += n;
    } while (first < masks.length);
    return scores;
  }

  // A tag index file of the masks, record i holding masks[i] and ids[i]
  // (a string of at most 16 bytes in UTF-8, or the bytes; zeros without).
  buildIndex(masks, ids = undefined) {
    const call = 'tags.buildIndex';
    if (!(masks instanceof BigUint64Array)) throw new TypeError(`${call}: masks must be a BigUint64Array, not ${describe(masks)}`);
    if (masks.length === 0) throw new RangeError(`${call}: a tag index holds at least one record`);
    if (masks.length > maxRecords) throw new RangeError(`${call}: ${masks.length} masks are more than ${maxRecords}`);
    let idBytes = null;
    if (ids !== undefined && ids !== null) {
      if (!Array.isArray(ids)) throw new TypeError(`${call}: ids must be an array, not ${describe(ids)}`);
      if (ids.length !== masks.length) throw new RangeError(`${call}: ${ids.length} ids for ${masks.length} masks`);
      idBytes = ids.map((id, i) => utf8Id(id, i, call));
    }
    const file = new Uint8Array(headerSize + recordSize * masks.length);
    const header = new DataView(file.buffer);
    header.setUint32(0, 0x49474d56, true);
    header.setUint32(4, 1, true);
    header.setBigUint64(16, BigInt(masks.length), true);
    header.setUint32(24, recordSize, true);
    // Every mask lies 8-aligned (32 + 24 i + 16): one array over the file.
    const words = new BigUint64Array(file.buffer);
    const littleEndian = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
    for (let i = 0; i < masks.length; ++i) {
      if (littleEndian) words[6 + 3 * i] = masks[i];
      else header.setBigUint64(48 + 24 * i, masks[i], true);
    }
    if (idBytes !== null) idBytes.forEach((id, i) => file.set(id, headerSize + recordSize * i));
    return file;
  }
}
