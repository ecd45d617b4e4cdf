// The game offline: this service worker keeps one build's files in a cache named after the
// build and serves the page from it, so that after the first visit the game starts with no
// network. A new build is a new worker with a new cache, filled whole (each file checked
// against the build's own digest) before it can take over; it waits until every page of the
// old build is closed, or until a page asks it to take over (the player tapped "restart"). The
// old caches go once it has, so files of two builds are never mixed.
'use strict';
const build = '@BUILD@';
const cacheName = 'skylock-' + build;
// Each file of the build with the SHA-256 of its bytes, filled in by the build.
const files = @FILES@;
const page = new URL('./', self.location).href;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The bytes of `url` as this build has them. A host that sends no Cache-Control lets the
// browser keep its files for a while as they are: the browser's copy is asked after first
// ('no-cache': the host says whether it still holds), then the host's own ('reload') when that
// copy is another build's. Null when neither is this build's (a deploy under way).
async function fetchOfBuild(url, sha256) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(url, { cache });
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (digest === sha256) return response;
  }
  return null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // A cache of this build left by an install cut short is not trusted: filled anew.
    await caches.delete(cacheName);
    try {
      const cache = await caches.open(cacheName);
      await Promise.all(files.map(async ({ url, sha256 }) => {
        const response = await fetchOfBuild(url, sha256);
        if (!response) throw new Error(url + ' is not the file of build ' + build);
        await cache.put(url, response);
      }));
    } catch (e) {
      // Nothing of a failed install stays: the browser tries the build again later.
      await caches.delete(cacheName);
      throw e;
    }
  })());
});

// A page whose player chose to restart into this build.
self.addEventListener('message', (event) => {
  if (event.data === 'skylock-take-over') self.skipWaiting();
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
    const hit = await caches.match(isPage ? 'index.html' : request, { cacheName });
    return hit || fetch(request);
  })());
});
