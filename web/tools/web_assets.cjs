// The web build's assets: the pictures recompressed, the sounds as MP3, and
// both packed in the order a phone needs them: title.pack (the first scenes'
// pictures, before the first frame) and game.pack (everything else, streamed
// while the title is up); the first scenes' files go into the page (--boot).
// Also the app's icons and manifest.
//
//   node web/tools/web_assets.cjs --assets DIR --out SITE --cache DIR --boot FILE --first-scenes init,title
//
// Pictures: a palette picked so that no channel of any pixel moves by more than
// MAX_LEVELS (seen over any background); a picture with too many colours for
// that keeps its alpha and gets its colours rounded to a lattice of the same
// bound, or stays lossless when that is not smaller. optipng then packs it
// losslessly. Sounds: LAME MP3 at the clip's own rate (MP3 is the one compressed
// format every current browser's decodeAudioData takes); music (bgm/) carries
// a copy of its loop's tail before and of its head after, so that the page can
// cut exactly one seamless period out of whatever the decoder hands back.
// Results are cached by content, so a rebuild redoes only what changed.
// The pictures with words of a language other than English (Resources/<code>/)
// go into packs of their own: title-<code>.pack, what title.pack holds with
// the language's pictures in place of the English ones (a page in that
// language fetches it instead of title.pack), and game-<code>.pack, the
// language's own pictures of the game, beside game.pack.
'use strict';

const crypto = require('crypto');
const {execFile} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const png = require('./png.cjs');

const MAX_LEVELS = 3;
const LOOP_PAD = 4096;  // frames of the loop repeated on each side of music
const MP3_KBPS = 48;
const ICON_SIZES = [192, 512];
const RECIPE = 'web-assets 1';  // change to redo every cached result
const LANGUAGES = ['ja', 'zh', 'ko', 'es'];  // engine/language.h, but for English

function args() {
  const a = {firstScenes: 'init,title'};
  for (let i = 2; i < process.argv.length; i += 2) {
    const k = process.argv[i].replace(/^--/, '').replace(/-(\w)/g, (_, c) => c.toUpperCase());
    a[k] = process.argv[i + 1];
  }
  for (const need of ['assets', 'out', 'cache', 'boot'])
    if (!a[need]) throw new Error('usage: web_assets.cjs --assets DIR --out SITE --cache DIR --boot FILE [--first-scenes a,b]');
  return a;
}

function run(cmd, argv) {
  return new Promise((resolve, reject) =>
    execFile(cmd, argv, (err, stdout, stderr) => (err ? reject(new Error(`${cmd} ${argv.join(" ")} failed: ${stderr || stdout || err.message} (${err.code})`)) : resolve())));
}

// At most `n` at a time.
async function pool(items, n, work) {
  const out = new Array(items.length);
  let next = 0;
  await Promise.all(Array.from({length: Math.min(n, items.length)}, async () => {
    while (next < items.length) {
      const i = next++;
      out[i] = await work(items[i]);
    }
  }));
  return out;
}

function walk(dir, base = dir) {
  return fs.readdirSync(dir, {withFileTypes: true}).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? walk(p, base) : [path.relative(base, p).split(path.sep).join('/')];
  }).sort();
}

// ---- pictures

const key = (px, i) => ((px[i] << 24) | (px[i + 1] << 16) | (px[i + 2] << 8) | px[i + 3]) >>> 0;
// A colour as it shows over any background: premultiplied, and its alpha.
const seen = (k) => {
  const a = k & 255;
  return [(k >>> 24) * a / 255, ((k >>> 16) & 255) * a / 255, ((k >>> 8) & 255) * a / 255, a];
};

