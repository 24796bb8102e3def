// The web build's figures: the compressed size of its code (wasm + js) and of
// its packed assets, the time from page load to the first drawn frame in
// headless Chromium (a phone's viewport, served on loopback, nothing cached),
// and how many frames an idle title runs.
//
//   node bench/web.cjs SITE_DIR      (make bench-web; RUNS=N, default 7)
//
// A missed target is reported, not failed.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, findChromium, launchChromium, phone} = require('../tests/web/web_support.cjs');

const site = process.argv[2];
const runs = Math.max(1, +(process.env.RUNS || 7));
const CODE_TARGET_KB = 300, FIRST_FRAME_TARGET_S = 0.5;

function gz(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(site, file)), {level: 9}).length;
}

function median(v) {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

async function main() {
  if (!site || !fs.existsSync(path.join(site, 'escape.wasm'))) {
    console.error('usage: web.cjs SITE_DIR (a finished web build: make web)');
    process.exit(2);
  }
  const code = gz('escape.wasm') + gz('escape.js');
  const assets = gz('escape.data');
  const raw = (f) => fs.statSync(path.join(site, f)).size;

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
  } finally {
    await browser.close();
    server.close();
  }

  const kb = (n) => (n / 1024).toFixed(1) + ' KB';
  const mark = (ok) => (ok ? 'within target' : 'OVER target');
  const first = median(firsts);
  console.log(`web bench: ${runs} loads in headless Chromium, ${phone.viewport.width}x${phone.viewport.height} at ${phone.deviceScaleFactor}x`);
  console.log(`  code (wasm + js), gzip -9   ${kb(code).padStart(10)}   (raw ${kb(raw('escape.wasm'))} + ${kb(raw('escape.js'))})   <= ${CODE_TARGET_KB} KB: ${mark(code <= CODE_TARGET_KB * 1024)}`);
  console.log(`  assets (escape.data), gzip  ${kb(assets).padStart(10)}   (raw ${kb(raw('escape.data'))})`);
  console.log(`  load to first frame, median ${(first.toFixed(3) + ' s').padStart(10)}   (runs: ${firsts.map((f) => f.toFixed(3)).join(' ')})   <= ${FIRST_FRAME_TARGET_S} s: ${mark(first <= FIRST_FRAME_TARGET_S)}`);
  console.log(`  frames run by an idle title in 2 s: ${idleFrames.join(' ')}`);
}

main().catch((e) => {
  console.error('web bench failed: ' + e.message);
  process.exit(1);
});
