// The game's service worker: after the first visit the whole build is in one
// cache, so the next visit starts with no network at all. The build (a hash of
// the site's files) names the cache; a new build is fetched whole, every file
// checked against its SHA-256, before it may replace the old one, and it takes
// over once no page of the old build is open (the last one to go hands over). Only the site's own files
// listed here are ever cached or served from the cache.
'use strict';

const BUILD = '%BUILD%';
const CACHE = 'escape-' + BUILD;
const FILES = %FILES%;
const TYPES = {
  html: 'text/html; charset=utf-8', js: 'text/javascript', wasm: 'application/wasm', pack: 'application/octet-stream',
  webmanifest: 'application/manifest+json', png: 'image/png',
};

const hex = (buf) => Array.from(new Uint8Array(buf), (b) => b.toString(16).padStart(2, '0')).join('');

async function fetchChecked(name) {
  // Through the HTTP cache, revalidated: the first visit has just fetched these.
  const r = await fetch(new Request(name, {cache: 'no-cache', credentials: 'same-origin'}));
  if (!r.ok) throw new Error(name + ': HTTP ' + r.status);
  const body = await r.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== FILES[name]) throw new Error(name + ': not the file of build ' + BUILD);
  const type = TYPES[name.split('?')[0].split('.').pop()] || 'application/octet-stream';
  return [name, new Response(body, {headers: {'Content-Type': type}})];
}

// A language's own packs are cached when its page first asks for them, not
// here: a player gets only the pictures of the language played.
const ON_DEMAND = /^(title|game)-[a-z]{2}\.pack\?/;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // All or nothing: the cache is filled only when every file has been checked.
    const checked = await Promise.all(Object.keys(FILES).filter((n) => !ON_DEMAND.test(n)).map(fetchChecked));
    await caches.delete(CACHE);
    const cache = await caches.open(CACHE);
    await Promise.all(checked.map(([name, response]) => cache.put(name, response)));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('escape-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page of the old build is going: the new one takes over now, unless
// another page of the old build is still open (it may yet fetch its files).
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  event.waitUntil((async () => {
    const open = await self.clients.matchAll({type: 'window'});
    if (open.length <= 1) await self.skipWaiting();
  })());
});

// The page names the language packs it has fetched before this worker took
// over (its first visit): they are cached now, checked as the others.
self.addEventListener('message', (event) => {
  if (!event.data || !Array.isArray(event.data.keep)) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const n of event.data.keep) {
      const name = n + '?v=' + BUILD;
      if (!ON_DEMAND.test(name) || !Object.prototype.hasOwnProperty.call(FILES, name) || (await cache.match(name))) continue;
      try {
        const [, response] = await fetchChecked(name);
        await cache.put(name, response);
      } catch (e) {
        // fetched again when next asked for
      }
    }
  })());
});

// The file of this build a request is for, or null.
function listed(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url), scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const rel = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (rel === '' || rel === 'index.html')) return 'index.html';
  const name = rel + url.search;
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const name = listed(event.request);
  if (!name) return;  // not ours: the network as usual
  event.respondWith((async () => {
    const hit = await caches.match(name, {cacheName: CACHE});
    if (hit || !ON_DEMAND.test(name)) return hit || fetch(event.request);
    try {
      const [, response] = await fetchChecked(name);
      await (await caches.open(CACHE)).put(name, response.clone());
      return response;
    } catch (e) {
      return fetch(event.request);
    }
  })());
});