// Up to 256 colours, each pixel's within `limit` of its own in every channel;
// null when that takes more.
function palette(img, limit) {
  const counts = new Map();
  for (let i = 0; i < img.rgba.length; i += 4) {
    const k = key(img.rgba, i);
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  const entries = [], to = new Map();
  // The commonest colours first: they become entries and keep their exact value.
  for (const [k] of [...counts].sort((a, b) => b[1] - a[1])) {
    const v = seen(k);
    let at = entries.findIndex((e) => Math.abs(e.v[0] - v[0]) <= limit && Math.abs(e.v[1] - v[1]) <= limit &&
                                      Math.abs(e.v[2] - v[2]) <= limit && Math.abs(e.v[3] - v[3]) <= limit);
    if (at < 0) {
      if (entries.length === 256) return null;
      at = entries.push({k, v}) - 1;
    }
    to.set(k, entries[at].k);
  }
  const rgba = new Uint8Array(img.rgba.length);
  for (let i = 0; i < rgba.length; i += 4) {
    const k = to.get(key(img.rgba, i));
    rgba[i] = k >>> 24; rgba[i + 1] = (k >>> 16) & 255; rgba[i + 2] = (k >>> 8) & 255; rgba[i + 3] = k & 255;
  }
  return {w: img.w, h: img.h, rgba};
}

// Colours rounded to multiples of 2 * limit + 1, alpha kept: a gradient turns
// into runs that deflate well.
function lattice(img, limit) {
  const step = 2 * limit + 1, top = Math.floor(255 / step) * step;
  const rgba = Uint8Array.from(img.rgba, (v, i) => {
    if (i % 4 === 3) return v;
    return Math.min(Math.round(v / step) * step, top);  // (255 - top <= limit for the step used)
  });
  return {w: img.w, h: img.h, rgba};
}

let tmpFiles = 0;
async function optimised(bytes, tmp) {
  const file = path.join(tmp, `${++tmpFiles}.png`);  // two pictures may be the same bytes
  fs.writeFileSync(file, bytes);
  await run('optipng', ['-quiet', '-o2', '-strip', 'all', file]);
  return fs.readFileSync(file);
}

async function picture(file, cache, tmp) {
  const src = fs.readFileSync(file);
  const id = crypto.createHash('sha256').update(RECIPE).update(String(MAX_LEVELS)).update(src).digest('hex');
  const cached = path.join(cache, id + '.png');
  if (fs.existsSync(cached)) return readable(fs.readFileSync(cached), file);
  const img = png.decode(src);
  const candidates = [];
  const colours = palette(img, MAX_LEVELS);
  const q = await optimised(png.encode(colours || lattice(img, MAX_LEVELS)), tmp);
  // Checked again as decoded from what ships.
  if (png.maxDifference(img, png.decode(q)) <= MAX_LEVELS) candidates.push(q);
  // The picture packed losslessly as it is, only when it needs more colours
  // than a palette holds: a palette within the bound came out smaller for
  // every shipped picture tried, and packing both doubled the build's time.
  if (!colours || !candidates.length) candidates.push(await optimised(src, tmp));
  const best = candidates.reduce((a, b) => (b.length < a.length ? b : a));
  readable(best, file);
  fs.writeFileSync(cached, best);
  return best;
}

// The web build reads PNGs with the engine's own decoder alone
// (engine/png_rows.h): at most 8 bits a channel, not interlaced.
function readable(bytes, file) {
  const depth = bytes[24], interlace = bytes[28];
  if (bytes.toString('latin1', 12, 16) !== 'IHDR' || depth > 8 || interlace !== 0)
    throw new Error(`${file}: ${depth} bits a channel${interlace ? ', interlaced' : ''}: the web build's decoder reads 8 bits at most, not interlaced`);
  return bytes;
}

// ---- sounds

function readWav(buf) {
  if (buf.toString('latin1', 0, 4) !== 'RIFF' || buf.toString('latin1', 8, 12) !== 'WAVE') throw new Error('not a WAV file');
  let fmt = null, data = null;
  for (let at = 12; at + 8 <= buf.length;) {
    const id = buf.toString('latin1', at, at + 4), len = buf.readUInt32LE(at + 4);
    if (id === 'fmt ') fmt = {format: buf.readUInt16LE(at + 8), channels: buf.readUInt16LE(at + 10), rate: buf.readUInt32LE(at + 12), bits: buf.readUInt16LE(at + 22)};
    if (id === 'data') data = buf.subarray(at + 8, Math.min(buf.length, at + 8 + len));
    at += 8 + len + (len & 1);
  }
  if (!fmt || !data || fmt.format !== 1 || fmt.bits !== 16) throw new Error('not 16-bit PCM');
  return {channels: fmt.channels, rate: fmt.rate, frames: Math.floor(data.length / (2 * fmt.channels)), data};
}

function wav(channels, rate, data) {
  const h = Buffer.alloc(44);
  h.write('RIFF', 0, 'latin1');
  h.writeUInt32LE(36 + data.length, 4);
  h.write('WAVEfmt ', 8, 'latin1');
  h.writeUInt32LE(16, 16);
  h.writeUInt16LE(1, 20);
  h.writeUInt16LE(channels, 22);
  h.writeUInt32LE(rate, 24);
  h.writeUInt32LE(rate * channels * 2, 28);
  h.writeUInt16LE(channels * 2, 32);
  h.writeUInt16LE(16, 34);
  h.write('data', 36, 'latin1');
  h.writeUInt32LE(data.length, 40);
  return Buffer.concat([h, data]);
}

async function sound(file, rel, cache, tmp) {
  const src = fs.readFileSync(file);
  const clip = readWav(src);
  const loopPad = rel.startsWith('bgm/') ? Math.min(LOOP_PAD, clip.frames) : 0;
  const id = crypto.createHash('sha256').update(RECIPE).update(`${MP3_KBPS} ${loopPad}`).update(src).digest('hex');
  const info = {frames: clip.frames, rate: clip.rate, channels: clip.channels, loopPad};
  const cached = path.join(cache, id + '.mp3');
  if (!fs.existsSync(cached)) {
    const bytesPerFrame = 2 * clip.channels, d = clip.data;
    const body = loopPad ? Buffer.concat([d.subarray(d.length - loopPad * bytesPerFrame), d, d.subarray(0, loopPad * bytesPerFrame)]) : d;
    const input = path.join(tmp, `${++tmpFiles}.wav`), output = input.replace(/wav$/, 'mp3');
    fs.writeFileSync(input, wav(clip.channels, clip.rate, body));
    await run('lame', ['--quiet', '--cbr', '-b', String(MP3_KBPS), '-m', clip.channels === 1 ? 'm' : 'j', input, output]);
    fs.renameSync(output, cached);
  }
  return {bytes: fs.readFileSync(cached), info};
}

// ---- what the first scenes show

// Every string in a scene file that names a resource.
function resourcesNamed(sceneFile, known, doc) {
  const out = new Set();
  const visit = (v) => {
    if (typeof v === 'string' && known.has(v)) out.add(v);
    else if (v && typeof v === 'object') Object.values(v).forEach(visit);
  };
  visit(doc !== undefined ? doc : JSON.parse(fs.readFileSync(sceneFile, 'utf8')));
  return out;
}

// The pictures a scene file shows only on objects it starts hidden (inactive,
// or under an inactive parent): the first frame does not draw them, so they
// can come after it. A picture named anywhere else (a script's field) is not.
function hiddenAtStart(sceneFile, known) {
  const objects = JSON.parse(fs.readFileSync(sceneFile, 'utf8')).objects || [];
  const byName = new Map(objects.map((o) => [o.name, o]));
  const hidden = (o, depth = 0) => !!o && depth < objects.length &&
    (o.active === false || (o.parent !== undefined && hidden(byName.get(o.parent), depth + 1)));
  const shown = new Set(), onHidden = new Set();
  for (const o of objects) {
    for (const c of o.components || []) {
      const drawn = (c.type === 'UIImage' || c.type === 'SpriteDisplay') && typeof c.sprite === 'string';
      if (drawn && hidden(o)) onHidden.add(c.sprite);
      const rest = drawn ? {...c, sprite: undefined} : c;
      for (const name of resourcesNamed(null, known, rest)) shown.add(name);
    }
    for (const name of resourcesNamed(null, known, {...o, components: undefined})) shown.add(name);
  }
  return new Set([...onHidden].filter((n) => !shown.has(n)));
}

// ESCPACK1, the header's length (u32 LE), the header (JSON), the files' bytes
// one after another in the header's order.
function pack(files, extra) {
  const header = Buffer.from(JSON.stringify({...extra, files: files.map(({path: p, kind, bytes}) => ({path: p, kind, size: bytes.length}))}));
  const len = Buffer.alloc(4);
  len.writeUInt32LE(header.length, 0);
  return Buffer.concat([Buffer.from('ESCPACK1', 'latin1'), len, header, ...files.map((f) => f.bytes)]);
}

async function main() {
  const a = args();
  const scenesDir = path.join(a.assets, 'Scenes'), resDir = path.join(a.assets, 'Resources');
  fs.mkdirSync(a.out, {recursive: true});
  fs.mkdirSync(a.cache, {recursive: true});
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-assets-'));
  try {
    const resources = walk(resDir);
    const byName = new Map(resources.map((r) => [r.replace(/\.(png|wav)$/, ''), r]));
    const first = a.firstScenes.split(',').filter(Boolean);
    const early = new Set(), late = new Set();
    for (const s of first) {
      const file = path.join(scenesDir, s + '.json');
      const hidden = hiddenAtStart(file, byName);
      for (const name of resourcesNamed(file, byName))
        if (byName.get(name).endsWith('.png')) (hidden.has(name) ? late : early).add(byName.get(name));
    }
    for (const r of early) late.delete(r);  // shown at the start of another first scene

    const jobs = os.cpus().length;
    const pictures = resources.filter((r) => r.endsWith('.png'));
    const pngs = await pool(pictures, jobs, (r) => picture(path.join(resDir, r), a.cache, tmp));
    const clips = resources.filter((r) => r.endsWith('.wav'));
    const mp3s = await pool(clips, jobs, (r) => sound(path.join(resDir, r), r, a.cache, tmp));

    const file = (dir, name, bytes) => ({path: dir + '/' + name, kind: 'file', bytes});
    const scenes = walk(scenesDir).map((s) => file('Scenes', s, fs.readFileSync(path.join(scenesDir, s))));
    const isFirst = (f) => f.path === 'Scenes/scenes.json' || first.some((s) => f.path === `Scenes/${s}.json`);
    const pics = pictures.map((r, i) => file('Resources', r, pngs[i]));
    const sounds = clips.map((r, i) => ({path: r.replace(/\.wav$/, ''), kind: 'sound', bytes: mp3s[i].bytes, info: mp3s[i].info}));
    const music = (s) => s.info.loopPad > 0;

    // Every clip's length is known from the start: the engine reads it when a
    // scene names the clip, long before the sound itself arrives.
    const clipInfo = Object.fromEntries(sounds.map((s) => [s.path, s.info]));
    // The list of scenes and the first scenes' files go into the page itself
    // (with their clips' lengths and their pictures' sizes, below), so the code
    // starts on them and loads the title while its pictures are on their way.
    const rel = (p) => p.path.slice('Resources/'.length);
    const languageOf = (p) => (LANGUAGES.includes(rel(p).split('/')[0]) ? rel(p).split('/')[0] : '');
    const shared = pics.filter((p) => !languageOf(p));
    // The largest picture first: the page draws the frame unseen once the
    // first has come, so the title picture is decoded while the rest arrive.
    const bySize = (x, y) => y.bytes.length - x.bytes.length;
    const title = shared.filter((p) => early.has(rel(p))).sort(bySize);
    // The title's hidden pictures first in game.pack (its dialogs may be
    // opened at once); then the game's pictures (START waits for them), the
    // effects, the music last. The sizes of all the first scenes' pictures go
    // in the page (and in the title pack's header, for a language switch): the
    // title scene loads at once, its pictures as they come (the first frame
    // waits for those it shows).
    const isLate = (p) => late.has(rel(p));
    const sizesOf = (list) => Object.fromEntries(list.filter((p) => p.kind === 'file' && p.path.endsWith('.png')).map((p) =>
      [rel(p).replace(/\.png$/, ''), [p.bytes.readUInt32BE(16), p.bytes.readUInt32BE(20)]]));
    const sizes = sizesOf([...title, ...shared.filter(isLate)]);
    const game = [...shared.filter(isLate), ...scenes.filter((s) => !isFirst(s)), ...shared.filter((p) => !title.includes(p) && !isLate(p)),
                  ...sounds.filter((s) => !music(s)), ...sounds.filter(music)];
    fs.writeFileSync(path.join(a.out, 'title.pack'), pack(title, {scenes: first, clips: clipInfo, sizes}));
    fs.writeFileSync(path.join(a.out, 'game.pack'), pack(game, {}));
    const own = {}, allSizes = {...sizes};  // every language's, for the page
    for (const code of LANGUAGES) {
      const mine = pics.filter((p) => languageOf(p) === code);
      if (!mine.length) continue;
      const english = (p) => rel(p).slice(code.length + 1);  // ja/title/start.png -> title/start.png
      const ownTitle = mine.filter((p) => early.has(english(p))), replaced = new Set(ownTitle.map(english));
      const ownLate = mine.filter((p) => late.has(english(p)));
      own[code] = {title: [...title.filter((f) => f.path.endsWith('.png') && !replaced.has(rel(f))), ...ownTitle].sort(bySize),
                   game: [...ownLate, ...mine.filter((p) => !early.has(english(p)) && !late.has(english(p)))]};
      const ownSizes = {...sizes, ...sizesOf([...ownTitle, ...ownLate])};
      fs.writeFileSync(path.join(a.out, `title-${code}.pack`), pack(own[code].title, {scenes: first, clips: clipInfo, sizes: ownSizes}));
      fs.writeFileSync(path.join(a.out, `game-${code}.pack`), pack(own[code].game, {}));
      Object.assign(allSizes, ownSizes);
    }
    const files = Object.fromEntries(scenes.filter(isFirst).map((f) => [f.path, f.bytes.toString('utf8')]));
    fs.writeFileSync(a.boot, JSON.stringify({files, scenes: first, clips: clipInfo, sizes: allSizes}));

    const icon = png.decode(fs.readFileSync(path.join(resDir, 'ui/icon.png')));
    for (const n of ICON_SIZES)
      fs.writeFileSync(path.join(a.out, `icon-${n}.png`), await optimised(png.encode(png.resize(icon, n, n)), tmp));
    const kb = (n) => (n / 1024).toFixed(1) + ' KB';
    const total = (list) => list.reduce((s, f) => s + f.bytes.length, 0);
    console.log(`web assets: title.pack ${kb(total(title))} (${title.length} files), game.pack ${kb(total(game))} (${game.length} files); ` +
                `pictures ${kb(total(pics))} from ${kb(pictures.reduce((s, r) => s + fs.statSync(path.join(resDir, r)).size, 0))}, ` +
                `sounds ${kb(total(sounds))} from ${kb(clips.reduce((s, r) => s + fs.statSync(path.join(resDir, r)).size, 0))}; ` +
                Object.entries(own).map(([c, p]) => `${c} ${kb(total(p.title))} + ${kb(total(p.game))}`).join(', '));
  } finally {
    fs.rmSync(tmp, {recursive: true, force: true});
  }
}

main().catch((e) => {
  console.error('web_assets: ' + e.message);
  process.exit(1);
});
