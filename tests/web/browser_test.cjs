// The web build in a real browser: headless Chromium with a phone's viewport
// and touch, driven through real taps and the page's escapeCommand. Besides
// playing, it feeds the page hostile commands (compared with what the native
// --script mode prints for the same bytes) and hostile localStorage: bad and
// oversized stored saves, a quota that refuses writes, a reload mid-routine.
//
//   node tests/web/browser_test.cjs SITE_DIR [NATIVE_ESCAPE ASSETS_DIR]
//
// Also: what ships (pictures against Assets/Resources, sounds decoded, the
// music's loop seam), START before the game's pack is in, installability, the
// back key, an offline reload, a new build taking over, web/serve.py.
//
// Needs playwright-core on NODE_PATH and Chromium on PATH (or $CHROMIUM).
// With the native executable given, the frame in the browser is compared with
// the native headless render of the same game state, and the replies to bad
// lines with the native parser's.
'use strict';

const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, findChromium, launchChromium, launchProfile, phone, siteFiles, logical} = require('./web_support.cjs');

const site = process.argv[2];
const nativeBin = process.argv[3];
const assets = process.argv[4];
if (!site) {
  console.error('usage: browser_test.cjs SITE_DIR [NATIVE_ESCAPE ASSETS_DIR]');
  process.exit(2);
}

// The build's files by their names in the build (each is shipped under a name with its content hash).
const SITE = siteFiles(site);
const shippedFile = (name) => path.join(site, SITE.files[name]);

const SAVE_KEY = 'escape.save';
// The 200 flags as the save writes them (comma-terminated), those in `set` 1.
const FLAGS = (set) => Array.from({length: 200}, (_, i) => (set.includes(i) ? 1 : 0) + ',').join('');
// A save standing in the little hole with the chest key (item 10) on its shelf.
const SAVE = JSON.stringify({placeFlag: FLAGS([]), currentPlace: 7});
const KEY_ITEM = 10;
// At the locked exit door (place 0) holding the door key (item 12).
const DOOR_SAVE = JSON.stringify({placeFlag: FLAGS([]), currentPlace: 0, boxitem0: 12});
const DOOR_KEY = 12;

// A setting of the web build's CMake cache (SITE_DIR is the build folder's site/).
function cacheValue(name) {
  const text = fs.readFileSync(path.join(site, '..', 'CMakeCache.txt'), 'utf8');
  const m = new RegExp('^' + name + ':[A-Z]+=(.*)$', 'm').exec(text);
  if (!m) throw new Error(name + ' is not in the web build\'s CMakeCache.txt');
  return m[1];
}

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('ok: ' + what);
}

async function command(page, line) {
  return page.evaluate((l) => window.escapeCommand(l), line);
}

async function state(page, log) {
  const st = JSON.parse(await command(page, 'state'));
  if (log) log.push(...st.log);
  return st;
}

// Polls `state` (the animation frames run the game meanwhile) until `want` holds.
async function waitState(page, want, what, log) {
  const until = Date.now() + 20000;
  for (;;) {
    const st = await state(page, log);
    if (want(st)) return st;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what + '; last state: ' + JSON.stringify(st).slice(0, 600));
    await page.waitForTimeout(50);
  }
}

async function started(page, log) {
  await page.waitForFunction(() => typeof window.escapeCommand === 'function' && window.escapeFirstFrame > 0,
                             null, {timeout: 30000});
  return waitState(page, (s) => s.scene === 'title', 'the title', log);
}

async function load(page, url, log) {
  await page.goto(url);
  return started(page, log);
}

async function reload(page, log) {
  await page.reload();
  return started(page, log);
}

// A page's script errors, and anything the content security policy refused, gathered.
function watch(page, errors) {
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (/Content.Security.Policy/i.test(m.text())) errors.push(m.text()); });
  return page;
}

// A page of its own (its own localStorage), its script errors gathered.
async function newPage(browser, errors, options) {
  const context = await browser.newContext({...phone, ...options});
  return watch(await context.newPage(), errors);
}

// localStorage before the game's first load: `items` set, everything else gone.
async function storeBeforeLoad(page, server, items) {
  await page.goto(server.url + '/blank');
  await page.evaluate((kv) => {
    localStorage.clear();
    for (const [k, v] of kv) localStorage.setItem(k, v);
  }, Object.entries(items));
}

const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key || SAVE_KEY);
const warnings = (log) => log.filter((l) => l.startsWith('warning: '));
// What a JS string becomes as UTF-8 and back: lone surrogates are U+FFFD.
const wellFormed = (text) => Buffer.from(text, 'utf8').toString('utf8');

// A real finger on the centre of a UI button, from its rect in canvas pixels.
async function tapButton(page, st, name) {
  const b = st.buttons[name];
  if (!b || !b.rect) throw new Error('no button ' + name + ' with a rect in state');
  const at = await page.evaluate((r) => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    return {x: box.left + (r[0] + r[2] / 2) * box.width / c.width, y: box.top + (r[1] + r[3] / 2) * box.height / c.height};
  }, b.rect);
  await page.touchscreen.tap(at.x, at.y);
}

