// SPDX-License-Identifier: MIT
// The service worker: keeps the whole site for offline play, the computer's
// files (its engine and its values) too, stored when the worker is installed.
// Installing asks the server only whether each file changed since the page
// fetched it (a 304 and the browser's copy, not the file again); the
// computer's files, which the page fetches only when the computer plays, come
// second. Every answer comes from the stored copy when there is one, else
// from the network.
// The build writes the site's version and its files below (a digest of the
// files), so a new build installs a new worker that stores the new files under
// a new name. It waits while a page of the old build is open: that page says
// a new version is ready and, when the player chooses to reload, sends
// 'activate'; the old copy is deleted then.
'use strict';

const VERSION = '@QG_SITE_VERSION@';
const CACHE = 'quintgr-' + VERSION;
const PAGE = '@QG_PAGE_FILES@'.split(' ');
const COMPUTER = '@QG_COMPUTER_FILES@'.split(' ');

const ask = (url) => new Request(url, {cache: 'no-cache'});
// The page's files all or none; each of the computer's that can be had (a
// site without one still plays offline, the computer as the page says).
const storePage = (cache) => cache.addAll(PAGE.map(ask));
const storeComputer = (cache) => Promise.all(COMPUTER.map((url) => fetch(ask(url))
  .then((response) => (response.ok ? cache.put(url, response) : undefined))
  .catch(() => {})));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => storePage(cache).then(() => storeComputer(cache))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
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
    // The page's address options (?computer=hard) do not make another page,
    // and the folder's address is its index.html.
    const page = request.mode === 'navigate';
    const stored = await cache.match(request, {ignoreSearch: page}) ||
      (page && new URL(request.url).pathname.endsWith('/') ? await cache.match('index.html') : undefined);
    return stored || fetch(request);
  }));
});
