// The site's service worker: on its first visit it keeps every file of the
// site in a cache of this version's own, and from then on answers from that
// cache first, so the programs start without the network. A new version of
// the site is a new worker with a new cache name: it fills its cache whole
// or not at all, and takes over only once no page of the old version is
// open, when it deletes the old caches. A page and everything it loads thus
// come from one version's cache. make_site.py writes the name and the list.

'use strict';

const CACHE = @CACHE@;
const FILES = @FILES@;

self.addEventListener('install', event => {
  // Revalidated with the server, not taken from the browser's HTTP cache
  // unchecked: a page there may be older than this worker.
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES.map(file => new Request(file, {cache: 'no-cache'})))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(
    names.filter(name => name.startsWith('alakzat-') && name !== CACHE).map(name => caches.delete(name)))));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The folder itself is its index.
  const scope = new URL(self.registration.scope);
  const key = url.pathname === scope.pathname ? new URL('index.html', scope).href : url.href;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(key, {ignoreSearch: true}))
    .then(hit => hit || fetch(request)));
});
