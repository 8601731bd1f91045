// The page's service worker: it keeps every file of the game, so the page opens and plays
// with no network (from a phone's home screen too). The build writes its version below from
// the files' contents; a new version fetches them all anew and drops the old ones.
'use strict';
const version = '@TG_WEB_VERSION@';
const cacheName = 'teeterglide-' + version;
const files = ['./', 'index.html', 'teeterglide.js', 'teeterglide.wasm', 'teeterglide.data',
               'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('teeterglide-') && n !== cacheName)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The kept copy first; what is not kept (nothing of the game) comes from the network. The
// page's address with a query (?game=path) is the same page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName).then((cache) =>
    cache.match(request, { ignoreSearch: request.mode === 'navigate' })
      .then((kept) => kept || fetch(request))));
});
