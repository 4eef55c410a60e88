// The game's service worker: after one visit the game starts and plays with no network at all.
// The build writes BUILD and FILES (offline.cmake): BUILD is a digest of every file of the page, so a new
// build is a new worker with a cache of its own ("sweetsteps-" + BUILD).
//  * install: every file the game needs goes into this build's cache (all of them, or the install fails
//    and the previous build goes on serving);
//  * the page asks the waiting worker to take over once its own files are loaded (index.html, after the
//    first frame), so a running game never mixes two builds; the next start is the new build;
//  * activate: the other builds' caches are deleted; the browser's storage (the preferences in
//    IndexedDB) is not touched;
//  * fetch: the page's own files come from the cache (a start with URL parameters is the same page),
//    anything else goes to the network as it would without a worker.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const PREFIX = 'sweetsteps-';
const CACHE = PREFIX + BUILD;
const PAGE = 'index.html';

const scoped = name => new URL(name, self.registration.scope).href;

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Asked of the server again (not the browser's HTTP cache, which may hold an older build's copy).
    await cache.addAll(FILES.map(name => new Request(scoped(name), {cache: 'no-cache'})));
  })());
});

self.addEventListener('message', event => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || PAGE;
  if (!FILES.includes(name)) return;
  event.respondWith((async () => {
    let hit;
    try {
      hit = await (await caches.open(CACHE)).match(scoped(name));
    } catch (e) {
      // The browser's storage failed us (full, or evicted): the network may still have the file.
    }
    return hit || fetch(request);
  })());
});
