// What the browser test and the web benchmark share: a static server on
// loopback, finding and starting Chromium, the phone they pretend to be.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.pack': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves a site folder on 127.0.0.1 at a free port as web/serve.py does: gzip
// (level 6) when asked for, except for PNG; revalidation by ETag. "/blank" is
// an empty page of the same origin (for setting localStorage before the game's
// first load). server.dir may be changed to serve another build;
// server.requests counts what reached it; server.hold(name) keeps the answers
// for that file back until the returned function is called.
function serve(dir) {
  const held = new Map();
  const server = http.createServer((req, res) => {
    server.requests++;
    const url = decodeURIComponent(req.url.split('?')[0]);
    if (url === '/blank') {
      res.writeHead(200, {'Content-Type': TYPES['.html']});
      return res.end('<!doctype html><title>blank</title>');
    }
    const root = path.resolve(server.dir);
    const file = path.join(root, url === '/' ? 'index.html' : url);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403);
      return res.end();
    }
    const answer = () => fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404);
        return res.end();
      }
      const tag = '"' + crypto.createHash('sha1').update(body).digest('hex') + '"';
      const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: tag};
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers);
        return res.end();
      }
      if (path.extname(file) !== '.png' && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = zlib.gzipSync(body, {level: 6});
        headers['Content-Encoding'] = 'gzip';
      }
      res.writeHead(200, headers);
      res.end(body);
    });
    const wait = held.get(path.basename(file));
    if (wait) wait.push(answer);
    else answer();
  });
  server.dir = dir;
  server.requests = 0;
  server.hold = (name) => {
    held.set(name, []);
    return () => {
      const waiting = held.get(name) || [];
      held.delete(name);
      waiting.forEach((f) => f());
    };
  };
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      server.url = 'http://127.0.0.1:' + server.address().port;
      resolve(server);
    });
  });
}

// $CHROMIUM, else the first of the usual names on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'chrome']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* not here */ }
    }
  throw new Error('no Chromium found on PATH (set CHROMIUM to its path)');
}

// Headless, with nothing reaching out to the network behind our back.
const ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
function launchChromium(executablePath) {
  const {chromium} = require('playwright-core');
  return chromium.launch({executablePath, headless: true, args: ARGS});
}

// A browser with a profile of its own in `dir`, as a phone's is: not
// incognito, so Chromium will say whether the page can be installed.
function launchProfile(executablePath, dir) {
  const {chromium} = require('playwright-core');
  return chromium.launchPersistentContext(dir, {executablePath, headless: true, args: ARGS, ...phone});
}

// A phone held upright.
const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

module.exports = {serve, findChromium, launchChromium, launchProfile, phone};
