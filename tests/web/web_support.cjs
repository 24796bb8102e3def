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

// A file's name in the build without its content hash (game.0123456789abcdef.pack -> game.pack).
const logical = (name) => name.replace(/\.[0-9a-f]{16}(?=\.\w+$)/, '');

// The headers a site's _headers file gives each path (as web/serve.py reads it).
function siteHeaders(dir) {
  const out = {};
  let current = null;
  let text = '';
  try {
    text = fs.readFileSync(path.join(dir, '_headers'), 'utf8');
  } catch (e) {
    return out;
  }
  for (const line of text.split('\n')) {
    if (!line.trim() || line.trim().startsWith('#')) continue;
    if (!/^\s/.test(line)) current = out[line.trim()] = {};
    else if (current && line.includes(':')) current[line.slice(0, line.indexOf(':')).trim()] = line.slice(line.indexOf(':') + 1).trim();
  }
  return out;
}

// Serves a site folder on 127.0.0.1 at a free port as web/serve.py does: gzip
// (level 6) when asked for, except for PNG; revalidation by ETag; the headers
// of the site's _headers (caching, the security policy, the preloads). "/blank"
// is an empty page of the same origin (for setting localStorage before the
// game's first load). server.dir may be changed to serve another build;
// server.requests counts what reached it, server.asked the paths asked for;
// server.hold(name) keeps the answers for that file (by its name without the
// content hash) back until the returned function is called; server.fail(name)
// drops the connection of every request for it (a network failure) until the
// returned function is called.
function serve(dir) {
  const held = new Map(), failing = new Set();
  const server = http.createServer((req, res) => {
    server.requests++;
    const url = decodeURIComponent(req.url.split('?')[0]);
    server.asked.push(url);
    if (url === '/blank') {
      res.writeHead(200, {'Content-Type': TYPES['.html']});
      return res.end('<!doctype html><title>blank</title>');
    }
    const rel = url === '/' ? 'index.html' : url;
    if (!path.join(path.resolve(dir), rel).startsWith(path.resolve(dir) + path.sep) || path.basename(rel) === '_headers') {
      res.writeHead(403);
      return res.end();
    }
    // (from the build served when the answer goes: a held file may meet another build)
    const answer = (root = path.resolve(server.dir), file = path.join(root, rel)) => fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404);
        return res.end();
      }
      const tag = '"' + crypto.createHash('sha1').update(body).digest('hex') + '"';
      const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: tag,
                       ...siteHeaders(root)[url]};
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
    if (failing.has(logical(path.basename(rel)))) return req.socket.destroy();
    const wait = held.get(logical(path.basename(rel)));
    if (wait) wait.push(answer);
    else answer();
  });
  server.dir = dir;
  server.requests = 0;
  server.asked = [];
  server.hold = (name) => {
    held.set(name, []);
    return () => {
      const waiting = held.get(name) || [];
      held.delete(name);
      waiting.forEach((f) => f());
    };
  };
  server.fail = (name) => {
    failing.add(name);
    return () => failing.delete(name);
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

// A built site's files by their names in the build (title.pack, escape.wasm,
// ...: the names the page holds, each file's name with its content hash).
function siteFiles(dir) {
  const m = /var SITE = (\{.*\});/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'));
  if (!m) throw new Error(dir + '/index.html holds no SITE');
  return JSON.parse(m[1]);
}

module.exports = {serve, findChromium, launchChromium, launchProfile, phone, siteFiles, logical};
