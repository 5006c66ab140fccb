// SPDX-License-Identifier: MIT
// The service worker: keeps the site for offline play. The game's own files
// are stored when it is installed; the computer's (its engine and its values)
// when the computer first plays, since only then are they fetched. Every
// answer comes from the stored copy when there is one, else from the network.
// The build writes the site's version below (a digest of its files), so a
// new build installs a new worker that stores the new files under a new name
// and deletes the old ones.
'use strict';

const VERSION = '@QG_SITE_VERSION@';
const CACHE = 'quintgr-' + VERSION;
const SITE = [
  './', 'index.html', 'file_page.js', 'loader.js', 'controls.js', 'phone.js', 'challenges.js', 'keys.js',
  'quintgr.js', 'quintgr.wasm',
  'cards.tpg', 'quintgr.ini', 'manifest.webmanifest', 'icon-32.png', 'icon-180.png', 'icon-192.png',
  'icon-512.png',
];
const LATER = ['ai_worker.js', 'quintgr-ai.js', 'quintgr-ai.wasm', 'quintgr.values'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(SITE.map((url) => new Request(url, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('quintgr-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // The page's address options (?computer=hard) do not make another page.
    const stored = await cache.match(request, {ignoreSearch: request.mode === 'navigate'});
    if (stored) return stored;
    const response = await fetch(request);
    const name = new URL(request.url).pathname.split('/').pop();
    if (response.ok && LATER.includes(name)) cache.put(request, response.clone());
    return response;
  }));
});
