// Stamps the web build's page and service worker with the build: a hash of
// every file of the site. The page loads its code and packs as NAME?v=BUILD,
// and the worker caches exactly those files, each checked against its SHA-256,
// so a page only ever runs with the files of its own build.
//
//   node web/tools/site.cjs WEB_SOURCE_DIR SITE_DIR [BOOT_JSON]
//
// BOOT_JSON (web_assets.cjs --boot): the first scenes' files, their clips'
// lengths and their pictures' sizes, put into the page.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [src, site, bootFile] = process.argv.slice(2);
const boot = bootFile ? fs.readFileSync(bootFile, 'utf8') : '{}';
// Loaded by the page's script with the build in the query; the rest by name.
// Each language's own packs too (title-ja.pack, game-ja.pack, ...).
const LANGUAGE_PACKS = fs.readdirSync(site).filter((f) => /^(title|game)-[a-z]{2}\.pack$/.test(f)).sort();
const VERSIONED = ['escape.js', 'escape.wasm', 'title.pack', 'game.pack', ...LANGUAGE_PACKS];
const PLAIN = ['manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

// The page is downloaded before anything else: its comment lines and
// indentation go (the script has no multi-line strings).
const lean = (html) => html.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('//') && !/^\/\*.*\*\/$/.test(l)).join('\n') + '\n';

const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

fs.copyFileSync(path.join(src, 'manifest.webmanifest'), path.join(site, 'manifest.webmanifest'));
const page = lean(fs.readFileSync(path.join(src, 'index.html'), 'utf8'));
const worker = fs.readFileSync(path.join(src, 'sw.js'), 'utf8');
const build = crypto.createHash('sha256');
for (const f of [...VERSIONED, ...PLAIN]) build.update(f + '\0').update(fs.readFileSync(path.join(site, f)));
build.update(page).update(worker).update(boot);
const id = build.digest('hex').slice(0, 16);

const bytes = Object.fromEntries(VERSIONED.map((f) => [f, fs.statSync(path.join(site, f)).size]));
const languages = [...new Set(LANGUAGE_PACKS.map((f) => f.slice(-7, -5)))];
const html = page.replace(/%BUILD%/g, id).replace('%SITE%', () => JSON.stringify({build: id, bytes, languages, boot: JSON.parse(boot)}).replace(/</g, '\\u003c'));
fs.writeFileSync(path.join(site, 'index.html'), html);

const files = {'index.html': sha(html)};
for (const f of VERSIONED) files[`${f}?v=${id}`] = sha(fs.readFileSync(path.join(site, f)));
for (const f of PLAIN) files[f] = sha(fs.readFileSync(path.join(site, f)));
fs.writeFileSync(path.join(site, 'sw.js'), worker.replace(/%BUILD%/g, id).replace('%FILES%', JSON.stringify(files, null, 1)));

// The page's headers, for static hosts that read a _headers file (Netlify,
// Cloudflare Pages) and for web/serve.py: the code is asked for as soon as
// the page's headers arrive, not once the page is parsed.
const preload = [`Link: <escape.wasm?v=${id}>; rel=preload; as=fetch; crossorigin`, `Link: <escape.js?v=${id}>; rel=preload; as=script`];
fs.writeFileSync(path.join(site, '_headers'), ['/', '/index.html'].map((p) => [p, ...preload.map((l) => '  ' + l)].join('\n')).join('\n') + '\n');
console.log('site: build ' + id);