// Looks at a picture inside the page (the browser decodes the PNGs; only the
// figures come back): a PNG given as base64, or else the game's canvas. Gives
// its size, how many colours it has and the share of the commonest one, and
// with `against` (a second PNG) the share of pixels that differ from it (1
// when the sizes differ; `rows`: only those, [first, end)).
async function look(page, png, against, rows) {
  return page.evaluate(async ([data, other, band]) => {
    async function rgba(b64) {
      let src = document.getElementById('canvas');
      if (b64) {
        src = new Image();
        src.src = 'data:image/png;base64,' + b64;
        await src.decode();
      }
      const c = document.createElement('canvas');
      c.width = src.width;
      c.height = src.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(src, 0, 0);
      return {w: c.width, h: c.height, px: ctx.getImageData(0, 0, c.width, c.height).data};
    }
    const a = await rgba(data);
    const counts = new Map();
    for (let i = 0; i < a.px.length; i += 4) {
      const k = (a.px[i] >> 3) << 10 | (a.px[i + 1] >> 3) << 5 | a.px[i + 2] >> 3;
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    let top = 0;
    for (const n of counts.values()) top = Math.max(top, n);
    const out = {w: a.w, h: a.h, colours: counts.size, topShare: top / (a.px.length / 4)};
    if (other) {
      const b = await rgba(other);
      let off = 0;
      if (b.w === a.w && b.h === a.h) {
        // (only the rows of `band`, [first, end), when given)
        const [y0, y1] = band || [0, a.h];
        for (let i = y0 * a.w * 4; i < y1 * a.w * 4; i += 4)
          if (Math.abs(a.px[i] - b.px[i]) + Math.abs(a.px[i + 1] - b.px[i + 1]) + Math.abs(a.px[i + 2] - b.px[i + 2]) > 24) ++off;
        out.differ = off / ((y1 - y0) * a.w);
      } else {
        out.differ = 1;
      }
    }
    return out;
  }, [png || null, against || null, rows || null]);
}

// What the native --script mode prints for `text` (as UTF-8): its standard
// output, then its error. `skip` empty lines go first, so that its lines are
// numbered as the page's session numbers them.
function nativeScript(text, skip) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-test-'));
  try {
    const r = spawnSync(nativeBin, ['--headless', '--no-ads', '--assets', assets, '--prefs', path.join(dir, 'save.json'), '--script', '-'],
                        {input: Buffer.concat([Buffer.from('\n'.repeat(skip)), Buffer.from(text, 'utf8')]), maxBuffer: 64 << 20});
    // It stops reading at the bad line: the rest of a long input meets a closed pipe.
    if (r.error && r.error.code !== 'EPIPE') throw r.error;
    const errors = r.stderr.toString('utf8').split('\n').filter((l) => l.startsWith('escape: ')).map((l) => l + '\n');
    return {status: r.status, text: r.stdout.toString('utf8') + errors.join('')};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

function nativeFrame(w, h) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-test-'));
  try {
    fs.writeFileSync(path.join(dir, 'save.json'), JSON.stringify({placeFlag: FLAGS([7]), currentPlace: 7, boxitem0: KEY_ITEM}));
    const shot = path.join(dir, 'frame.png');
    const r = spawnSync(nativeBin, ['--headless', '--assets', assets, '--prefs', path.join(dir, 'save.json'), '--size', w + 'x' + h, '--script', '-'],
                        {input: `frames 2\nclick StartButton\nwait 2\nscreenshot ${shot}\n`, encoding: 'utf8'});
    if (r.status !== 0) throw new Error('native run failed: ' + r.stderr);
    return fs.readFileSync(shot).toString('base64');
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// ---- playing: a tap on Start enters the stored game, a reload resumes it

// Leaves the page in the game at place 7, the key in box 0, for what follows.
async function playAndResume(browser, server, errors) {
  const page = await newPage(browser, errors);
  await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
  let st = await load(page, server.url + '/index.html', []);
  check(st.buttons.StartButton.shown, 'the title is up with its Start button');
  const unit = cacheValue('ESCAPE_AD_UNIT'), keyword = cacheValue('ESCAPE_AD_KEYWORD');
  st = await waitState(page, (s) => s.ads.requests >= 1, 'the banner\'s ad request');
  check(st.ads.unit === unit && JSON.stringify(st.ads.keywords) === JSON.stringify([keyword]),
        `the banner is made for the build's ad unit (${unit}) and asked with its keyword (${keyword})`);
  const audio = () => page.evaluate(() => { const A = Module.escapeAudio; return {state: A.ctx ? A.ctx.state : null, started: A.started}; });
  check((await audio()).state === null, 'no audio before the first tap');

  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && s.currentPlace === 7 && !s.isDialogMode, 'the game at place 7');
  check(st.place.tapAreas[0].shown && st.boxes.every((b) => b === -1), 'a tap on Start enters the game where the save stands, the key on its shelf');
  const a = await audio();
  check(a.state === 'running' && a.started >= 1, `the tap started Web Audio and the button's sound (${a.started} started)`);

  const out = await command(page, 'tap-area 0');
  check(out === '', 'tap-area prints nothing, as in the native --script mode');
  st = await waitState(page, (s) => s.boxes[0] === KEY_ITEM && s.isItemGet, 'the key in box 0');
  await tapButton(page, st, 'ItemDialogClose');
  st = await waitState(page, (s) => !s.isItemGet && !s.isDialogMode, 'the item dialog closed');
  const saved = JSON.parse(await stored(page));
  check(saved.boxitem0 === KEY_ITEM && saved.currentPlace === 7, 'the key is taken and localStorage holds the save as one JSON object');

  st = await reload(page);
  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && s.currentPlace === 7 && !s.isDialogMode, 'the game after the reload');
  check(st.boxes[0] === KEY_ITEM && !st.place.tapAreas[0].shown, 'after a reload the game resumes at place 7 with the key in its box');
  await page.waitForTimeout(300);

  const shot = await page.screenshot({path: path.join(site, '..', 'browser-test.png')});
  const v = await look(page, shot.toString('base64'));
  check(v.colours > 40 && v.topShare < 0.6, `the screenshot shows a picture (${v.colours} colours, ${(v.topShare * 100).toFixed(0)}% the commonest), not a blank page`);
  if (nativeBin) {
    const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const f = await look(page, null, nativeFrame(size[0], size[1]));
    check(f.differ < 0.01, `the canvas (${f.w}x${f.h}) is the native game's frame of the same state (${(f.differ * 100).toFixed(2)}% of pixels differ)`);
  }
  return page;
}

// ---- what ships: the packs hold every picture within a few levels of the
// full-quality one, and every sound as the browser decodes it

const MAX_LEVELS = 3;  // as web/tools/web_assets.cjs promises

// A pack's header and files (web/tools/web_assets.cjs writes them).
function readPack(file) {
  const buf = fs.readFileSync(file);
  if (buf.toString('latin1', 0, 8) !== 'ESCPACK1') throw new Error(file + ' is not a pack');
  const len = buf.readUInt32LE(8);
  const header = JSON.parse(buf.toString('utf8', 12, 12 + len));
  let at = 12 + len;
  const files = header.files.map((f) => ({...f, bytes: buf.subarray(at, (at += f.size))}));
  if (at !== buf.length) throw new Error(file + ': its header does not add up to its size');
  return {header, files};
}

function shippedPictures() {
  const png = require('../../web/tools/png.cjs');
  const title = readPack(shippedFile('title.pack')), game = readPack(shippedFile('game.pack'));
  // and every language's own pictures with words
  const own = Object.keys(SITE.files).filter((f) => /^(title|game)-[a-z]{2}\.pack$/.test(f)).map((f) => readPack(shippedFile(f)));
  // (a language's title pack holds the shared pictures of the title again: each counted once)
  const shipped = [...new Map([title, game, ...own].flatMap((p) => p.files).filter((f) => f.kind === 'file' && f.path.endsWith('.png'))
                                 .map((f) => [f.path, f])).values()];
  let worst = 0, worstName = '', bytes = 0, originals = 0;
  for (const f of shipped) {
    const original = path.join(assets, f.path);
    const d = png.maxDifference(png.decode(fs.readFileSync(original)), png.decode(f.bytes));
    if (d > worst) [worst, worstName] = [d, f.path];
    bytes += f.size;
    originals += fs.statSync(original).size;
  }
  const all = fs.readdirSync(path.join(assets, 'Resources'), {recursive: true}).filter((n) => n.endsWith('.png'));
  check(shipped.length === all.length && worst <= MAX_LEVELS,
        `each of the ${shipped.length} pictures ships within ${MAX_LEVELS} levels of Assets/Resources (worst ${worst.toFixed(2)}, ${worstName}; ` +
        `${(bytes / 1024).toFixed(0)} KB from ${(originals / 1024).toFixed(0)} KB)`);
  return {title, game};
}

// 16-bit PCM samples of a WAV file as floats, first channel.
function wavSamples(file) {
  const b = fs.readFileSync(file);
  let at = 12, fmt = null;
  while (at + 8 <= b.length) {
    const id = b.toString('latin1', at, at + 4), len = b.readUInt32LE(at + 4);
    if (id === 'fmt ') fmt = {channels: b.readUInt16LE(at + 10)};
    if (id === 'data') {
      const n = Math.floor(len / (2 * fmt.channels));
      return Array.from({length: n}, (_, i) => b.readInt16LE(at + 8 + i * 2 * fmt.channels) / 32768);
    }
    at += 8 + len + (len & 1);
  }
  throw new Error(file + ' has no data');
}

async function shippedSounds(browser, server, packs, errors) {
  const page = await newPage(browser, errors);
  await page.goto(server.url + '/blank');
  const clips = packs.title.header.clips;
  const sounds = packs.game.files.filter((f) => f.kind === 'sound');
  // Every clip decodes in the browser to about its length (a decoder may keep
  // the codec's delay and padding: at most two frames of 1152 more).
  const lengths = await page.evaluate(async (list) => {
    const out = [];
    for (const [p, b64, info] of list) {
      const ctx = new OfflineAudioContext(1, 1, info.rate);
      const buf = await ctx.decodeAudioData(Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)).buffer);
      out.push([p, buf.length - info.frames - 2 * info.loopPad]);
    }
    return out;
  }, sounds.map((f) => [f.path, f.bytes.toString('base64'), clips[f.path]]));
  const off = lengths.filter(([, extra]) => extra < 0 || extra > 2304);
  check(sounds.length === Object.keys(clips).length && off.length === 0,
        `each of the ${sounds.length} sounds decodes with decodeAudioData to its own length (extra frames: ${lengths.map((l) => l[1]).join(' ')})`);

  // The music: the page's own loop cut, then the loop played round its seam
  // against the original, and in its middle for comparison.
  for (const f of sounds.filter((x) => clips[x.path].loopPad > 0)) {
    const info = clips[f.path];
    const original = wavSamples(path.join(assets, 'Resources', f.path + '.wav'));
    await page.goto(server.url + '/index.html');
    await page.waitForFunction(() => typeof window.Module === 'object' && window.Module.escapeLoopCut);
    const r = await page.evaluate(async ([b64, info, orig]) => {
      const ctx = new OfflineAudioContext(1, 1, info.rate);
      const decoded = await ctx.decodeAudioData(Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)).buffer);
      const loop = Module.escapeLoopCut(ctx, decoded, info.frames, info.loopPad).getChannelData(0);
      const n = loop.length, at = (i) => loop[((i % n) + n) % n], o = (i) => orig[((i % n) + n) % n];
      // Where the cut loop starts in the original (within the codec's delay):
      // the best match over a long stretch, so that a repeated beat cannot fool it.
      let shift = 0, best = -Infinity;
      for (let s = -3000; s <= 3000; ++s) {
        let c = 0;
        for (let i = 8192; i < 8192 + 32768; ++i) c += at(i) * o(i + s);
        if (c > best) [best, shift] = [c, s];
      }
      const error = (from, to) => {
        let e = 0, p = 0;
        for (let i = from; i < to; ++i) {
          e += (at(i) - o(i + shift)) ** 2;
          p += o(i + shift) ** 2;
        }
        return {rms: Math.sqrt(e / (to - from)), snr: 10 * Math.log10(p / Math.max(e, 1e-12))};
      };
      // The largest step from one sample to the next: a click is a big one.
      const step = (from, to) => {
        let m = 0;
        for (let i = from; i < to; ++i) m = Math.max(m, Math.abs(at(i + 1) - at(i)));
        return m;
      };
      return {n, shift, seam: error(n - 2048, n + 2048), middle: error(n / 2 - 2048, n / 2 + 2048),
              seamStep: step(n - 64, n + 64), steps: step(0, n)};
    }, [f.bytes.toString('base64'), info, original]);
    check(r.n === info.frames && r.seam.snr > 15 && r.seam.rms < 2 * r.middle.rms + 1e-3 && r.seamStep <= r.steps,
          `${f.path} loops seamlessly: ${r.n} frames as the original, offset ${r.shift} frames, round the seam ${r.seam.snr.toFixed(1)} dB ` +
          `signal to error (middle of the loop ${r.middle.snr.toFixed(1)} dB), its largest step no larger than elsewhere`);
  }
  await page.context().close();
}

