// Draws the logo and icon artwork in the brand colours and writes it as PNG files. The output is
// committed; run this again only when the artwork changes (`npm run artwork`).
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";

const webDir = join(dirname(fileURLToPath(import.meta.url)), "..");

const VIOLET = [0x81, 0x4e, 0xdf];
const IRON = [0x11, 0x0f, 0x0d];
const IRON_2 = [0x1a, 0x17, 0x14];
const PALE = [0xf2, 0xf4, 0xf1];

// ---- PNG encoding (8-bit RGBA, no interlace) ----

const CRC_TABLE = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "latin1");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0; // no filter
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(raw, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// ---- Shapes as distance functions (pixels; negative inside), drawn with one pixel of smoothing ----

function segmentDistance(px, py, ax, ay, bx, by) {
  const dx = bx - ax;
  const dy = by - ay;
  const len2 = dx * dx + dy * dy;
  const t = len2 === 0 ? 0 : Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / len2));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A stroked polyline of points [[x, y], ...] with the given width.
function stroke(points, width, color) {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  const pad = width / 2 + 2;
  return {
    color,
    box: [Math.min(...xs) - pad, Math.min(...ys) - pad, Math.max(...xs) + pad, Math.max(...ys) + pad],
    distance(px, py) {
      let best = Infinity;
      for (let i = 1; i < points.length; i++) {
        const [ax, ay] = points[i - 1];
        const [bx, by] = points[i];
        best = Math.min(best, segmentDistance(px, py, ax, ay, bx, by));
      }
      return best - width / 2;
    },
  };
}

function disc(cx, cy, r, color) {
  return { color, box: [cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2], distance: (px, py) => Math.hypot(px - cx, py - cy) - r };
}

function roundedSquare(x, y, size, radius, color) {
  return {
    color,
    box: [x - 2, y - 2, x + size + 2, y + size + 2],
    distance(px, py) {
      const half = size / 2;
      const qx = Math.abs(px - (x + half)) - (half - radius);
      const qy = Math.abs(py - (y + half)) - (half - radius);
      return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - radius;
    },
  };
}

// Points along an elliptical arc, angles in radians (0 = right, growing clockwise on screen).
function arc(cx, cy, rx, ry, from, to, steps = 48) {
  const points = [];
  for (let i = 0; i <= steps; i++) {
    const a = from + ((to - from) * i) / steps;
    points.push([cx + rx * Math.cos(a), cy + ry * Math.sin(a)]);
  }
  return points;
}

function render(width, height, shapes) {
  const rgba = Buffer.alloc(width * height * 4);
  for (const shape of shapes) {
    const x0 = Math.max(0, Math.floor(shape.box[0]));
    const y0 = Math.max(0, Math.floor(shape.box[1]));
    const x1 = Math.min(width, Math.ceil(shape.box[2]));
    const y1 = Math.min(height, Math.ceil(shape.box[3]));
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        const coverage = Math.max(0, Math.min(1, 0.5 - shape.distance(x + 0.5, y + 0.5)));
        if (coverage === 0) continue;
        const i = (y * width + x) * 4;
        // Source-over compositing in straight alpha.
        const dstA = rgba[i + 3] / 255;
        const outA = coverage + dstA * (1 - coverage);
        for (let c = 0; c < 3; c++) {
          const mixed = (shape.color[c] * coverage + rgba[i + c] * dstA * (1 - coverage)) / outA;
          rgba[i + c] = Math.round(mixed);
        }
        rgba[i + 3] = Math.round(outA * 255);
      }
    }
  }
  return rgba;
}

// ---- The mark: a ring with a violet tail and node, drawn in a box of `size` at (x, y) ----

function mark(x, y, size, ringColor) {
  const c = size / 2;
  const w = size * 0.12;
  const r = size * 0.5 - w / 2 - size * 0.04;
  return [
    stroke(arc(x + c, y + c, r, r, 0, Math.PI * 2, 160), w, ringColor),
    stroke([[x + c + r * 0.35, y + c + r * 0.35], [x + size * 0.93, y + size * 0.93]], w, VIOLET),
    disc(x + c, y + c, size * 0.11, VIOLET),
  ];
}

// ---- The word mark: geometric capitals built from strokes in a cell of height h ----

function letter(ch, x, y, h, s, color) {
  const half = s / 2;
  const top = y + half;
  const bottom = y + h - half;
  const mid = (top + bottom) / 2;
  const cw = h * 0.78; // cell width
  const l = x + half;
  const r = x + cw - half;
  const cx = (l + r) / 2;
  const rx = (r - l) / 2;
  const ry = (bottom - top) / 2;
  const lines = {
    Q: [arc(cx, mid, rx, ry, 0, Math.PI * 2, 96), [[cx + rx * 0.3, mid + ry * 0.35], [r + half * 0.4, bottom + half * 0.4]]],
    U: [[[l, top], [l, mid + ry * 0.2], ...arc(cx, mid + ry * 0.2, rx, ry * 0.8, Math.PI, 0, 48), [r, top]]],
    O: [arc(cx, mid, rx, ry, 0, Math.PI * 2, 96)],
    R: [[[l, bottom], [l, top], [cx, top], ...arc(cx, top + (mid - top) / 2, rx, (mid - top) / 2, -Math.PI / 2, Math.PI / 2, 32), [l, mid]], [[cx - rx * 0.1, mid], [r, bottom]]],
    V: [[[l, top], [cx, bottom], [r, top]]],
    A: [[[l, bottom], [cx, top], [r, bottom]], [[l + rx * 0.45, mid + ry * 0.3], [r - rx * 0.45, mid + ry * 0.3]]],
    N: [[[l, bottom], [l, top], [r, bottom], [r, top]]],
    E: [[[r, top], [l, top], [l, bottom], [r, bottom]], [[l, mid], [r - rx * 0.3, mid]]],
  }[ch];
  return { width: cw, shapes: lines.map((points) => stroke(points, s, color)) };
}

function wordmark(text, x, y, h, color) {
  const shapes = [];
  const s = h * 0.16;
  let pen = x;
  for (const ch of text) {
    const g = letter(ch, pen, y, h, s, color);
    shapes.push(...g.shapes);
    pen += g.width + h * 0.2;
  }
  return shapes;
}

// ---- Files ----

function write(relative, width, height, shapes) {
  const path = join(webDir, relative);
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, encodePng(width, height, render(width, height, shapes)));
  console.log(relative);
}

for (const [suffix, ink] of [["", IRON], ["-light", PALE]]) {
  write(`src/assets/logoicon_notext_nobg${suffix}.png`, 1254, 1254, mark(0, 0, 1254, ink));
  const H = 724;
  write(`src/assets/logotext_horizontal${suffix}.png`, 2172, H, [
    ...mark(H * 0.12, H * 0.12, H * 0.76, ink),
    ...wordmark("QUORVANE", H * 1.02, H * 0.3825, H * 0.235, ink),
  ]);
}

for (const size of [32, 180, 192, 512]) {
  const inset = size * 0.18;
  write(`public/icons/icon-${size}.png`, size, size, [
    roundedSquare(0, 0, size, size * 0.22, IRON_2),
    roundedSquare(size * 0.03, size * 0.03, size * 0.94, size * 0.2, IRON),
    ...mark(inset, inset, size - 2 * inset, PALE),
  ]);
}
