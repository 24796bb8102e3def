// The web build's figures: the compressed size of its code (wasm + js) and of
// its packed assets, the time from page load to the first drawn frame in
// headless Chromium (a phone's viewport, served on loopback, nothing cached),
// and how many frames an idle title runs.
//
// Then the phone profile: served by web/serve.py (gzip), Chromium's network
// throttled to 150 ms round trips, 1.6 Mbit/s down, 750 kbit/s up, the CPU
// slowed 4x, nothing cached: load to the title on screen (the page's own
// drawing of it) against the same load of a bare page that only fetches and
// draws the title picture on a canvas, load to START answering (the game's
// first frame), the longest main-thread task from then through a tap on
// START to the game (median of PHONE_RUNS, default 3), and the bytes before
// the first frame and for the whole game.
//
//   node bench/web.cjs SITE_DIR      (make bench-web; RUNS=N, default 7)
//
// A missed target is reported, not failed.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, findChromium, launchChromium, phone, siteFiles, logical} = require('../tests/web/web_support.cjs');

const site = process.argv[2];
const runs = Math.max(1, +(process.env.RUNS || 7));
const CODE_TARGET_KB = 300, FIRST_FRAME_TARGET_S = 0.5;
const phoneRuns = Math.max(1, +(process.env.PHONE_RUNS || 3));
const PHONE = {latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8, cpu: 4};
const PHONE_TARGETS = {firstFrameS: 2.0, beforeKB: 300, wholeKB: 1.5 * 1024, ratio: 2.5, titleRatio: 1.2, taskMs: 200};
const os = require('os');
const {spawn} = require('child_process');

// A file by its name in the build (the site has it under a name with its content hash).
let names = {};
const real = (file) => path.join(site, names[file] || file);
function gz(file, level = 9) {
  return zlib.gzipSync(fs.readFileSync(real(file)), {level}).length;
}
// As web/serve.py sends it: gzip -6, except what is compressed already.
const served = (file) => (file.endsWith('.png') ? fs.statSync(real(file)).size : gz(file, 6));

// web/serve.py on a free port of 127.0.0.1; resolves to {url, stop}.
function pyServe(dir) {
  const py = spawn('python3', [path.join(__dirname, '..', 'web', 'serve.py'), '--port', '0', '--bind', '127.0.0.1', '--quiet', dir],
                   {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    py.stdout.on('data', (d) => { const m = /serving (http:\S+?)\/?\s/.exec(String(d)); if (m) resolve({url: m[1], stop: () => py.kill()}); });
    py.on('exit', (c) => reject(new Error('serve.py ended with ' + c)));
  });
}

// A bare page beside the shipped title picture: fetch it, draw it, done.
function barePage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-bare-'));
  const buf = fs.readFileSync(real('title.pack'));
  const len = buf.readUInt32LE(8), header = JSON.parse(buf.toString('utf8', 12, 12 + len));
  let at = 12 + len;
  for (const f of header.files) {
    if (f.path === 'Resources/title/title.png') fs.writeFileSync(path.join(dir, 'title.png'), buf.subarray(at, at + f.size));
    at += f.size;
  }
  fs.writeFileSync(path.join(dir, 'index.html'), `<!doctype html><meta name="viewport" content="width=device-width">
<canvas id="c" style="width:100vw;height:100vh;display:block"></canvas><script>
const c = document.getElementById('c'), img = new Image();
img.src = 'title.png';
img.decode().then(() => {
  c.width = c.clientWidth * devicePixelRatio; c.height = c.clientHeight * devicePixelRatio;
  c.getContext('2d').drawImage(img, 0, 0, c.width, c.height);
  window.escapeFirstFrame = performance.now();
});
</script>`);
  return dir;
}