// ---- the title before the code: the page asks for the title's pack first
// and for the code once the pack answers, draws the title from it on the
// game's canvas at once, and the game's first frame replaces that without a
// visible change; a tap on START before the code is there waits under the
// bar and is the game's once it runs

// The page's title (every picture drawn) while the code is held back: its
// screenshot, the canvas's box, and where START is on it.
async function theTitleWhileTheCodeIsHeld(page, server) {
  await page.goto(server.url + '/index.html');
  await page.waitForFunction(() => window.escapeTitleDrawn && window.escapeTitleDrawn[0] === window.escapeTitleDrawn[1], null, {timeout: 30000});
  const title = JSON.parse(SITE.boot.files['Scenes/title.json']).objects;
  const rect = title.find((o) => o.name === 'StartButton').components.find((c) => c.type === 'UIRect');
  return page.evaluate((r) => {
    const b = document.getElementById('canvas').getBoundingClientRect(), u = b.width / 640;
    return {box: {x: b.left, y: b.top, width: b.width, height: b.height}, u, first: window.escapeFirstFrame || 0,
            start: {x: b.left + r.anchor[0] * b.width + r.offset[0] * u, y: b.top + r.anchor[1] * b.height + r.offset[1] * u}};
  }, rect);
}

async function theTitleBeforeTheCode(browser, server, errors) {
  let page, release, t;
  // In English and in a language with its own title pictures
  for (const [locale, pack] of [['en-US', 'title.pack'], ['ja-JP', 'title-ja.pack']]) {
    page = await newPage(browser, errors, {locale});
    await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
    const from = server.asked.length;
    release = server.hold('escape.wasm');
    t = await theTitleWhileTheCodeIsHeld(page, server);
    const asked = server.asked.slice(from).map((p) => logical(path.basename(p)));
    check(t.first === 0 && asked.includes('escape.wasm') && asked.indexOf(pack) >= 0 && asked.indexOf(pack) < asked.indexOf('escape.wasm'),
          `${locale}: the page asks for the title's pack first (${pack}), then the code (${asked.filter((f) => /pack|escape/.test(f)).join(', ')}), and draws the title before the code is in`);
    const before = (await page.screenshot({clip: t.box})).toString('base64');
    release();
    const st = await started(page);
    const after = (await page.screenshot({clip: t.box})).toString('base64');
    // (the rows above the banner strip, which is the ad's, not the title's,
    // and below the thin loading bar at the top)
    const scale = phone.deviceScaleFactor, rows = [8 * scale, Math.floor((t.box.height - 50 * t.u) * scale) - 2 * scale];
    const seen = await look(page, before, after, rows);
    check(st.language === locale.slice(0, 2) && seen.colours > 100 && seen.differ < 0.01,
          `${locale}: the game's first frame replaces the page's title without a visible change: ${(seen.differ * 100).toFixed(2)} % of its pixels differ`);
    await page.context().close();
  }

  // A load with nothing held: the loading words, which go once the title is
  // up, were painted first, so that the browser has a largest paint (the
  // canvas's drawing is none; without one Lighthouse fails the page's
  // performance outright).
  page = await newPage(browser, errors);
  await page.addInitScript(() => {
    window.paints = [];
    new PerformanceObserver((l) => { for (const e of l.getEntries()) window.paints.push(e.element ? e.element.id : ''); })
      .observe({type: 'largest-contentful-paint', buffered: true});
  });
  await load(page, server.url + '/index.html');
  await page.waitForFunction(() => document.getElementById('loading').className !== '', null, {timeout: 20000});
  const paints = await page.evaluate(() => window.paints);
  check(paints.length > 0, `a fast load has a largest contentful paint (${paints.join(', ')}) before the loading words give way to the title`);
  await page.context().close();

  page = await newPage(browser, errors);
  await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
  release = server.hold('escape.wasm');
  t = await theTitleWhileTheCodeIsHeld(page, server);
  await page.touchscreen.tap(t.start.x, t.start.y);
  const waits = await page.evaluate(() => document.getElementById('loading').className);
  check(waits === 'waiting' && JSON.parse(await stored(page)).currentPlace === 7, 'START tapped before the code is in: the title waits with the bar over it');
  release();
  await page.waitForFunction(() => typeof window.escapeCommand === 'function', null, {timeout: 30000});
  const st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game after START tapped before the code');
  check(st.currentPlace === 7, 'once the code runs, that tap is the game\'s: the game comes up where the save stands');
  await page.context().close();
}

// ---- START before the game's pictures are here: the title waits with the
// loading bar over it, then the game comes up where the save stands

async function startBeforeTheGame(browser, server, errors) {
  const page = await newPage(browser, errors);
  await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
  const release = server.hold('game.pack');
  const log = [];
  let st = await load(page, server.url + '/index.html', log);
  await tapButton(page, st, 'StartButton');
  await page.waitForTimeout(1600);  // past the title's one-second start delay
  st = await state(page, log);
  const bar = await page.evaluate(() => {
    const l = document.getElementById('loading');
    return {cls: l.className, shown: getComputedStyle(l).display !== 'none' && getComputedStyle(document.getElementById('bar')).display !== 'none'};
  });
  check(st.scene === 'title' && bar.cls === 'waiting' && bar.shown && JSON.parse(await stored(page)).currentPlace === 7,
        'START tapped before the game pack arrived: the title waits with the loading bar over it, the save untouched');
  release();
  st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game once its pack is in', log);
  const gone = await page.evaluate(() => document.getElementById('loading').className);
  const missing = log.filter((l) => /missing|unreadable/.test(l));
  check(st.currentPlace === 7 && st.place.tapAreas[0].shown && gone !== 'waiting' && missing.length === 0,
        'then the game comes up where the save stands, every picture there' + (missing.length ? ': ' + missing[0] : ''));
  await page.context().close();
}

// ---- a connection that fails: the game's pack is asked for again ever later
// (1, 2, 4 s ...), never in a loop; START waits with "Waiting for the
// connection..." on the screen, the console has one line for it, and once
// the connection is back the game comes up where the save stands

async function aConnectionThatFails(browser, server, errors) {
  const page = await newPage(browser, errors);
  await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
  const tries = [], lines = [];
  page.on('request', (r) => { if (logical(new URL(r.url()).pathname) === '/game.pack') tries.push(Date.now()); });
  page.on('console', (m) => { if (m.type() === 'warning' && m.text().startsWith('game.pack')) lines.push(m.text()); });
  const mend = server.fail('game.pack');
  let st = await load(page, server.url + '/index.html', []);
  await tapButton(page, st, 'StartButton');
  await page.waitForTimeout(1500);  // past the title's one-second start delay
  const framesBefore = (await state(page)).frames;
  await page.waitForTimeout(3000);
  const shown = await page.evaluate(() => ({cls: document.getElementById('loading').className, text: document.getElementById('what').textContent}));
  st = await state(page);
  const frames = st.frames - framesBefore;
  const gaps = tries.slice(1).map((t, i) => ((t - tries[i]) / 1000).toFixed(1));
  check(st.scene === 'title' && shown.cls === 'waiting' && shown.text === 'Waiting for the connection...' && tries.length >= 2 && tries.length <= 4 &&
        gaps.every((g, i) => g >= 0.9 * (1 << i)) && lines.length === 1 && frames <= 30,
        `the game's pack failing: START waits with "${shown.text}" on the screen, the pack asked for ${tries.length} times in 4.5 s ` +
        `(${gaps.join(' s, ')} s apart), ${lines.length} console line, ${frames} frames run in 3 s of waiting`);
  mend();
  st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game once the connection is back');
  check(st.currentPlace === 7, 'once the connection is back the game comes up where the save stands');
  await page.context().close();
}

// ---- NEW GAME before the title's hidden pictures are here (they come first
// in game.pack): the tap opens the restart dialog at once, but the frame is
// held, never drawn with blanks, with the loading bar over it; once they
// arrive the dialog shows, and it works

async function restartBeforeItsPictures(browser, server, errors) {
  const page = await newPage(browser, errors);
  await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
  const release = server.hold('game.pack');
  const log = [];
  let st = await load(page, server.url + '/index.html', log);
  const canvas = () => page.evaluate(() => document.getElementById('canvas').toDataURL().split(',')[1]);
  const title = await canvas();
  await tapButton(page, st, 'RestartButton');
  await page.waitForTimeout(500);
  st = await state(page, log);
  // The title as it was: on a busy machine a frame may run between the finger's
  // down and up, and show the button pressed (darker: under a tenth of the
  // screen); the dialog, its shade over the whole screen, would change it all.
  const held = await look(page, null, title);
  const heldFrame = await canvas();
  await page.waitForTimeout(300);
  const still = await look(page, null, heldFrame);
  const cls = await page.evaluate(() => document.getElementById('loading').className);
  const place = JSON.parse(await stored(page)).currentPlace;
  check(st.scene === 'title' && st.buttons.RestartConfirmNo && held.differ < 0.15 && still.differ === 0 &&
        cls === 'waiting' && place === 7,
        'NEW GAME tapped before its dialog\'s pictures: the dialog is open, the title\'s frame held with the loading bar over it, the save untouched' +
        ` (scene ${st.scene}, dialog ${st.buttons.RestartConfirmNo ? 'open' : 'not open'}, ${(100 * held.differ).toFixed(1)}% of the title's pixels changed, ` +
        `${(100 * still.differ).toFixed(1)}% while held, bar "${cls}", saved place ${place})`);
  release();
  await page.waitForFunction(() => document.getElementById('loading').className !== 'waiting', null, {timeout: 30000});
  await page.waitForTimeout(200);
  const shown = await look(page, null, title);
  const missing = log.filter((l) => /missing|unreadable|sprite/.test(l));
  check(shown.differ > 0.3 && missing.length === 0,
        `then the dialog shows over the title (${(100 * shown.differ).toFixed(0)}% of the pixels changed), every picture there` +
        (missing.length ? ': ' + missing[0] : ''));
  st = await state(page, log);
  await tapButton(page, st, 'RestartConfirmNo');
  st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game after NO', log);
  check(st.currentPlace === 7, "its NO goes on with the saved game");
  await page.context().close();
}

