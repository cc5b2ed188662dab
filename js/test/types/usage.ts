// Every public name of the package as a TypeScript host uses it; the types
// test compiles this against index.d.ts with strict checks (and `@ts-expect-error`
// lines must be errors).
import { loadRaster, loadTags, requestGpu, VelmoorError } from 'velmoor';
import type { DrawCommand, Gpu, GpuProbe, ImageDataLike, LoadOptions, Operation, PixelArray, Raster, SearchOptions, Surface, TagHits, Tags, Target, TopTagHits, Window } from 'velmoor';

export async function host(canvas: HTMLCanvasElement, wasm: LoadOptions['wasm']): Promise<void> {
  const raster: Raster = await loadRaster({ wasm });
  const s: Surface = raster.createSurface(640, 360);
  const pixels: Uint32Array = s.pixels;
  pixels[0] = 0x102030;
  raster.clear(s, 0x102030);
  const commands: DrawCommand[] = [{ kind: 1, x1: 0, y1: 0, x2: 10, y2: 10, color: 0xff0000 }, { kind: 3, x1: 0, y1: 0, x2: 5, y2: 5, width: 3 }];
  raster.renderCommands(s, commands, 0, true);
  raster.renderCommands(s, new Int32Array(14));
  const plain: PixelArray = { pixels: new Uint32Array(4), width: 2, height: 2 };
  const target: Target = plain;
  raster.starfield(target, 100, 1, 0xffffff, 0, false);
  raster.rectField(s, 100, 1, 0xff0000, 0x0000ff);
  raster.swarm(s, 100, 1, 0x00ff00, 0, 1);
  raster.particles(s, 100, -5, 0xffffff, 0x888888, 0x101010, true);
  const image: ImageData | ImageDataLike = s.toImageData();
  const width: number = image.width + s.width + s.height;
  const win: Window = raster.createWindow(canvas, width, 360, 'title');
  const time: number = await win.beginFrame();
  win.pumpMessages();
  const input: [boolean, boolean, boolean, boolean, boolean, number, number, number, number, number] = [
    win.shouldClose, win.isKeyDown(0x41), win.isKeyPressed(0x1b), win.mouseDown, win.mouseClicked,
    win.mouseDeltaX, win.mouseDeltaY, win.mouseX, win.mouseY, time,
  ];
  win.setCursorHidden(input[0]);
  win.setCursorLocked(true);
  win.setPresentationMode(1);
  win.present(s, 0x000000, true);
  const gone: boolean = win.destroyed || s.disposed;
  win.destroy();
  s.dispose();

  const tags: Tags = await loadTags();
  const bytes: Uint8Array = await tags.read(new Blob([]));
  const options: SearchOptions = { ids: gone };
  const hits: TagHits = tags.search([bytes, bytes.buffer as ArrayBuffer], 0b1011n, 10, options);
  const found: Uint32Array[] = [hits.file, hits.index, hits.score];
  const ids: Uint8Array | undefined = hits.ids;
  const scores: Uint32Array = tags.scoreTags(new BigUint64Array([1n]), 1n);
  const index: Uint8Array = tags.buildIndex(new BigUint64Array([1n, 2n]), ['a', new Uint8Array(2)]);
  try {
    tags.search([index], 0n, 1);
  } catch (error) {
    if (error instanceof VelmoorError) {
      const code: number = error.code;
      const call: string = error.call;
      console.log(code, call, error.message, found, ids, scores);
    }
  }
  const gpu: Gpu = await requestGpu({ wasm });
  const probed: GpuProbe = gpu.probe();
  const onGpu: Surface = raster.createSurface(64, 64);
  await gpu.renderCommands(onGpu, commands, 0x102030, probed.dedicatedVideoMemory + 1000000n);
  await gpu.renderCommands(plain, new Int32Array(7));
  const operations: Operation[] = [{ kind: 4, count: 6, frame: 3, colorA: 0x60ff90, insertAt: 0 }];
  await gpu.renderOperations(onGpu, operations, commands);
  await gpu.renderOperations(onGpu, new Int32Array(6), null, 0x101010);
  const gpuScores: Uint32Array = await gpu.scoreTags(new BigUint64Array([1n]), 1n, 16n);
  const top: TopTagHits = await gpu.topTags(index, 1n, 5);
  console.log(probed.name, gpuScores, top.index, top.score);
  await gpu.trim();
  // @ts-expect-error budgets are bigints
  await gpu.renderCommands(onGpu, commands, 0, 1000);
  // @ts-expect-error the query is a bigint
  tags.search([index], 1, 1);
  // @ts-expect-error surfaces are made by the raster
  raster.clear({ width: 1, height: 1 }, 0);
}
