// Where the tests find what they test: the staged package (the wasm build's,
// or VELMOOR_JS_PACKAGE) and the native build their differential tests
// compare with (build/linux, or VELMOOR_NATIVE_BUILD).
import { existsSync } from 'node:fs';
import { fileURLToPath, pathToFileURL } from 'node:url';
import path from 'node:path';

export const repository = fileURLToPath(new URL('../../../', import.meta.url));
export const packageDir = process.env.VELMOOR_JS_PACKAGE ?? path.join(repository, 'build/wasm/js/velmoor');
export const nativeBuild = process.env.VELMOOR_NATIVE_BUILD ?? path.join(repository, 'build/linux');

if (!existsSync(path.join(packageDir, 'lib/velmoor.wasm'))) {
  throw new Error(`no staged package in ${packageDir}: build the wasm preset first (cmake --build --preset wasm)`);
}

export const velmoor = await import(pathToFileURL(path.join(packageDir, 'node.js')).href);