// ---- installable, offline, the back key, and a new build replacing the old

async function installability(page) {
  const cdp = await page.context().newCDPSession(page);
  const r = await cdp.send('Page.getInstallabilityErrors');
  await cdp.detach();
  return r.installabilityErrors.map((e) => e.errorId);
}

// The build the service worker has cached, once it controls the page.
async function cachedBuild(page) {
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, {timeout: 30000});
  return page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('escape-')));
}

async function offlineAndBack(server, errors) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-profile-'));
  const context = await launchProfile(findChromium(), profile);
  context.profile = profile;
  const page = watch(context.pages()[0] || await context.newPage(), errors);
  await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
  let st = await load(page, server.url + '/index.html', []);
  const build = await page.evaluate(() => window.escapeBuild);
  check((await cachedBuild(page)).join() === 'escape-' + build, `after the first visit the service worker holds build ${build} in one cache`);
  // A page of a build from before the files were named by their content asks
  // for NAME?v=BUILD: the worker answers from that build's cache while it is there.
  const older = await page.evaluate(async () => {
    const c = await caches.open('escape-0123456789abcdef');
    await c.put('escape.js?v=0123456789abcdef', new Response('the older build\'s code'));
    const text = await (await fetch('escape.js?v=0123456789abcdef')).text();
    await caches.delete('escape-0123456789abcdef');
    return text;
  });
  check(older === 'the older build\'s code', 'a file of an older build asked for by its old name comes from its own build\'s cache');
  const problems = await installability(page);
  check(problems.length === 0, "Chromium's installability check finds nothing wrong" + (problems.length ? ': ' + problems.join(', ') : ''));

  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && s.currentPlace === 7 && !s.isDialogMode, 'the game at place 7');
  await command(page, 'tap-area 0');
  st = await waitState(page, (s) => s.boxes[0] === KEY_ITEM && s.isItemGet, 'the key in box 0');
  await page.goBack();
  st = await waitState(page, (s) => !s.isItemGet && !s.isDialogMode, 'the back key closing the item dialog');
  await command(page, 'click ItemBox0');
  await command(page, 'click ItemBox0');
  st = await waitState(page, (s) => s.isDialogMode, 'the key looked at close up');
  await page.goBack();
  st = await waitState(page, (s) => !s.isDialogMode, 'the back key closing the close-up');
  check(st.scene === 'gameScene' && page.url().endsWith('/index.html') && st.currentPlace === 7,
        "the browser's back closes the item dialog and then the close-up, the page stays");

  await context.setOffline(true);
  const before = server.requests;
  st = await reload(page);
  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game offline');
  check(server.requests === before && st.currentPlace === 7 && st.boxes[0] === KEY_ITEM,
        'offline, a reload shows the title and resumes the saved game, with not one request reaching the server');

  // Every language's pictures came with the offline copy: the language
  // control goes round them all offline, each choice saved.
  st = await reload(page);
  const round = [];
  for (const code of ['ja', 'zh', 'ko', 'es', 'en']) {
    await command(page, 'click LanguageButton');
    // (the choice is saved once the title shows in it)
    await page.waitForFunction(([k, c]) => (JSON.parse(localStorage.getItem(k)) || {}).language === c, [SAVE_KEY, code], {timeout: 20000})
      .catch(() => {});
    st = await state(page);
    round.push(code + ':' + JSON.parse(await stored(page)).language);
  }
  check(server.requests === before && round.join(' ') === 'ja:ja zh:zh ko:ko es:es en:en',
        `offline, the language control goes round every language, each saved (${round.join(' ')}), with not one request reaching the server`);
  await context.setOffline(false);
  return {context, page, build};
}

// A second build of the game, made from the first's files: one pack changed (a
// few bytes more at its end, which no page reads) is a new build, its site
// made by site.cjs as the build makes it. Gives {dir, files, build, cleanup}.
function anotherBuild() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-build-'));
  const out = path.join(tmp, 'out'), dir = path.join(tmp, 'site');
  fs.cpSync(path.join(site, '..', 'out'), out, {recursive: true});
  fs.appendFileSync(path.join(out, 'game.pack'), 'a newer build');
  const web = path.join(__dirname, '..', '..', 'web');
  const r = spawnSync(process.execPath, [path.join(web, 'tools', 'site.cjs'), web, out, dir, path.join(site, '..', 'boot.json')], {encoding: 'utf8'});
  if (r.status !== 0) throw new Error('site.cjs failed: ' + r.stderr);
  const b = siteFiles(dir);
  return {dir, files: b.files, build: b.build, cleanup: () => fs.rmSync(tmp, {recursive: true, force: true})};
}

// The files a page has loaded that are named by their content.
const loadedFiles = (page) => page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1))
  .filter((n) => /\.[0-9a-f]{16}\.\w+$/.test(n)));
// The paths asked of the server more than once since `from`: a file fetched in a loop shows here.
function askedTwice(server, from) {
  const n = {};
  for (const p of server.asked.slice(from)) if (/\.[0-9a-f]{16}\./.test(p)) n[p] = (n[p] || 0) + 1;
  return Object.entries(n).filter(([, c]) => c > 1).map(([p, c]) => `${p} x${c}`);
}
const noteText = (page) => page.evaluate(() => { const n = document.getElementById('note'); return n && n.className !== 'gone' ? n.textContent : ''; });

// An update: the visit after build A's offline copy is whole finds build B on
// the server. The reload runs A whole from its copy while B is made whole
// beside it; the title then offers B, a tap takes it, and B runs whole, A's
// copy gone, the game where it was. No file is fetched twice.
async function anUpdate(server, visit) {
  const b = anotherBuild();
  try {
    const from = server.asked.length;
    server.dir = b.dir;
    let page = visit.page;
    await reload(page);
    const a = await page.evaluate(() => window.escapeBuild);
    const aFiles = Object.values(SITE.files);
    const first = await loadedFiles(page);
    check(a === visit.build && first.length >= 3 && first.every((f) => aFiles.includes(f)),
          `the visit that finds a new build runs its own build ${a} whole: ${first.length} files, all of build ${a}`);
    await page.waitForFunction(() => { const n = document.getElementById('note'); return n && n.className === 'tap'; }, null, {timeout: 30000});
    const offer = await noteText(page);
    const both = await page.evaluate(async () => (await caches.keys()).sort());
    check(offer === 'New version: tap to update' && both.includes('escape-' + a) && both.includes('escape-' + b.build),
          `once build ${b.build} is whole beside it, the title offers it ("${offer}"), build ${a}'s copy kept while its page is open`);
    const note = await page.evaluate(() => { const r = document.getElementById('note').getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; });
    await Promise.all([page.waitForNavigation(), page.touchscreen.tap(note.x, note.y)]);
    let st = await started(page, []);
    const now = await page.evaluate(() => window.escapeBuild);
    const second = await loadedFiles(page);
    const bFiles = Object.values(b.files);
    check(now === b.build && second.length >= 3 && second.every((f) => bFiles.includes(f)) && second.includes(b.files['game.pack']),
          `a tap on it runs build ${now} whole: ${second.length} files, all of it, its own game pack among them`);
    for (const until = Date.now() + 20000; ;) {
      const keys = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('escape-')));
      if (keys.join() === 'escape-' + b.build) break;
      if (Date.now() > until) throw new Error('the old build\'s copy stayed: ' + keys.join(', '));
      await page.waitForTimeout(100);
    }
    await tapButton(page, st, 'StartButton');
    st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game in the new build');
    const twice = askedTwice(server, from);
    check(st.currentPlace === 7 && st.boxes[0] === KEY_ITEM && twice.length === 0,
          'with no page of build ' + a + ' open its copy is gone, the new build resumes the same saved game, and no file was fetched twice' +
          (twice.length ? ': ' + twice.join(', ') : ''));
  } finally {
    server.dir = site;
    await visit.context.close();
    fs.rmSync(visit.context.profile, {recursive: true, force: true});
    b.cleanup();
  }
}

