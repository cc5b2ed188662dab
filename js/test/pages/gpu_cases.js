// The page's half of the WebGPU differential tests (gpu.test.js): fetches a
// request and the native library's answer (support/gpu_fixtures.js), makes
// the same call through the package on WebGPU and says how they compare.

async function words(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return response.arrayBuffer();
}

const pair = (w, at) => BigInt(w[at] >>> 0) | (BigInt(w[at + 1] >>> 0) << 32n);

function firstDifference(expected, actual, width) {
  if (expected.length !== actual.length) return `${actual.length} values, natively ${expected.length}`;
  for (let i = 0; i < expected.length; ++i) {
    if (expected[i] !== actual[i]) {
      const where = width === undefined ? `value ${i}` : `pixel (${i % width}, ${Math.floor(i / width)})`;
      return `${where}: WebGPU 0x${actual[i].toString(16)}, natively 0x${expected[i].toString(16)}`;
    }
  }
  return null;
}

// The result code of `call` (0, or a VelmoorError's code) and its value.
async function outcome(call) {
  try {
    return { result: 0, value: await call() };
  } catch (error) {
    if (error?.name !== 'VelmoorError') throw error;
    return { result: error.code, value: undefined };
  }
}

const untouchedPixel = 0xdeadbeef;

// Drawing calls draw into a surface of `raster` that starts as the native
// buffer does (every pixel 0xDEADBEEF), so untouched pixels compare too.
export async function runCase(gpu, raster, name) {
  const request = new Int32Array(await words(`/fixtures/${name}.in`));
  const answer = new Uint32Array(await words(`/fixtures/${name}.out`));
  const call = request[0];
  const query = pair(request, 7);
  const budget = pair(request, 9);
  const payload = request.subarray(12);
  if (call === 1 || call === 2) {
    const [width, height, background] = [request[1], request[2], request[3] >>> 0];
    const sized = width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
    const surface = sized ? raster.createSurface(width, height) : null;
    const target = surface ?? { pixels: new Uint32Array(1), width, height };
    target.pixels.fill(untouchedPixel);
    const operations = payload.subarray(0, request[5]);
    const commands = request[6] < 0 ? null : payload.subarray(request[5], request[5] + request[6]);
    const { result } = await outcome(() =>
      call === 1 ? gpu.renderCommands(target, commands, background, budget) : gpu.renderOperations(target, operations, commands, background, budget),
    );
    const difference = sized ? firstDifference(answer.subarray(1), target.pixels, width) : null;
    surface?.dispose();
    return { result, expected: answer[0], difference };
  }
  if (call === 3) {
    const masks = new BigUint64Array(payload.buffer, payload.byteOffset, request[1]);
    const { result, value } = await outcome(() => gpu.scoreTags(masks, query, budget));
    const expectedScores = answer.subarray(1);
    const difference = answer[0] === 0 && result === 0 ? firstDifference(expectedScores, value) : null;
    return { result, expected: answer[0], difference };
  }
  const bytes = new Uint8Array(payload.buffer, payload.byteOffset, request[1]);
  const { result, value } = await outcome(() => gpu.topTags(bytes, query, request[4], budget));
  const count = answer[1];
  const expected = { index: Array.from(answer.subarray(2, 2 + count)), score: Array.from(answer.subarray(2 + count, 2 + 2 * count)) };
  const actual = value === undefined ? { index: [], score: [] } : { index: Array.from(value.index), score: Array.from(value.score) };
  const same = JSON.stringify(actual) === JSON.stringify(expected);
  return { result, expected: answer[0], difference: same ? null : `hits ${JSON.stringify(actual)}, natively ${JSON.stringify(expected)}` };
}

// For the tests of faults: a few commands, a fresh 64 x 64 surface of 7s,
// a call's result code, and whether a surface still holds only 7s.
export const commands = new Int32Array([1, 2, 2, 20, 10, 0xff0000, 0, 2, 30, 5, 21, 0, 0x00ff00, 0, 3, 0, 60, 63, 30, 0x0000ff, 3]);

export function freshSurface(raster) {
  const surface = raster.createSurface(64, 64);
  surface.pixels.fill(7);
  return surface;
}

export async function codeOf(promise) {
  try {
    await promise;
    return 0;
  } catch (error) {
    return error.name === 'VelmoorError' ? error.code : `${error.name}: ${error.message}`;
  }
}

export const untouched = (surface) => surface.pixels.every((p) => p === 7);
export const samePixels = (a, b) => a.pixels.length === b.pixels.length && a.pixels.every((p, i) => p === b.pixels[i]);