// One load under the phone profile in a fresh context: {title, first (s),
// before, whole (bytes as transferred), task (ms)}. `whole` waits for the
// game's streaming to end; `start` taps START as soon as the game draws and
// waits for the game, the longest task after the first frame in `task`.
async function phoneLoad(browser, url, whole, start) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.benchTasks = [];
    try {
      new PerformanceObserver((l) => { for (const e of l.getEntries()) window.benchTasks.push([e.startTime, e.duration]); })
        .observe({type: 'longtask', buffered: true});
    } catch (e) {}
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: PHONE.latency,
    downloadThroughput: PHONE.downloadThroughput, uploadThroughput: PHONE.uploadThroughput});
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: PHONE.cpu});
  await page.goto(url, {waitUntil: 'commit'});
  await page.waitForFunction(() => window.escapeFirstFrame > 0, null, {timeout: 60000, polling: 50});
  if (start) {
    const st = JSON.parse(await page.evaluate(() => window.escapeCommand('state')));
    const at = await page.evaluate((r) => {
      const c = document.getElementById('canvas'), box = c.getBoundingClientRect();
      return {x: box.left + (r[0] + r[2] / 2) * box.width / c.width, y: box.top + (r[1] + r[3] / 2) * box.height / c.height};
    }, st.buttons.StartButton.rect);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction(() => JSON.parse(window.escapeCommand('state')).scene === 'gameScene', null, {timeout: 60000, polling: 200});
    await page.waitForTimeout(1000);  // the game's first view settles
  }
  if (whole) await page.waitForFunction(() => document.getElementById('loading').className === 'gone', null, {timeout: 120000, polling: 100});
  const r = await page.evaluate(() => {
    const t = window.escapeFirstFrame;
    const all = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const sum = (list) => list.reduce((s, e) => s + (e.transferSize || 0), 0);
    const after = window.benchTasks.filter((x) => x[0] + x[1] > t).map((x) => x[1]);
    return {title: (window.escapeTitleShown || t) / 1000, first: t / 1000, before: sum(all.filter((e) => e.responseEnd <= t)),
            whole: sum(all), task: after.length ? Math.max(...after) : 0};
  });
  await context.close();
  return r;
}