// A deploy during a first visit: the title of build A is up, its game pack
// on its way, when build B replaces A on the server. A's page does not run
// on B's files: it finds its own gone and loads B, once, whole, the save
// kept. A server that sends a file of the wrong size is said to on screen,
// not fetched again and again.
async function aDeployDuringAFirstVisit(browser, server, errors) {
  const b = anotherBuild();
  const cut = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-cut-'));
  try {
    const page = await newPage(browser, errors);
    await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
    const release = server.hold('game.pack');
    const from = server.asked.length;
    await load(page, server.url + '/index.html', []);
    server.dir = b.dir;
    await Promise.all([page.waitForNavigation({timeout: 30000}), release()]);
    let st = await started(page, []);
    const now = await page.evaluate(() => window.escapeBuild);
    const files = await loadedFiles(page);
    await page.waitForFunction(() => document.getElementById('loading').className === 'gone', null, {timeout: 30000});
    await tapButton(page, st, 'StartButton');
    st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game in build B');
    const twice = askedTwice(server, from);
    check(now === b.build && files.every((f) => Object.values(b.files).includes(f)) && st.currentPlace === 7 && twice.length === 0,
          `build A's page, its game pack gone from the server, loads build ${now} once and runs it whole, the save kept` +
          (twice.length ? '; fetched twice: ' + twice.join(', ') : ''));
    await page.context().close();

    // A host that sends the game pack cut short, for good.
    fs.cpSync(site, cut, {recursive: true});
    const pack = path.join(cut, SITE.files['game.pack']);
    fs.truncateSync(pack, fs.statSync(pack).size - 1000);
    server.dir = cut;
    const p2 = await newPage(browser, errors);
    const start = server.asked.length;
    await p2.goto(server.url + '/index.html');
    await p2.waitForFunction(() => /failed/.test(document.getElementById('loading').className), null, {timeout: 30000});
    const packAsked = () => server.asked.slice(start).filter((u) => u === '/' + SITE.files['game.pack']).length;
    const asked = packAsked();
    await p2.waitForTimeout(2500);
    const shown = await p2.evaluate(() => document.getElementById('what').textContent);
    check(shown === 'A newer version of the game is out. Tap to load it.' && asked <= 4 && packAsked() === asked,
          `a game pack of the wrong size: "${shown}" on the screen, the pack asked for ${asked} times (past the cache, and one reload), then no more`);
    await p2.context().close();
  } finally {
    server.dir = site;
    b.cleanup();
    fs.rmSync(cut, {recursive: true, force: true});
  }
}

// Offline before the other languages' pictures are kept (no offline copy at
// all here): the language control says so and the title stays in English,
// START still plays, nothing is saved for the language, and the packs are
// not asked for again and again; back online, the control works.
async function aLanguageOfflineBeforeItCame(browser, server, errors) {
  const page = await newPage(browser, errors, {serviceWorkers: 'block', locale: 'en-US'});
  await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
  const log = [], warned = [], tries = [];
  page.on('console', (m) => { if (/title-ja/.test(m.text())) warned.push(m.text()); });
  page.on('request', (r) => { if (/title-ja\./.test(r.url())) tries.push(r.url()); });
  let st = await load(page, server.url + '/index.html', log);
  await page.waitForFunction(() => document.getElementById('loading').className === 'gone', null, {timeout: 30000});
  await page.context().setOffline(true);
  await command(page, 'click LanguageButton');
  await page.waitForFunction(() => { const n = document.getElementById('note'); return n && n.className !== 'gone'; }, null, {timeout: 20000});
  const says = await noteText(page);
  st = await waitState(page, (s) => s.scene === 'title' && s.buttons.StartButton.shown && !s.isDialogMode, 'the title', log);
  await page.waitForTimeout(2000);
  const saved = JSON.parse(await stored(page));
  const bar = await page.evaluate(() => document.getElementById('loading').className);
  check(/are not here yet/.test(says) && st.language === 'en' && saved.language === undefined && bar === 'gone' &&
        tries.length === 1 && warned.length <= 2,
        `offline, a language whose pictures never came: "${says}", the title stays in ${st.language}, saved for it: ` +
        `${saved.language === undefined ? 'nothing' : saved.language}, the bar ${bar}, ` +
        `its pack asked for ${tries.length} time(s), ${warned.length} console line(s)`);
  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game offline', log);
  check(st.currentPlace === 7, 'and START plays on, offline, where the save stands');
  await page.context().setOffline(false);
  await page.reload();
  st = await started(page, log);
  await command(page, 'click LanguageButton');
  await page.waitForFunction((k) => (JSON.parse(localStorage.getItem(k)) || {}).language === 'ja', SAVE_KEY, {timeout: 20000}).catch(() => {});
  st = await state(page, log);
  check(st.language === 'ja' && JSON.parse(await stored(page)).language === 'ja', 'back online, the control switches to Japanese and saves it');
  await page.context().close();
}

// The security policy lets the page's own inline scripts through by their
// hashes (any such script, whatever its attributes) and refuses inline event
// handlers: site.cjs builds no page with one.
function thePolicyAndThePage() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-page-'));
  try {
    const web = path.join(__dirname, '..', '..', 'web');
    for (const f of ['sw.js', 'manifest.webmanifest']) fs.copyFileSync(path.join(web, f), path.join(tmp, f));
    const page = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
    const make = (html) => {
      fs.writeFileSync(path.join(tmp, 'index.html'), html);
      return spawnSync(process.execPath, [path.join(web, 'tools', 'site.cjs'), tmp, path.join(site, '..', 'out'), path.join(tmp, 'site'),
                                          path.join(site, '..', 'boot.json')], {encoding: 'utf8'});
    };
    const handler = make(page.replace('<canvas id="canvas"', '<canvas onclick="go()" id="canvas"'));
    const styled = make(page.replace('<div id="stage">', '<div id="stage" style="color: red">'));
    const script = 'console.log("one more")';
    const more = make(page.replace('<div id="stage">', `<script type="module">${script}</script><div id="stage">`));
    const hash = "'sha256-" + require('crypto').createHash('sha256').update(script).digest('base64') + "'";
    const headers = more.status === 0 ? fs.readFileSync(path.join(tmp, 'site', '_headers'), 'utf8') : '';
    check(handler.status === 1 && /inline onclick= attribute/.test(handler.stderr) && styled.status === 1 && /inline style= attribute/.test(styled.stderr) &&
          headers.includes(hash),
          'site.cjs refuses a page with an inline event handler or style attribute, and lets each of its inline scripts through by its hash');
  } finally {
    fs.rmSync(tmp, {recursive: true, force: true});
  }
}

// ---- web/serve.py: what a phone is sent

async function servedAsAPhoneSeesIt() {
  const zlib = require('zlib');
  const http = require('http');
  const py = require('child_process').spawn('python3', [path.join(__dirname, '..', '..', 'web', 'serve.py'), '--port', '0', '--quiet', site],
                                            {stdio: ['ignore', 'pipe', 'inherit']});
  try {
    const url = await new Promise((resolve, reject) => {
      py.stdout.on('data', (d) => { const m = /serving (http:\S+)/.exec(String(d)); if (m) resolve(m[1]); });
      py.on('exit', (c) => reject(new Error('serve.py ended with ' + c)));
    });
    check(url.startsWith('http://127.0.0.1:'), `serve.py listens on this machine only unless --bind says otherwise (${url})`);
    const get = (name, headers) => new Promise((resolve, reject) => {
      http.get(url + name, {headers}, (res) => {
        const parts = [];
        res.on('data', (d) => parts.push(d));
        res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(parts)}));
      }).on('error', reject);
    });
    // [file, type, sent gzipped, kept for good (named by its content) or asked again]
    const cases = [['index.html', 'text/html; charset=utf-8', true, false], [SITE.files['escape.wasm'], 'application/wasm', true, true],
                   [SITE.files['escape.js'], 'text/javascript', true, true], ['manifest.webmanifest', 'application/manifest+json', true, false],
                   ['sw.js', 'text/javascript', true, false], [SITE.files['title.pack'], 'application/octet-stream', true, true],
                   [SITE.files['game-ja.pack'], 'application/octet-stream', true, true], ['icon-192.png', 'image/png', false, false]];
    for (const [name, type, gz, forever] of cases) {
      const r = await get(name, {'Accept-Encoding': 'gzip, deflate, br'});
      const body = r.headers['content-encoding'] === 'gzip' ? zlib.gunzipSync(r.body) : r.body;
      const again = await get(name, {'If-None-Match': r.headers.etag});
      const caching = r.headers['cache-control'];
      check(r.status === 200 && r.headers['content-type'] === type && (r.headers['content-encoding'] === 'gzip') === gz &&
            body.equals(fs.readFileSync(path.join(site, name))) && again.status === 304 &&
            caching === (forever ? 'public, max-age=31536000, immutable' : 'no-cache'),
            `serve.py sends ${name} as ${type}${gz ? ', gzipped' : ''}, whole, and 304 when it has not changed; ${caching}`);
    }
    // The page's headers (from the site's _headers), for the page and the
    // site's root, with the security policy; _headers itself is not sent. No
    // preload of the code: the title's pack goes first, alone on the link.
    const page = await get('index.html', {}), root = await get('', {}), own = await get('_headers', {});
    const links = (r) => String(r.headers.link || '');
    check([page, root].every((r) => !links(r).includes(SITE.files['escape.wasm'])) && own.status === 404 &&
          page.headers['cache-control'] === 'no-cache',
          `serve.py sends the page with the site's headers and no preload of the code ahead of the title (${links(page) || 'no Link'}), and not _headers itself`);
    const policy = String(page.headers['content-security-policy'] || '');
    check(/script-src 'self' 'wasm-unsafe-eval' 'sha256-/.test(policy) && !policy.includes('unsafe-inline') &&
          root.headers['content-security-policy'] === policy && (await get('sw.js', {})).headers['content-security-policy'] === policy,
          'serve.py sends the page and its worker with the content security policy (inline scripts by their hashes): ' + policy.slice(0, 90) + '...');
    const outside = await get('/../README.md', {});
    const encoded = await get('/%2e%2e/%2e%2e/README.md', {});
    check(outside.status === 404 && encoded.status === 404, 'serve.py sends nothing from outside the site');
  } finally {
    py.kill();
  }
}

