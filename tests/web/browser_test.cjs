// The web build in a real browser: headless Chromium with a phone's viewport
// and touch, driven through real taps and the page's escapeCommand.
//
//   node tests/web/browser_test.cjs SITE_DIR [NATIVE_ESCAPE ASSETS_DIR]
//
// Needs playwright-core on NODE_PATH and Chromium on PATH (or $CHROMIUM).
// With the native executable given, the frame in the browser is compared with
// the native headless render of the same game state.
'use strict';

const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, findChromium, launchChromium, phone} = require('./web_support.cjs');

const site = process.argv[2];
const nativeBin = process.argv[3];
const assets = process.argv[4];
if (!site) {
  console.error('usage: browser_test.cjs SITE_DIR [NATIVE_ESCAPE ASSETS_DIR]');
  process.exit(2);
}

const SAVE_KEY = 'escape.save';
// A save standing in the little hole with the chest key (item 10) on its shelf.
const SAVE = JSON.stringify({placeFlag: '0,'.repeat(200), currentPlace: 7});
const KEY_ITEM = 10;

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

async function load(page, url, log) {
  await page.goto(url);
  await page.waitForFunction(() => typeof window.escapeCommand === 'function' && window.escapeFirstFrame > 0,
                             null, {timeout: 30000});
  return waitState(page, (s) => s.scene === 'title', 'the title', log);
}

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
// when the sizes differ).
async function look(page, png, against) {
  return page.evaluate(async ([data, other]) => {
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
        for (let i = 0; i < a.px.length; i += 4)
          if (Math.abs(a.px[i] - b.px[i]) + Math.abs(a.px[i + 1] - b.px[i + 1]) + Math.abs(a.px[i + 2] - b.px[i + 2]) > 24) ++off;
        out.differ = off / (a.px.length / 4);
      } else {
        out.differ = 1;
      }
    }
    return out;
  }, [png || null, against || null]);
}

function nativeFrame(w, h) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-test-'));
  try {
    fs.writeFileSync(path.join(dir, 'save.json'), JSON.stringify({placeFlag: '0,'.repeat(7) + '1,' + '0,'.repeat(192), currentPlace: 7, boxitem0: KEY_ITEM}));
    const shot = path.join(dir, 'frame.png');
    const r = spawnSync(nativeBin, ['--headless', '--assets', assets, '--prefs', path.join(dir, 'save.json'), '--size', w + 'x' + h, '--script', '-'],
                        {input: `frames 2\nclick StartButton\nwait 2\nscreenshot ${shot}\n`, encoding: 'utf8'});
    if (r.status !== 0) throw new Error('native run failed: ' + r.stderr);
    return fs.readFileSync(shot).toString('base64');
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

async function main() {
  const server = await serve(site);
  const browser = await launchChromium(findChromium());
  const errors = [];
  try {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    const url = server.url + '/index.html';

    // The save goes in before the game's first load.
    await page.goto(server.url + '/blank');
    await page.evaluate(([k, v]) => { localStorage.clear(); localStorage.setItem(k, v); }, [SAVE_KEY, SAVE]);

    let st = await load(page, url, []);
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
    const saved = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY));
    check(saved.boxitem0 === KEY_ITEM && saved.currentPlace === 7, 'the key is taken and localStorage holds the save as one JSON object');
    const bad = [await command(page, 'frobnicate'), await command(page, 'frobnicate')]
                    .map((t) => /^escape: script line (\d+): unknown command 'frobnicate'\n$/.exec(t));
    check(bad[0] && bad[1] && +bad[1][1] === +bad[0][1] + 1,
          'a bad command gets the native error, its lines numbered as in one script');
    const hostile = [await command(page, 'x'.repeat(4 << 20)), await command(page, 'sta\0te')];
    check(hostile.every((t) => t.startsWith('escape: script line ')) && (await state(page)).boxes[0] === KEY_ITEM,
          'a 4 MB line and a NUL byte get the parser\'s error, and the game plays on');

    await page.reload();
    await page.waitForFunction(() => typeof window.escapeCommand === 'function' && window.escapeFirstFrame > 0);
    st = await waitState(page, (s) => s.scene === 'title', 'the title after the reload');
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

    // A bad stored value: the same warning as a bad save file, a fresh start, the value kept aside.
    await page.evaluate((k) => localStorage.setItem(k, '{"currentPlace": 7,'), SAVE_KEY);
    const log = [];
    await page.reload();
    await page.waitForFunction(() => typeof window.escapeCommand === 'function' && window.escapeFirstFrame > 0);
    await waitState(page, (s) => s.scene === 'title', 'the title with a bad save', log);
    const kept = await page.evaluate((k) => [localStorage.getItem(k), localStorage.getItem(k + '.corrupt')], SAVE_KEY);
    check(log.some((l) => l.startsWith('warning: prefs: save file /localStorage/escape.save is unusable')) &&
          kept[0] === null && kept[1] === '{"currentPlace": 7,',
          'a bad stored save warns, starts fresh and is kept aside under "escape.save.corrupt"');

    check(errors.length === 0, 'no script errors on the page' + (errors.length ? ': ' + errors.join('; ') : ''));
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => console.log('browser test passed'), (e) => {
  console.error('browser test FAILED: ' + e.message);
  process.exit(1);
});
