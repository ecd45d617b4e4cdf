// The game offline: this service worker keeps one build's files in a cache named after the
// build and serves the page from it, so that after the first visit the game starts with no
// network. A new build is a new worker with a new cache, filled whole (each file checked
// against the build's own digest) before it takes over; the old caches go once it has, so
// files of two builds are never mixed.
'use strict';
const build = '@BUILD@';
const cacheName = 'skylock-' + build;
// Each file of the build with the SHA-256 of its bytes, filled in by the build.
const files = @FILES@;
const page = new URL('./', self.location).href;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await Promise.all(files.map(async ({ url, sha256 }) => {
      const response = await fetch(url);
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
      if (digest !== sha256) throw new Error(url + ' is not the file of build ' + build);
      await cache.put(url, response);
    }));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('skylock-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The game's page, whatever its options in the address, is this build's page.
  const isPage = request.mode === 'navigate' && (url.href.split(/[?#]/)[0] === page || url.pathname.endsWith('/index.html'));
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const hit = await cache.match(isPage ? 'index.html' : request);
    return hit || fetch(request);
  })());
});