// ---- hostile commands: each bad line gets the native parser's error, and
// neither the game nor its save feels it

// The number the session gives its next bad line (the probe is one too).
async function lineNo(page) {
  const m = /^escape: script line (\d+): unknown command 'frobnicate'\n$/.exec(await command(page, 'frobnicate'));
  if (!m) throw new Error('the probe line got no error of its own');
  return +m[1];
}

// [what, text, what its error says]
const HOSTILE_LINES = [
  ['the longest line there may be (4096 bytes)', 'x'.repeat(4096), "unknown command 'xxx"],
  ['a line of 4097 bytes', 'x'.repeat(4097), 'line longer than 4096 bytes'],
  ['2049 characters that are 4098 bytes of UTF-8', '\u00e9'.repeat(2049), 'line longer than 4096 bytes'],
  ['a 4 MB line', 'x'.repeat(4 << 20), 'line longer than 4096 bytes'],
  ['a NUL inside a command', 'sta\0te', 'NUL byte in the line'],
  ['a NUL at the end of a good command', 'state\0', 'NUL byte in the line'],
  ['a lone high surrogate (it must not swallow the next character)', 'frob\uD800nicate', "unknown command 'frob\uFFFDnicate'"],
  ['a surrogate pair the wrong way round', '\uDC00\uD800', "unknown command '\uFFFD\uFFFD'"],
  ['a lone surrogate for a button name', 'click \uD83D', "no object named '\uFFFD'"],
  ['bytes that are not UTF-8, sent as Latin-1 characters', 'tap \xff\xfe \x80', 'tap wants X Y'],
  ['a long line between two good ones (the one after never runs)', 'frames 1\n' + 'y'.repeat(5000) + '\nframes 1', 'line longer than 4096 bytes'],
];

async function hostileCommands(page) {
  const before = await stored(page);
  for (const [what, text, says] of HOSTILE_LINES) {
    const first = await lineNo(page) + 1;
    const reply = await command(page, text);
    let same = /^escape: script line \d+: /.test(reply);
    if (nativeBin) {
      const n = nativeScript(text, first - 1);
      same = n.status === 2 && reply === n.text;
    }
    check(same && reply.includes(says), `${what}: the native parser's error (${JSON.stringify(reply.slice(0, 60))}${reply.length > 60 ? '...' : ''})`);
  }
  let st = await state(page);
  check(st.scene === 'gameScene' && st.currentPlace === 7 && st.boxes[0] === KEY_ITEM && (await stored(page)) === before,
        'after every bad line the game plays on where it was, and its save is as it was');

  const next = await lineNo(page) + 1;
  const huge = await page.evaluate(() => {
    try {
      window.escapeCommand('x'.repeat(16 * 1024 * 1024 + 1));
      return 'taken';
    } catch (e) {
      return e.name + ': ' + e.message;
    }
  });
  check(huge.startsWith('RangeError: escapeCommand: ') && (await lineNo(page)) === next,
        `a text over 16M characters is refused as a whole (${huge}), numbering no line`);

  const from = await lineNo(page) + 1;
  const wrong = await page.evaluate((first) => {
    const out = [];
    for (let i = 0; i < 5000; ++i) {
      const r = window.escapeCommand('frobnicate');
      if (r !== `escape: script line ${first + i}: unknown command 'frobnicate'\n`) out.push(r);
    }
    return out;
  }, from);
  check(wrong.length === 0, '5000 bad commands in a row each get their error, their lines numbered one after another' +
        (wrong.length ? ': ' + JSON.stringify(wrong[0]) : ''));
  const framesBefore = (await state(page)).frames;
  const flood = await command(page, 'frames 1\n'.repeat(3000));
  st = await state(page);
  check(flood === '' && st.frames >= framesBefore + 3000 && (await stored(page)) === before,
        '3000 commands in one text all run, print nothing and leave the save alone');

  // Two moves in one text: each frame's commit reaches localStorage as it is
  // made, not only the last one when the text is done.
  const writes = await page.evaluate((k) => {
    const real = Storage.prototype.setItem, seen = [];
    Storage.prototype.setItem = function(key, value) {
      if (key === k) seen.push(JSON.parse(value).currentPlace);
      return real.call(this, key, value);
    };
    try {
      window.escapeCommand('click MoveBtnCenter\nwait 1\nclick MoveBtnLeft\nwait 1');
    } finally {
      Storage.prototype.setItem = real;
    }
    return seen;
  }, SAVE_KEY);
  const moved = JSON.parse(await stored(page));
  check(writes.join(' ') === '1 4' && moved.currentPlace === 4 && moved.boxitem0 === KEY_ITEM,
        `the next moves are saved as ever, each as its frame commits it (places written: ${writes.join(', ')})`);
  await page.context().close();
}

// ---- hostile localStorage at the start: one warning, the value kept aside,
// a fresh start

// [what, the stored value]
const BAD_SAVES = [
  ['that is not JSON', 'garbage'],
  ['cut short', '{"currentPlace": 7,'],
  ['that is empty', ''],
  ['that is not an object', '[0, 7]'],
  ['with a lone surrogate after the object', '{"currentPlace": 7}\uD800'],
  ['over the store\'s 1 MiB limit', JSON.stringify({placeFlag: FLAGS([]), currentPlace: 7, pad: ' '.repeat(3 << 19)})],
  ['of 4M characters (the quota has no room for a second copy)', 'x'.repeat(4e6)],
];

async function hostileStoredSaves(browser, server, errors) {
  const page = await newPage(browser, errors);
  for (const [what, value] of BAD_SAVES) {
    try {
      await storeBeforeLoad(page, server, {[SAVE_KEY + '.corrupt']: 'an older bad save', [SAVE_KEY]: value});
    } catch (e) {
      console.log(`skipped: a stored save ${what}: this browser's quota does not take it (${e.message.split('\n')[0]})`);
      continue;
    }
    const log = [];
    let st = await load(page, server.url + '/index.html', log);
    // (the page before it, in the same tab, lets the game's lock go as it goes)
    await page.waitForFunction(() => window.escapeTab.owns() === true, null, {timeout: 15000});
    const kept = await page.evaluate(([k, v]) => ({save: localStorage.getItem(k), aside: localStorage.getItem(k + '.corrupt') === v}),
                                     [SAVE_KEY, wellFormed(value)]);
    const w = warnings(log);
    await tapButton(page, st, 'StartButton');
    st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game', log);
    await page.waitForFunction((k) => localStorage.getItem(k) !== null, SAVE_KEY);
    const fresh = JSON.parse(await stored(page));
    check(w.length === 1 && w[0].startsWith('warning: prefs: save file /localStorage/escape.save is unusable (') &&
          kept.save === null && kept.aside && st.currentPlace === 0 && st.boxes.every((b) => b === -1) && fresh.currentPlace === 0,
          `a stored save ${what}: one warning (${JSON.stringify((w[0] || '').slice(0, 110))}), the value kept as "escape.save.corrupt", ` +
          'a fresh start whose first save lands');
  }
  await page.context().close();
}

// ---- localStorage refusing writes: said once, the game plays on, the save
// lands once writes work again (at the latest when the page hides)