function median(v) {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

async function main() {
  try {
    names = siteFiles(site).files;
  } catch (e) {
    console.error('usage: web.cjs SITE_DIR (a finished web build: make web)');
    process.exit(2);
  }
  const code = gz('escape.wasm') + gz('escape.js');
  const packs = ['title.pack', 'game.pack'];
  const assets = packs.reduce((n, f) => n + gz(f), 0);
  // A player gets one language's packs: English's (title.pack, game.pack) or
  // another's (its title pack in place of title.pack, game.pack and its own
  // game pack). The figures are those of the language that costs the most.
  const files = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile() && !f.endsWith('.png') && f !== '_headers' || /^icon-\d+\.png$/.test(f)).map(logical);
  const languagePack = (f) => /^(title|game)-[a-z]{2}\.pack$/.test(f);
  const codes = [...new Set(files.filter(languagePack).map((f) => f.slice(-7, -5)))];
  const shared = files.filter((f) => !languagePack(f) && f !== 'title.pack').reduce((n, f) => n + served(f), 0);
  const titleOf = (c) => (c === 'en' ? 'title.pack' : `title-${c}.pack`);
  const ownGame = (c) => (c === 'en' || !files.includes(`game-${c}.pack`) ? 0 : served(`game-${c}.pack`));
  const beforeStatic = Math.max(...['en', ...codes].map((c) => ['index.html', 'escape.js', 'escape.wasm', titleOf(c)].reduce((n, f) => n + served(f), 0)));
  const wholeStatic = Math.max(...['en', ...codes].map((c) => shared + served(titleOf(c)) + ownGame(c)));
  const raw = (f) => fs.statSync(real(f)).size;
  // The offline copy keeps every language's pictures (fetched once the first visit is whole).
  const everyLanguage = files.filter(languagePack).reduce((n, f) => n + served(f), 0);

  const server = await serve(site);
  const browser = await launchChromium(findChromium());
  const firsts = [], idleFrames = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext(phone);  // a fresh profile: nothing cached
      const page = await context.newPage();
      await page.goto(server.url + '/index.html');
      await page.waitForFunction(() => window.escapeFirstFrame > 0, null, {timeout: 30000});
      // performance.now() counts from the start of the navigation.
      firsts.push(await page.evaluate(() => window.escapeFirstFrame) / 1000);
      const frames = async () => JSON.parse(await page.evaluate(() => window.escapeCommand('state'))).frames;
      await page.waitForTimeout(1500);  // the title's start-up settles
      const before = await frames();
      await page.waitForTimeout(2000);
      idleFrames.push((await frames()) - before);
      await context.close();
    }
    server.close();
  } catch (e) {
    server.close();
    await browser.close();
    throw e;
  }

  // The phone profile: game and bare page in turns.
  const game = await pyServe(site), bareDir = barePage(), bare = await pyServe(bareDir);
  const phoneGame = [], phoneBare = [];
  try {
    for (let i = 0; i < phoneRuns; ++i) {
      phoneGame.push(await phoneLoad(browser, game.url + '/index.html', i === 0, true));
      phoneBare.push(await phoneLoad(browser, bare.url + '/index.html', false, false));
    }
  } finally {
    game.stop();
    bare.stop();
    await browser.close();
    fs.rmSync(bareDir, {recursive: true, force: true});
  }

  const kb = (n) => (n / 1024).toFixed(1) + ' KB';
  const mark = (ok) => (ok ? 'within target' : 'OVER target');
  const first = median(firsts);
  console.log(`web bench: ${runs} loads in headless Chromium, ${phone.viewport.width}x${phone.viewport.height} at ${phone.deviceScaleFactor}x`);
  console.log(`  code (wasm + js), gzip -9   ${kb(code).padStart(10)}   (raw ${kb(raw('escape.wasm'))} + ${kb(raw('escape.js'))})   <= ${CODE_TARGET_KB} KB: ${mark(code <= CODE_TARGET_KB * 1024)}`);
  console.log(`  assets (packs), gzip -9     ${kb(assets).padStart(10)}   (raw ${kb(packs.reduce((n, f) => n + raw(f), 0))})`);
  console.log(`  load to first frame, median ${(first.toFixed(3) + ' s').padStart(10)}   (runs: ${firsts.map((f) => f.toFixed(3)).join(' ')})   <= ${FIRST_FRAME_TARGET_S} s: ${mark(first <= FIRST_FRAME_TARGET_S)}`);
  console.log(`  frames run by an idle title in 2 s: ${idleFrames.join(' ')}`);

  const g = median(phoneGame.map((r) => r.first)), b = median(phoneBare.map((r) => r.first));
  const t = median(phoneGame.map((r) => r.title)), task = median(phoneGame.map((r) => r.task));
  const runsOf = (list, k) => list.map((r) => r[k].toFixed(3)).join(' ');
  const T = PHONE_TARGETS;
  console.log(`phone profile: ${PHONE.latency} ms round trip, ${PHONE.downloadThroughput * 8 / 1e6} Mbit/s down, ` +
              `${PHONE.uploadThroughput * 8 / 1e3} kbit/s up, CPU ${PHONE.cpu}x slower, nothing cached, web/serve.py (gzip -6)`);
  console.log(`  (bytes: the language that costs the most of ${['en', ...codes].join(' ')})`);
  console.log(`  before the first frame, gzip -6 ${kb(beforeStatic).padStart(10)}   (as transferred: ${kb(phoneGame[0].before)})   <= ${T.beforeKB} KB: ${mark(beforeStatic <= T.beforeKB * 1024)}`);
  console.log(`  the whole game, gzip -6         ${kb(wholeStatic).padStart(10)}   (as transferred: ${kb(phoneGame[0].whole)})   <= ${T.wholeKB} KB: ${mark(wholeStatic <= T.wholeKB * 1024)}`);
  console.log(`  every language kept offline     ${kb(everyLanguage).padStart(10)}   (all the languages' own packs, fetched in the background after the first whole visit)`);
  console.log(`  load to the title on screen      ${(t.toFixed(3) + ' s').padStart(10)}   (runs: ${runsOf(phoneGame, 'title')})`);
  console.log(`  bare page (title picture only)  ${(b.toFixed(3) + ' s').padStart(10)}   (runs: ${runsOf(phoneBare, 'first')})`);
  console.log(`  title / bare page               ${((t / b).toFixed(2) + 'x').padStart(10)}   <= ${T.titleRatio}x: ${mark(t / b <= T.titleRatio)}`);
  console.log(`  load to START answering         ${(g.toFixed(3) + ' s').padStart(10)}   (runs: ${runsOf(phoneGame, 'first')}; the game's first frame)   <= ${T.firstFrameS} s: ${mark(g <= T.firstFrameS)}`);
  console.log(`  first frame / bare page         ${((g / b).toFixed(2) + 'x').padStart(10)}   <= ${T.ratio}x: ${mark(g / b <= T.ratio)}`);
  console.log(`  longest task after it, to the game through START ${(task.toFixed(0) + ' ms').padStart(7)}   (runs: ${phoneGame.map((r) => r.task.toFixed(0)).join(' ')})   <= ${T.taskMs} ms: ${mark(task <= T.taskMs)}`);
}

main().catch((e) => {
  console.error('web bench failed: ' + e.message);
  process.exit(1);
});
