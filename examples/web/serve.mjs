// Serves this example page and the velmoor package on 127.0.0.1:
//   node serve.mjs [--port N] [--package DIR]
// The package is the one installed beside this script (node_modules), or
// the repository's wasm build, or --package DIR.
import { createServer } from 'node:http';
import { existsSync, readFile } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : undefined;
};

function packageFolder() {
  const given = option('--package');
  if (given !== undefined) return path.resolve(given);
  try {
    return path.dirname(createRequire(path.join(process.cwd(), 'index.js')).resolve('velmoor/package.json'));
  } catch {
    const built = path.join(here, '../../build/wasm/js/velmoor');
    if (existsSync(built)) return built;
  }
  throw new Error('no velmoor package: install it (npm install velmoor), build the wasm preset, or pass --package DIR');
}

const roots = { '/velmoor/': packageFolder(), '/': here };
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm', '.json': 'application/json' };

const server = createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  const prefix = Object.keys(roots).find((p) => url.pathname.startsWith(p));
  const root = path.resolve(roots[prefix]);
  let file = path.resolve(root, `.${decodeURIComponent(url.pathname.slice(prefix.length - 1))}`);
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(404).end();
    return;
  }
  if (file === root) file = path.join(root, 'index.html');
  readFile(file, (error, body) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(body);
  });
});

server.listen(Number(option('--port') ?? 0), '127.0.0.1', () => {
  const url = `http://127.0.0.1:${server.address().port}/`;
  // The first line is the address, for scripts that start this one.
  console.log(url);
  console.error(`serving the example and ${roots['/velmoor/']} at ${url} (Ctrl+C stops)`);
});