const REFUSE = () => {
  window.realSetItem = window.realSetItem || Storage.prototype.setItem;
  Storage.prototype.setItem = function() { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
};
const REFUSAL = 'warning: prefs: the browser refused to keep the save in localStorage; ';

async function refusedWrites(browser, server, errors) {
  const page = await newPage(browser, errors);
  await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
  const log = [];
  let st = await load(page, server.url + '/index.html', log);
  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && s.currentPlace === 7 && !s.isDialogMode, 'the game at place 7', log);
  const before = await stored(page);

  await page.evaluate(REFUSE);
  await command(page, 'tap-area 0');
  st = await waitState(page, (s) => s.boxes[0] === KEY_ITEM && s.isItemGet, 'the key in box 0', log);
  await tapButton(page, st, 'ItemDialogClose');
  st = await waitState(page, (s) => !s.isItemGet && !s.isDialogMode, 'the item dialog closed', log);
  await command(page, 'click MoveBtnCenter');
  st = await waitState(page, (s) => s.currentPlace === 1, 'the move to place 1', log);
  check(warnings(log).length === 1 && warnings(log)[0].startsWith(REFUSAL) && (await stored(page)) === before,
        'localStorage refusing every write: one warning over two saves, the game plays on, the last stored save stays');

  // Writes work again, and the page hides before any frame runs.
  const hidden = await page.evaluate((k) => {
    Storage.prototype.setItem = window.realSetItem;
    const old = localStorage.getItem(k);
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
    document.dispatchEvent(new Event('visibilitychange'));
    return {old, now: localStorage.getItem(k)};
  }, SAVE_KEY);
  const landed = JSON.parse(hidden.now);
  check(hidden.old === before && landed.currentPlace === 1 && landed.boxitem0 === KEY_ITEM,
        'once writes work again, the page going hidden puts the latest save into localStorage at once');
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await state(page, log);
  check(log.includes('prefs: the browser keeps the save in localStorage again'), 'and the game says the save is kept again');

  // A second refusal is said again; pagehide carries the save as hiding does.
  await page.evaluate(REFUSE);
  await command(page, 'click MoveBtnLeft');
  st = await waitState(page, (s) => s.currentPlace === 4, 'the move to place 4', log);
  const left = await page.evaluate((k) => {
    Storage.prototype.setItem = window.realSetItem;
    const old = localStorage.getItem(k);
    window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false}));
    return {old, now: localStorage.getItem(k)};
  }, SAVE_KEY);
  check(warnings(log).filter((l) => l.startsWith(REFUSAL)).length === 2 && JSON.parse(left.old).currentPlace === 1 &&
        JSON.parse(left.now).currentPlace === 4, 'a second refusal warns again, and pagehide puts the save in once writes work');
  st = await reload(page);
  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game after the reload');
  check(st.currentPlace === 4 && st.boxes[0] === KEY_ITEM, 'after a reload the game resumes from that save');
  await page.context().close();
}

// ---- a reload while a routine is pending: the key turned in the exit door,
// the move to the room follows a second later

async function reloadMidRoutine(browser, server, errors) {
  const page = await newPage(browser, errors);
  await storeBeforeLoad(page, server, {[SAVE_KEY]: DOOR_SAVE});
  let st = await load(page, server.url + '/index.html', []);
  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && s.currentPlace === 0 && !s.isDialogMode, 'the game at the exit door');
  await command(page, 'click ItemBox0');
  st = await waitState(page, (s) => s.selectedItemNo === DOOR_KEY, 'the door key held ready');
  await command(page, 'tap-area 0');
  st = await waitState(page, (s) => s.flags[0] === 1, 'the key turned');
  const pending = st.currentPlace === 0;
  st = await reload(page);
  const save = JSON.parse(await stored(page));
  const flags = save.placeFlag.split(',');
  const step = [save.currentPlace, +flags[0], save.boxitem0].join(' ');
  // [place, the door's flag, box 0]: the key turned, or the move done as well.
  const whole = ['0 1 -1', '1 1 -1'];
  check(pending && flags.length === 201 && whole.includes(step),
        `a reload while the door's routine is pending finds a whole step in the save (place, door flag, box 0: ${step})`);
  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode, 'the game after the reload');
  check(st.currentPlace === save.currentPlace && st.flags[0] === 1 && st.boxes[0] === -1, 'and the game resumes from that step');
  await page.context().close();
}

// ---- the hint control: a real tap opens its panel in dialog mode on the
// entry for the stored game, SHOW ANSWER shows the answer, the back key
// closes it, and localStorage keeps which hint was read

async function hintOnce(browser, server, errors) {
  const page = await newPage(browser, errors);
  await storeBeforeLoad(page, server, {[SAVE_KEY]: SAVE});
  let st = await load(page, server.url + '/index.html', []);
  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && s.currentPlace === 7 && !s.isDialogMode, 'the game at place 7');
  check(st.hint && !st.hint.shown && st.hint.nudges === 0, 'the game starts with no hint read');
  await tapButton(page, st, 'HintButton');
  st = await waitState(page, (s) => s.hint.shown, 'the hint panel');
  check(st.isDialogMode && st.hint.id === 'star-piece' && st.hint.nudges === 1,
        `a tap on the bulb opens the hint panel in dialog mode, on the first step ("${st.hint.id}")`);
  await tapButton(page, st, 'HintAnswerButton');
  st = await waitState(page, (s) => s.hint.answerShown, 'the answer');
  await command(page, 'key Escape');
  st = await waitState(page, (s) => !s.hint.shown && !s.isDialogMode, 'the panel closed');
  await page.waitForFunction((k) => (JSON.parse(localStorage.getItem(k) || '{}').hintsSeen || '') === 'star-piece:2,', SAVE_KEY);
  check(st.hint.answers === 1, 'SHOW ANSWER shows the answer, the back key closes the panel, and localStorage keeps the hint seen');
  await page.context().close();
}

// ---- one game, one tab: a second tab of the same game shows that it is open
// elsewhere and writes nothing, not even after moves of its own; PLAY HERE
// hands the game over (the first tab commits, then shows the same notice), and
// the tab that takes over goes on from the latest save. With Web Locks, and
// without them (the storage event). Then the save is written by someone who
// did not ask (a tab of an older build): from another page (its storage event
// tells the playing tab), or unseen (no event: the playing tab finds the save
// changed when it comes to write).

const TAB_CASES = [
  ['with Web Locks', null, 'another page'],
  ['without Web Locks (the storage event)', () => { delete Navigator.prototype.locks; }, 'unseen'],
];

async function twoTabs(browser, server, errors) {
  for (const [how, init, writer] of TAB_CASES) {
    const context = await browser.newContext(phone);
    if (init) await context.addInitScript(init);
    const tab = async () => {
      const page = await context.newPage();
      page.on('pageerror', (e) => errors.push(String(e)));
      return page;
    };
    const notice = (page) => page.evaluate(() => {
      const el = document.getElementById('tab');
      return getComputedStyle(el).display !== 'none' ? document.getElementById('tabText').textContent : '';
    });
    const inGame = (page, what) => waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode && s.currentPlace === 7, what);
    const a = await tab();
    await storeBeforeLoad(a, server, {[SAVE_KEY]: SAVE});
    if (init && await a.evaluate(() => 'locks' in navigator)) throw new Error('navigator.locks is still there');
    let st = await load(a, server.url + '/index.html', []);
    await tapButton(a, st, 'StartButton');
    await inGame(a, 'the game in the first tab');
    const b = await tab();
    const logB = [];
    st = await load(b, server.url + '/index.html', logB);
    await b.waitForFunction(() => window.escapeTab.owns() === false, null, {timeout: 10000});
    // The first tab takes the key; the second, on the save as it was, makes a move.
    await command(a, 'tap-area 0');
    await waitState(a, (s) => s.boxes[0] === KEY_ITEM && s.isItemGet, 'the key in box 0');
    await command(a, 'click ItemDialogClose\nwait 1');
    await command(b, 'click StartButton\nwait 2\nclick MoveBtnCenter\nwait 1');
    st = await state(b, logB);
    let saved = JSON.parse(await stored(a));
    check(st.currentPlace === 1 && saved.currentPlace === 7 && saved.boxitem0 === KEY_ITEM && (await notice(b)) === 'The game is open in another tab' &&
          (await notice(a)) === '' && logB.includes('prefs: the game is open in another tab; this tab saves nothing'),
          `${how}: a second tab shows "The game is open in another tab"; its own move is not saved over the first tab's key`);

    const reloaded = b.waitForEvent('load');
    await b.tap('#playHere');
    await reloaded;
    st = await started(b, []);
    await b.waitForFunction(() => window.escapeTab.owns() === true, null, {timeout: 15000});
    await tapButton(b, st, 'StartButton');
    st = await inGame(b, 'the game in the second tab');
    const shownA = await notice(a);
    await command(b, 'click MoveBtnCenter\nwait 1');
    await command(a, 'click MoveBtnLeft\nwait 1');
    saved = JSON.parse(await stored(b));
    check(st.boxes[0] === KEY_ITEM && shownA === 'The game is open in another tab' && saved.currentPlace === 1 && saved.boxitem0 === KEY_ITEM,
          `${how}: PLAY HERE takes the game over with the latest save (the key in its box); the first tab then shows the notice and saves nothing`);

    // A page that writes the save without asking (a tab of an older build):
    // the playing tab stops at once, and its next move is not written over it.
    const older = writer === 'unseen' ? b : await tab();
    if (older !== b) await older.goto(server.url + '/blank');
    await older.evaluate(([k, v]) => localStorage.setItem(k, v), [SAVE_KEY, DOOR_SAVE]);
    if (older !== b) await b.waitForFunction(() => window.escapeTab.owns() === false, null, {timeout: 10000});
    await command(b, 'click MoveBtnLeft\nwait 1');
    check((await stored(b)) === DOOR_SAVE && (await notice(b)) === 'The game is open in another tab',
          `${how}: a save written ${writer === 'unseen' ? 'unseen' : 'from another page'} by someone who did not ask stands; ` +
          'the playing tab shows the notice and writes nothing over it');
    await context.close();
  }
}

