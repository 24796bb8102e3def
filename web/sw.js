// The game's service worker: after the first visit the whole build, every
// language's pictures included, is in one cache named after the build, so the
// next visit starts with no network at all.
//
// Every file of a build but the page is named by its content (web/tools/
// site.cjs), so a file found in any build's cache is the right one for the page
// that asks for it: a page of an older build still open gets its own files
// while a newer build runs beside it. A new build is fetched whole, every file
// checked against its SHA-256, before it is cached; it then takes over at
// once, and the next start runs it. An older build's cache goes only once no
// open page (controlled by a worker or not) runs that build.
'use strict';

const BUILD = '%BUILD%';
const CACHE = 'escape-' + BUILD;
const FILES = %FILES%;
// The page's policy (the same as in _headers), kept with the page it caches.
const POLICY = %POLICY%;
const TYPES = {
  html: 'text/html; charset=utf-8', js: 'text/javascript', wasm: 'application/wasm', pack: 'application/octet-stream',
  webmanifest: 'application/manifest+json', png: 'image/png',
};
const own = (name) => Object.prototype.hasOwnProperty.call(FILES, name);

const hex = (buf) => Array.from(new Uint8Array(buf), (b) => b.toString(16).padStart(2, '0')).join('');
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A file of this build, checked against its SHA-256. The first try goes
// through the HTTP cache (a file named by its content is there for good; the
// page and the others are revalidated), a wrong one is asked again past it.
// A failed fetch is tried again after 1, 2, 4 s... (`tries` in all); a file
// that is not this build's (a newer build is on the server) fails at once.
class NotOurs extends Error {}
async function fetchChecked(name, tries) {
  const named = /\.[0-9a-f]{16}\.\w+$/.test(name);
  for (let attempt = 0; ; ++attempt) {
    let body;
    try {
      const r = await fetch(new Request(name, {cache: attempt === 0 ? (named ? 'default' : 'no-cache') : 'reload', credentials: 'same-origin'}));
      // (not there: a newer build has replaced this one; another failure may pass)
      if (r.status === 404 || r.status === 410) throw new NotOurs(name + ': HTTP ' + r.status);
      if (!r.ok) throw new Error(name + ': HTTP ' + r.status);
      body = await r.arrayBuffer();
    } catch (e) {
      if (e instanceof NotOurs || attempt + 1 >= tries) throw e;
      await pause(1000 << attempt);
      continue;
    }
    if (hex(await crypto.subtle.digest('SHA-256', body)) === FILES[name]) {
      const headers = {'Content-Type': TYPES[name.split('.').pop()] || 'application/octet-stream'};
      if (name === 'index.html') headers['Content-Security-Policy'] = POLICY;
      return new Response(body, {headers});
    }
    if (attempt >= 1) throw new NotOurs(name + ': not the file of build ' + BUILD);
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // All or nothing: the cache is filled only when every file has been checked.
    const names = Object.keys(FILES);
    const checked = await Promise.all(names.map((n) => fetchChecked(n, 4)));
    await caches.delete(CACHE);
    const cache = await caches.open(CACHE);
    await Promise.all(names.map((name, i) => cache.put(name, checked[i])));
    // Whole: it may serve every page now (an older page's files stay in its
    // own build's cache until no page of it is open).
    await self.skipWaiting();
  })());
});

// Which build each open page runs, asked of the pages themselves (a page
// answers with its build; one that does not answer in time is taken to run
// an older build, whose cache then stays).
function buildOf(client) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => resolve(null), 2000);
    channel.port1.onmessage = (e) => {
      clearTimeout(timer);
      resolve(e.data && typeof e.data.build === 'string' ? e.data.build : null);
    };
    try {
      client.postMessage({escape: 'build?'}, [channel.port2]);
    } catch (e) {
      clearTimeout(timer);
      resolve(null);
    }
  });
}

// The caches of the builds no open page runs go; an open page of a build
// that is not cached keeps every older cache too (its files may be there).
async function tidy() {
  const open = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
  const running = new Set(await Promise.all(open.map(buildOf)));
  const keys = (await caches.keys()).filter((k) => k.startsWith('escape-') && k !== CACHE);
  if ([...running].some((b) => b !== BUILD && (b === null || !keys.includes('escape-' + b)))) return;
  for (const k of keys) if (!running.has(k.slice('escape-'.length))) await caches.delete(k);
}

// Whether this build is whole here (a browser short of space may have dropped the cache).
const whole = async () => !!(await caches.match('index.html', {cacheName: CACHE}));

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    await self.clients.claim();
    // Every open page learns that this build is whole here: one of another
    // build may offer its player the update.
    if (await whole())
      for (const c of await self.clients.matchAll({type: 'window', includeUncontrolled: true})) c.postMessage({escape: 'whole', build: BUILD});
    await tidy();
  })());
});

// A page says it started or is going: the older caches are looked at again.
self.addEventListener('message', (event) => {
  const d = event.data;
  if (!d || (d.escape !== 'hello' && d.escape !== 'bye')) return;
  event.waitUntil((async () => {
    if (d.escape === 'hello' && event.source && (await whole())) event.source.postMessage({escape: 'whole', build: BUILD});
    // (a page going is still listed while it goes: a moment later it is not)
    if (d.escape === 'bye') await pause(1000);
    await tidy();
  })());
});

// The cached file a request is for (by its name in the site), or null.
function listed(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url), scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const rel = url.pathname.slice(scope.pathname.length);
  // (the page whatever its query says; a file only by its bare name)
  if (request.mode === 'navigate') return rel === '' || rel === 'index.html' ? 'index.html' : null;
  return rel && !url.search && rel !== 'index.html' && rel !== 'sw.js' ? rel : null;
}

// A page of a build from before its files were named by their content asks
// for NAME?v=BUILD: its own build's copy, kept while it is open, answers.
function older(request) {
  const url = new URL(request.url);
  return request.method === 'GET' && request.mode !== 'navigate' && url.origin === self.location.origin && /^\?v=\w+$/.test(url.search);
}

self.addEventListener('fetch', (event) => {
  if (older(event.request)) {
    event.respondWith(caches.match(event.request).then((hit) => hit || fetch(event.request)));
    return;
  }
  const name = listed(event.request);
  if (!name) return;  // not ours: the network as usual
  event.respondWith((async () => {
    // The page of this build; any other file from whichever build's cache
    // holds it (named by its content, it is the same file in every one).
    const hit = name === 'index.html' ? await caches.match(name, {cacheName: CACHE}) : await caches.match(name);
    if (hit) return hit;
    // Not cached: another build's file as the network has it (its page
    // checks it); a file of this build once checked, and kept. One that is
    // not this build's is never handed on: the page gets a clear refusal.
    if (!own(name) || name === 'index.html') return fetch(event.request);
    try {
      const response = await fetchChecked(name, 1);
      await (await caches.open(CACHE)).put(name, response.clone());
      return response;
    } catch (e) {
      if (e instanceof NotOurs) return new Response(null, {status: 404, statusText: 'Not this build\'s file'});
      throw e;  // no connection: the page waits for it
    }
  })());
});
