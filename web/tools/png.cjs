// Just enough PNG for the web build's tools and tests: decode any
// non-interlaced 8-bit-or-less PNG to RGBA, encode RGBA, resize.
'use strict';

const zlib = require('zlib');

const SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function chunks(buf) {
  if (buf.length < 8 || !buf.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG file');
  const out = [];
  for (let at = 8; at + 12 <= buf.length;) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    if (at + 12 + len > buf.length) throw new Error('PNG chunk ' + type + ' cut short');
    out.push({type, data: buf.subarray(at + 8, at + 8 + len)});
    at += 12 + len;
    if (type === 'IEND') break;
  }
  return out;
}

// {w, h, rgba: Uint8Array} with straight alpha.
function decode(buf) {
  const list = chunks(buf);
  const ihdr = list.find((c) => c.type === 'IHDR');
  if (!ihdr) throw new Error('PNG without IHDR');
  const w = ihdr.data.readUInt32BE(0), h = ihdr.data.readUInt32BE(4);
  const depth = ihdr.data[8], type = ihdr.data[9], interlace = ihdr.data[12];
  if (depth > 8 || interlace) throw new Error(`PNG of depth ${depth}${interlace ? ', interlaced' : ''}: not handled`);
  const channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[type];
  if (!channels) throw new Error('PNG colour type ' + type + ' not handled');
  const plte = (list.find((c) => c.type === 'PLTE') || {}).data;
  const trns = (list.find((c) => c.type === 'tRNS') || {}).data;
  const raw = zlib.inflateSync(Buffer.concat(list.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const bpp = Math.max(1, (channels * depth) >> 3);
  const stride = (w * channels * depth + 7) >> 3;
  if (raw.length < h * (stride + 1)) throw new Error('PNG data cut short');
  const rows = Buffer.alloc(h * stride);
  for (let y = 0; y < h; ++y) {
    const f = raw[y * (stride + 1)];
    const src = y * (stride + 1) + 1, dst = y * stride, up = dst - stride;
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? rows[dst + x - bpp] : 0;
      const b = y > 0 ? rows[up + x] : 0;
      const c = x >= bpp && y > 0 ? rows[up + x - bpp] : 0;
      let v = raw[src + x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (f !== 0) throw new Error('PNG filter ' + f + ' unknown');
      rows[dst + x] = v;
    }
  }
  const rgba = new Uint8Array(w * h * 4);
  const max = (1 << depth) - 1;
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const sample = (i) => {
        if (depth === 8) return rows[y * stride + x * channels + i];
        const bit = (x * channels + i) * depth;
        return (rows[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & max;
      };
      const o = (y * w + x) * 4;
      const scale = (v) => Math.round(v * 255 / max);
      if (type === 3) {
        const i = sample(0);
        rgba[o] = plte[i * 3]; rgba[o + 1] = plte[i * 3 + 1]; rgba[o + 2] = plte[i * 3 + 2];
        rgba[o + 3] = trns && i < trns.length ? trns[i] : 255;
      } else if (type === 0 || type === 4) {
        const g = scale(sample(0));
        rgba[o] = rgba[o + 1] = rgba[o + 2] = g;
        rgba[o + 3] = type === 4 ? scale(sample(1)) : trns && sample(0) === trns.readUInt16BE(0) ? 0 : 255;
      } else {
        rgba[o] = sample(0); rgba[o + 1] = sample(1); rgba[o + 2] = sample(2);
        rgba[o + 3] = type === 6 ? sample(3) : 255;
        if (type === 2 && trns && rgba[o] === trns.readUInt16BE(0) && rgba[o + 1] === trns.readUInt16BE(2) &&
            rgba[o + 2] === trns.readUInt16BE(4)) rgba[o + 3] = 0;
      }
    }
  return {w, h, rgba};
}

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An RGBA PNG (filter "up" on every row; the optimiser does better later).
function encode({w, h, rgba}) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const stride = w * 4, raw = Buffer.alloc(h * (stride + 1));
  for (let y = 0; y < h; ++y) {
    raw[y * (stride + 1)] = 2;
    for (let x = 0; x < stride; ++x)
      raw[y * (stride + 1) + 1 + x] = rgba[y * stride + x] - (y > 0 ? rgba[(y - 1) * stride + x] : 0);
  }
  return Buffer.concat([SIGNATURE, chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

// Bilinear resampling in premultiplied alpha (no dark fringes at the edges).
function resize(src, w, h) {
  const out = new Uint8Array(w * h * 4);
  const px = (x, y, c) => {
    x = Math.min(src.w - 1, Math.max(0, x));
    y = Math.min(src.h - 1, Math.max(0, y));
    const o = (y * src.w + x) * 4;
    return c === 3 ? src.rgba[o + 3] : src.rgba[o + c] * src.rgba[o + 3] / 255;
  };
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const sx = (x + 0.5) * src.w / w - 0.5, sy = (y + 0.5) * src.h / h - 0.5;
      const x0 = Math.floor(sx), y0 = Math.floor(sy), fx = sx - x0, fy = sy - y0;
      const v = [0, 1, 2, 3].map((c) => (px(x0, y0, c) * (1 - fx) + px(x0 + 1, y0, c) * fx) * (1 - fy) +
                                        (px(x0, y0 + 1, c) * (1 - fx) + px(x0 + 1, y0 + 1, c) * fx) * fy);
      const o = (y * w + x) * 4;
      out[o + 3] = Math.round(v[3]);
      for (let c = 0; c < 3; ++c) out[o + c] = v[3] > 0 ? Math.min(255, Math.round(v[c] * 255 / v[3])) : 0;
    }
  return {w, h, rgba: out};
}

// The largest difference in any channel between two pictures of one size, as
// seen over any background: colours weighted by their alpha, and the alpha.
function maxDifference(a, b) {
  if (a.w !== b.w || a.h !== b.h) return Infinity;
  let worst = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    const aa = a.rgba[i + 3], ba = b.rgba[i + 3];
    worst = Math.max(worst, Math.abs(aa - ba));
    for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(a.rgba[i + c] * aa - b.rgba[i + c] * ba) / 255);
  }
  return worst;
}

module.exports = {decode, encode, resize, maxDifference};
