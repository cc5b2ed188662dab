// The gallery's panels: one function per panel, drawing frame `frame` into
// a surface with the raster. The page animates them; render_png.mjs draws
// one frame of each into a contact sheet.
export const panels = [
  {
    title: 'Star field',
    draw: (raster, s, frame) => raster.starfield(s, 700, frame, 0xffffff, 0x05070f, true),
  },
  {
    title: 'Rectangle field',
    draw: (raster, s, frame) => raster.rectField(s, 250, frame, 0xff8040, 0x40a0ff, 0x101418, true),
  },
  {
    title: 'Swarm',
    draw: (raster, s, frame) => raster.swarm(s, 150, frame, 0x60ff60, 0x0a140a, true),
  },
  {
    title: 'Particles',
    draw: (raster, s, frame) => raster.particles(s, 450, frame, 0xffd040, 0x40d0ff, 0x100818, true),
  },
  {
    title: 'Draw commands',
    draw: (raster, s, frame) => raster.renderCommands(s, clockCommands(s.width, s.height, frame), 0x181818, true),
  },
];

// Rectangles, discs and lines of every thickness: a clock face whose hand
// turns with the frame.
export function clockCommands(width, height, frame) {
  const cx = width >> 1;
  const cy = height >> 1;
  const r = Math.min(cx, cy) - 8;
  const commands = [];
  commands.push({ kind: 2, x1: cx - r, y1: cy - r, x2: 2 * r + 1, color: 0x303848 });
  for (let hour = 0; hour < 12; ++hour) {
    const a = (hour * Math.PI) / 6;
    const x = Math.round(cx + Math.sin(a) * (r - 6));
    const y = Math.round(cy - Math.cos(a) * (r - 6));
    commands.push({ kind: 1, x1: x - 2, y1: y - 2, x2: 5, y2: 5, color: hour % 3 === 0 ? 0xffffff : 0x8090a0 });
  }
  const a = frame * 0.05;
  for (let t = 1; t <= 7; t += 2) {
    const length = r - 10 - t * 4;
    commands.push({ kind: 3, x1: cx, y1: cy, x2: Math.round(cx + Math.sin(a * t) * length), y2: Math.round(cy - Math.cos(a * t) * length), color: 0xff4040 + t * 0x1800, width: t });
  }
  commands.push({ kind: 2, x1: cx - 4, y1: cy - 4, x2: 9, color: 0xffd040 });
  return commands;
}
