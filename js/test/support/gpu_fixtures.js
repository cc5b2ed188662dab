// The native GPU library's answers for the WebGPU tests: requests written as
// files N.in of a folder, answered by velmoor_gpu_oracle (tests/js/, the
// native library on Vulkan) as N.out; the page loads both over the test
// server (pages/gpu_cases.js), makes the same call and compares.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { nativeBuild } from './package.js';

export const gpuOraclePath = path.join(nativeBuild, 'tests/bin/velmoor_gpu_oracle');
export const anyBudget = 0xffffffffffffffffn;

const calls = { renderCommands: 1, renderOperations: 2, scoreTags: 3, topTags: 4 };

// The request as the oracle reads it (tests/js/gpu_oracle.cpp).
export function encodeRequest(r) {
  const header = new Int32Array(12);
  const query = r.query ?? 0n;
  const budget = r.budget ?? anyBudget;
  header[0] = calls[r.call];
  header[3] = r.background ?? 0;
  header[4] = r.k ?? 0;
  header[7] = Number(query & 0xffffffffn) | 0;
  header[8] = Number(query >> 32n) | 0;
  header[9] = Number(budget & 0xffffffffn) | 0;
  header[10] = Number(budget >> 32n) | 0;
  let payload;
  if (r.call === 'renderCommands' || r.call === 'renderOperations') {
    const operations = r.operations ?? new Int32Array(0);
    header[1] = r.width;
    header[2] = r.height;
    header[5] = operations.length;
    header[6] = r.commands === null ? -1 : r.commands.length;
    payload = [operations, r.commands ?? new Int32Array(0)];
  } else if (r.call === 'scoreTags') {
    header[1] = r.masks.length;
    payload = [new Int32Array(r.masks.buffer, r.masks.byteOffset, r.masks.length * 2)];
  } else {
    header[1] = r.bytes.length;
    const padded = new Uint8Array(Math.ceil(r.bytes.length / 4) * 4);
    padded.set(r.bytes);
    payload = [new Int32Array(padded.buffer)];
  }
  return Buffer.concat([header, ...payload].map((words) => Buffer.from(words.buffer, words.byteOffset, words.byteLength)));
}

// A folder of requests and, once answered, the oracle's answers.
export class Fixtures {
  constructor() {
    this.folder = mkdtempSync(path.join(tmpdir(), 'velmoor-gpu-fixtures-'));
  }

  add(name, request) {
    writeFileSync(path.join(this.folder, `${name}.in`), encodeRequest(request));
    return name;
  }

  // Runs the oracle over every request added.
  answer() {
    const run = spawnSync(gpuOraclePath, [this.folder], {
      encoding: 'utf8',
      // The driver's shader cache stays in the build, as for the native tests.
      env: { ...process.env, XDG_CACHE_HOME: path.join(nativeBuild, 'tests/gpu-cache') },
    });
    if (run.status !== 0) throw new Error(`velmoor_gpu_oracle failed (${run.status}): ${run.stderr}`);
  }

  remove() {
    rmSync(this.folder, { recursive: true, force: true });
  }
}
