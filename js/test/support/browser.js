// Headless Chromium from the system, driven by puppeteer-core, and a server
// of the test's own on 127.0.0.1 for the pages it loads. Chromium comes from
// VELMOOR_CHROMIUM or the PATH; nothing is ever downloaded.
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFile, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.vmgi': 'application/octet-stream',
  '.png': 'image/png',
  '.css': 'text/css',
};

export function findChromium() {
  const configured = process.env.VELMOOR_CHROMIUM;
  if (configured !== undefined && configured !== '') return existsSync(configured) ? configured : null;
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
    }
  }
  return null;
}

// A skip reason, or false when Chromium and puppeteer-core are there.
export async function browserMissing() {
  if (findChromium() === null) return 'no Chromium (install Debian\'s chromium, or set VELMOOR_CHROMIUM)';
  try {
    await import('puppeteer-core');
  } catch {
    return 'no puppeteer-core (run npm ci in js/)';
  }
  return false;
}

// Serves `roots` ({ '/prefix/': folder }) on a free port of 127.0.0.1; no
// path leaves its folder.
export async function serve(roots) {
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const prefix = Object.keys(roots).find((p) => url.pathname.startsWith(p));
    const root = prefix === undefined ? null : path.resolve(roots[prefix]);
    const file = root === null ? null : path.resolve(root, `.${decodeURIComponent(url.pathname.slice(prefix.length - 1))}`);
    if (file === null || (file !== root && !file.startsWith(root + path.sep))) {
      response.writeHead(404).end();
      return;
    }
    readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': mimeTypes[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
      response.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((resolve) => server.close(resolve)) };
}

// Chromium as the tests need it: headless, a fresh profile, and none of its
// connections to the outside (which fail at start on a closed network).
// The sandbox is left on except for root, whom Chromium refuses it.
export async function launch({ gpu = false } = {}) {
  const { default: puppeteer } = await import('puppeteer-core');
  const profile = mkdtempSync(path.join(tmpdir(), 'velmoor-chromium-'));
  const args = [
    '--headless',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-extensions',
    '--hide-scrollbars',
    '--mute-audio',
    `--user-data-dir=${profile}`,
  ];
  // WebGPU is behind a switch on Linux; where the machine has no GPU
  // Chromium gives its software adapter.
  if (gpu) args.push('--enable-unsafe-webgpu');
  else args.push('--disable-gpu');
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), ignoreDefaultArgs: true, args, pipe: true, defaultViewport: { width: 1280, height: 800 } });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  };
  return browser;
}

// A page of `url` once `ready` (a global the page sets) is true; the page's
// errors fail the test that reads `errors`.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(url);
  await page.waitForFunction('window.ready === true || window.failed !== undefined');
  const failed = await page.evaluate(() => window.failed);
  if (failed !== undefined) throw new Error(`the page failed to load: ${failed}`);
  page.errors = errors;
  return page;
}