// A page that holds the game's lock and answers no tab (a reload's previous
// page still going on a slow phone, a tab frozen in the background): the new
// tab shows the notice meanwhile, and plays on by itself once that page lets go.
async function aLockHeldThatGoes(browser, server, errors) {
  const context = await browser.newContext(phone);
  const holder = await context.newPage();
  await storeBeforeLoad(holder, server, {[SAVE_KEY]: SAVE});
  await holder.evaluate(() => new Promise((held) => {
    navigator.locks.request('escape.game', () => new Promise((r) => { window.letGo = r; held(); }));
  }));
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  let st = await load(page, server.url + '/index.html', []);
  await page.waitForFunction(() => window.escapeTab.owns() === false, null, {timeout: 10000});
  const shown = await page.evaluate(() => getComputedStyle(document.getElementById('tab')).display !== 'none');
  await holder.evaluate(() => window.letGo());
  await page.waitForFunction(() => window.escapeTab.owns() === true, null, {timeout: 10000});
  const gone = await page.evaluate(() => getComputedStyle(document.getElementById('tab')).display === 'none');
  await tapButton(page, st, 'StartButton');
  st = await waitState(page, (s) => s.scene === 'gameScene' && !s.isDialogMode && s.currentPlace === 7, 'the game after the lock came');
  check(shown && gone, 'a lock held by a page that answers no tab: the notice meanwhile, and the game plays on by itself once it is let go');
  await context.close();
}

// ---- the page: zoom allowed, the canvas keeping its touches; a phone held
// sideways is asked, in its player's language, to turn upright, a landscape
// desktop window plays as ever

async function zoomAndTurning(browser, server, errors) {
  const visit = async (options) => {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    const consoled = [];
    page.on('console', (m) => consoled.push(m.type() + ' ' + m.text()));
    await load(page, server.url + '/index.html', []);
    await page.waitForTimeout(300);
    const seen = await page.evaluate(() => ({
      viewport: document.querySelector('meta[name=viewport]').content,
      canvas: getComputedStyle(document.getElementById('canvas')).touchAction,
      turn: getComputedStyle(document.getElementById('turn')).display !== 'none' ? document.querySelector('#turn p').textContent : '',
    }));
    await context.close();
    seen.console = consoled;
    return seen;
  };
  const upright = await visit(phone);
  const told = upright.console.filter((l) => !l.startsWith('info '));
  check(upright.console.some((l) => l.startsWith('info prefs: no save file')) && told.length === 0,
        "a first visit's log lines are information on the console, none a warning" + (told.length ? ': ' + told.join('; ') : ''));
  check(/width=device-width/.test(upright.viewport) && !/maximum-scale|user-scalable/.test(upright.viewport) && upright.canvas === 'none' && !upright.turn,
        `the page may be zoomed ("${upright.viewport}"), the canvas keeps every touch (touch-action: ${upright.canvas}), upright no notice`);
  const sideways = await visit({...phone, viewport: {width: 844, height: 390}, locale: 'es-MX'});
  const desktop = await visit({viewport: {width: 1280, height: 720}});
  check(sideways.turn === 'Pon el teléfono en vertical para jugar' && !desktop.turn,
        `a phone held sideways asks to be turned upright in its player's language ("${sideways.turn}"); a landscape desktop window is not asked`);
}

// The browser's language: a page in Japanese starts in Japanese, the title's
// own pack there before the first frame and no other language's fetched; the
// title's control switches at once and is saved. A language the game does not
// speak is English, with no language's pack at all.
async function languageFromTheBrowser(browser, server, errors) {
  async function visit(locale) {
    const context = await browser.newContext({...phone, locale});
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    const asked = [];
    page.on('request', (r) => {
      const name = logical(new URL(r.url()).pathname.slice(1));
      if (/^(title|game)(-[a-z]{2})?\.pack$/.test(name)) asked.push(name);
    });
    const st = await load(page, server.url + '/index.html', []);
    return {context, page, asked, st};
  }
  let {context, page, asked, st} = await visit('ja-JP');
  const first = await page.evaluate(() => {
    const pack = performance.getEntriesByType('resource').find((e) => /\/title-ja\.[0-9a-f]{16}\.pack$/.test(e.name));
    return {arrived: pack ? pack.responseEnd : Infinity, frame: window.escapeFirstFrame, languages: navigator.languages};
  });
  const titleJa = readPack(shippedFile('title-ja.pack')).files.map((f) => f.path);
  check(st.language === 'ja' && first.arrived <= first.frame && titleJa.includes('Resources/ja/title/start.png') &&
        titleJa.includes('Resources/ja/title/language.png') && titleJa.includes('Resources/ui/soundOn.png') &&
        !titleJa.includes('Resources/title/start.png') && !asked.includes('title.pack'),
        `navigator.languages ${JSON.stringify(first.languages)}: the title starts in Japanese from its own title pack, before the first frame (title.pack not fetched)` +
        ` [${st.language}; pack in at ${first.arrived.toFixed(0)} ms, first frame ${first.frame.toFixed(0)} ms; asked ${asked.join(', ')}]`);
  const pageIn = () => page.evaluate(() => ({lang: document.documentElement.lang, title: document.title,
                                             description: document.querySelector('meta[name=description]').content,
                                             texts: window.escapeTexts}));
  let words = await pageIn();
  check(words.lang === 'ja' && words.title === words.texts.ja.title && words.description === words.texts.ja.description,
        `the page speaks Japanese too: lang "${words.lang}", title "${words.title}", its description`);
  await waitState(page, () => asked.includes('game-ja.pack'), 'the game\'s Japanese pictures', []);
  check(asked.every((n) => n.endsWith('-ja.pack') || n === 'game.pack'),
        'only the Japanese packs and the shared game pack are fetched: ' + asked.join(', '));
  await command(page, 'click LanguageButton');
  st = await waitState(page, (s) => s.scene === 'title' && s.language === 'zh' && s.buttons.StartButton.shown, 'the title in Chinese', []);
  await page.waitForFunction((k) => (JSON.parse(localStorage.getItem(k)) || {}).language === 'zh', SAVE_KEY, {timeout: 20000}).catch(() => {});
  const saved = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY));
  words = await pageIn();
  check(asked.includes('title-zh.pack') && saved.language === 'zh' && words.lang === 'zh' && words.title === words.texts.zh.title,
        `the language control switches the title to Chinese at once, fetching its pack, and saves the choice; the page follows (lang "${words.lang}", "${words.title}")`);
  // The page's words are in every language the engine speaks (engine/language.h), and
  // its head picks among them as the engine does.
  const engineLanguages = JSON.parse('[' + /kLanguages = \{([^}]*)\}/.exec(fs.readFileSync(path.join(__dirname, '..', '..', 'engine', 'language.h'), 'utf8'))[1] + ']');
  const locales = [['en-US', 'en'], ['ja', 'ja'], ['zh-CN', 'zh'], ['zh-Hans-HK', 'zh'], ['zh-TW', ''], ['zh-Hant', ''], ['ko-KR', 'ko'],
                   ['es-419', 'es'], ['fr-FR', ''], ['', '']];
  const picked = await page.evaluate((l) => l.map(([x]) => window.escapeLanguageOf(x)), locales);
  const keys = Object.keys(words.texts);
  check(keys.join() === engineLanguages.join() && keys.every((k) => Object.keys(words.texts[k]).join() === Object.keys(words.texts.en).join()) &&
        picked.every((c, i) => c === locales[i][1]),
        `the page's words are in the engine's languages (${keys.join(', ')}), each with every text, and its locale rule is the engine's`);
  for (const code of ['ko', 'es', 'en']) {
    await command(page, 'click LanguageButton');
    st = await waitState(page, (s) => s.scene === 'title' && s.language === code && s.buttons.StartButton.shown, 'the title in ' + code, []);
  }
  check(asked.includes('title.pack'), 'round to English, the title fetches its English pictures (title.pack): ' + asked.join(', '));
  await context.close();

  ({context, page, asked, st} = await visit('fr-FR'));
  await page.waitForTimeout(300);
  check(st.language === 'en' && asked.every((n) => n === 'title.pack' || n === 'game.pack'),
        'a browser in French plays in English, fetching no language\'s pack: ' + asked.join(', '));
  await context.close();
}

async function main() {
  const server = await serve(site);
  const browser = await launchChromium(findChromium());
  const errors = [];
  try {
    if (assets) await shippedSounds(browser, server, shippedPictures(), errors);  // (against the originals)
    await hostileCommands(await playAndResume(browser, server, errors));
    await hostileStoredSaves(browser, server, errors);
    await theTitleBeforeTheCode(browser, server, errors);
    await startBeforeTheGame(browser, server, errors);
    await aConnectionThatFails(browser, server, errors);
    await restartBeforeItsPictures(browser, server, errors);
    await anUpdate(server, await offlineAndBack(server, errors));
    await aDeployDuringAFirstVisit(browser, server, errors);
    await aLanguageOfflineBeforeItCame(browser, server, errors);
    await servedAsAPhoneSeesIt();
    thePolicyAndThePage();
    await refusedWrites(browser, server, errors);
    await reloadMidRoutine(browser, server, errors);
    await hintOnce(browser, server, errors);
    await languageFromTheBrowser(browser, server, errors);
    await twoTabs(browser, server, errors);
    await aLockHeldThatGoes(browser, server, errors);
    await zoomAndTurning(browser, server, errors);
    check(errors.length === 0, 'no script errors on the pages' + (errors.length ? ': ' + errors.join('; ') : ''));
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => console.log('browser test passed'), (e) => {
  console.error('browser test FAILED: ' + e.message);
  process.exit(1);
});
