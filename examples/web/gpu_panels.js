// The GPU's panels, drawn with WebGPU: the draw-command panel's clock on the
// GPU, the pixels where the GPU and the CPU renderers differ (magenta; the
// rest is the CPU's picture, dimmed), and scene operations (a star field and
// a cube field among a few commands) expanded and drawn on the GPU. Where
// the browser has no WebGPU the row says why instead.
import { requestGpu } from 'velmoor';
import { clockCommands } from './scenes.js';

const width = 240;
const height = 135;
const background = 0x181818;

function figure(container, title) {
  const element = document.createElement('figure');
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const caption = document.createElement('figcaption');
  caption.textContent = title;
  element.append(canvas, caption);
  container.append(element);
  return canvas.getContext('2d');
}

// Operations: kind, count, frame, colorA, colorB, insertAt (before which of
// the commands the scene's own commands go).
function operations(frame) {
  return new Int32Array([1, 300, frame, 0x8090b0, 0, 0, 4, 6, frame, 0x60ff90, 0, 1]);
}

export async function createGpuRow(raster, container, heading) {
  let gpu;
  try {
    gpu = await requestGpu();
  } catch (error) {
    heading.textContent = `No GPU panels here: ${error.message}`;
    return null;
  }
  heading.textContent = `On the GPU: WebGPU on ${gpu.probe().name}`;
  const panels = {
    commands: figure(container, 'Draw commands on the GPU'),
    differences: figure(container, 'Differences from the CPU'),
    operations: figure(container, 'Scene operations on the GPU'),
  };
  const onGpu = raster.createSurface(width, height);
  const onCpu = raster.createSurface(width, height);
  const differences = raster.createSurface(width, height);
  const scene = raster.createSurface(width, height);
  const frameBox = [{ kind: 1, x1: 0, y1: 0, x2: width, y2: 2, color: 0x60ff90 }];

  return {
    async draw(frame) {
      const commands = clockCommands(width, height, frame);
      await gpu.renderCommands(onGpu, commands, background);
      raster.renderCommands(onCpu, commands, background, true);
      const gpuPixels = onGpu.pixels;
      const cpuPixels = onCpu.pixels;
      const out = differences.pixels;
      for (let i = 0; i < out.length; ++i) out[i] = gpuPixels[i] !== cpuPixels[i] ? 0xff00ff : (cpuPixels[i] >>> 2) & 0x3f3f3f;
      await gpu.renderOperations(scene, operations(frame), frameBox, 0x05070f);
      panels.commands.putImageData(onGpu.toImageData(), 0, 0);
      panels.differences.putImageData(differences.toImageData(), 0, 0);
      panels.operations.putImageData(scene.toImageData(), 0, 0);
    },
  };
}
