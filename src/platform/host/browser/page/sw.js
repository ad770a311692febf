// The site's service worker: it keeps every file of one version of the site
// (files.json lists them) in a cache of that version and answers from it, so
// that the program starts without a connection after one visit. A new
// version's worker fetches its files beside the running one and waits; the
// page lets it take over at its next start, never while the program runs.
'use strict';
const VERSION = 'dev';
const CACHE = 'numbrook-' + VERSION;

// A file, asked again with growing pauses while the connection fails.
async function fetched(url) {
  for (let pause = 500; ; pause = Math.min(2 * pause, 30000)) {
    try {
      const r = await fetch(url, { cache: 'no-cache' });
      if (r.ok) return r;
    } catch (e) {
      if (!(e instanceof TypeError)) throw e; // a TypeError is a failed connection
    }
    await new Promise((resolve) => setTimeout(resolve, pause));
  }
}

// Every file of this version; those the page stored already are kept.
async function cacheSite() {
  const list = await fetched('files.json');
  const files = await list.clone().json();
  if (files.version !== VERSION) throw new Error('the site changed while it was being kept');
  const cache = await caches.open(CACHE);
  const urls = files.page.concat(Object.keys(files.program), files.files.map((f) => f[1]));
  for (const url of urls) {
    if (!(await cache.match(url))) await cache.put(url, await fetched(url));
  }
  await cache.put('files.json', list);
}

self.addEventListener('install', (event) => { event.waitUntil(cacheSite()); });

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('numbrook-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page asks a waiting worker to take over when it starts and no other
// page of the site is open (one may be in a game).
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({ type: 'window' });
    if (pages.every((p) => p.id === event.source.id)) await self.skipWaiting();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = request.mode === 'navigate' ? await cache.match('index.html')
                                             : await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
