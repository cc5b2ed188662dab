// The TypeScript declarations cover every public name as a host uses it,
// under strict checks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { packageDir } from './support/package.js';

const require = createRequire(import.meta.url);
let tsc = null;
try {
  tsc = require.resolve('typescript/bin/tsc');
} catch {
  // Skipped below.
}

test('index.d.ts declares every public name, and a strict TypeScript host compiles against it', { skip: tsc === null ? 'no typescript (run npm ci in js/)' : false }, (t) => {
  const folder = mkdtempSync(path.join(tmpdir(), 'velmoor-types-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  assert.ok(existsSync(path.join(packageDir, 'index.d.ts')));
  writeFileSync(
    path.join(folder, 'tsconfig.json'),
    JSON.stringify({
      compilerOptions: {
        strict: true,
        noEmit: true,
        target: 'es2022',
        lib: ['es2022', 'dom'],
        module: 'esnext',
        moduleResolution: 'bundler',
        types: [],
        baseUrl: folder,
        paths: { velmoor: [path.join(packageDir, 'index.d.ts')] },
      },
      files: [path.join(path.dirname(new URL(import.meta.url).pathname), 'types/usage.ts')],
    }),
  );
  const run = spawnSync(process.execPath, [tsc, '-p', path.join(folder, 'tsconfig.json')], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stdout + run.stderr);
});

test('both entry points export exactly the declared names', async () => {
  const web = await import(path.join(packageDir, 'index.js'));
  const node = await import(path.join(packageDir, 'node.js'));
  assert.deepEqual(Object.keys(web).sort(), ['VelmoorError', 'loadRaster', 'loadTags', 'requestGpu']);
  assert.deepEqual(Object.keys(node).sort(), ['VelmoorError', 'loadRaster', 'loadTags', 'requestGpu']);
});
