// The native library's answers: velmoor_raster_oracle (tests/js/) draws what
// it is asked with VelmoorRaster; velmoor-tags is the processor engine.
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { nativeBuild } from './package.js';

export const oraclePath = path.join(nativeBuild, 'tests/bin/velmoor_raster_oracle');
export const tagsToolPath = path.join(nativeBuild, 'bin/velmoor-tags');

// Why the native side cannot answer (a skip reason), or false when it can.
export function nativeMissing(file) {
  return existsSync(file) ? false : `${file} is not built (build the linux preset, or set VELMOOR_NATIVE_BUILD)`;
}

export const calls = { renderCommands: 1, starfield: 2, rectField: 3, swarm: 4, particles: 5 };

// Each request: { call, width, height, initial, args: [6 ints], commands?: Int32Array }.
// Answers: { result, pixels: Uint32Array }, in order, from one run of the oracle.
export function askOracle(requests) {
  const parts = [];
  for (const r of requests) {
    const header = new Int32Array(12);
    header.set([calls[r.call], r.width, r.height, r.initial | 0, ...r.args.map((v) => v | 0)]);
    header[11] = r.commands ? r.commands.length : 0;
    parts.push(Buffer.from(header.buffer));
    if (r.commands) parts.push(Buffer.from(r.commands.buffer, r.commands.byteOffset, r.commands.byteLength));
  }
  const run = spawnSync(oraclePath, [], { input: Buffer.concat(parts), maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`velmoor_raster_oracle failed (${run.status}): ${run.stderr}`);
  const out = run.stdout;
  const answers = [];
  let at = 0;
  for (const r of requests) {
    const result = out.readUInt32LE(at);
    const count = r.width * r.height;
    const pixels = new Uint32Array(count);
    Buffer.from(pixels.buffer).set(out.subarray(at + 4, at + 4 + count * 4));
    at += 4 + count * 4;
    answers.push({ result, pixels });
  }
  return answers;
}

// `velmoor-tags query --engine cpu --threads 1` over the files: hits as
// { file, index, score } in its order.
export function queryTool(files, query, k) {
  const run = spawnSync(tagsToolPath, ['query', '--engine', 'cpu', '--threads', '1', ...files, `0x${query.toString(16)}`, String(k)], {
    encoding: 'utf8',
    maxBuffer: 1 << 28,
  });
  if (run.status !== 0) throw new Error(`velmoor-tags failed (${run.status}): ${run.stderr}`);
  const lines = run.stdout.trim().split('\n');
  if (lines[0] === 'no record shares a tag with the query') return [];
  // Header, then "FILE INDEX SCORE ID" (FILE only with several files).
  return lines.slice(1).map((line) => {
    const words = line.trim().split(/\s+/);
    const several = files.length > 1;
    return {
      file: several ? files.indexOf(words[0]) : 0,
      index: Number(words[several ? 1 : 0]),
      score: Number(words[several ? 2 : 1]),
    };
  });
}
