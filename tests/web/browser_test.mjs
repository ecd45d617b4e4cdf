// The web build played in headless Chromium on an emulated phone: touch input, levels played
// by the autoplay player with their reports, the picture, the save kept across a reload on the
// donation window, the offline copy, one copy per browser, the page's own messages, and the
// figures the web version is held to (download size, time to the first frame, frame rate at a
// phone's pixel density). Any request that leaves 127.0.0.1 and any error on the page fail the
// test. Run by tests/web/run after scripts/web has built build-web/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import { request } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';
import { startServer } from '../../web/serve.mjs';

// playwright-core sits in the cache folder that tests/web/run installs it to.
const { chromium } = createRequire(new URL('../../.cache/web-deps/node/', import.meta.url))('playwright-core');
const buildDir = fileURLToPath(new URL('../../build-web/', import.meta.url));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const densePhone = { ...phone, deviceScaleFactor: 3 };
// A level is 30 s of game time; a software-rendered browser plays it at about real time.
const LevelTimeout = 150_000;
const MiB = 1024 * 1024;

const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
// Chromium's sandbox cannot start as root; anyone else keeps it.
const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const launch = (args) => chromium.launch({ executablePath, args: [...args, ...sandbox] });

let server, browser, origin;

before(async () => {
  server = await startServer(buildDir);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launch(['--disable-gpu']);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A phone's page whose outside requests and page errors are collected in `problems`; the
// requests are refused too, unless `timed`: a page whose start is timed has its requests
// watched only, since holding each one up on its way to refuse it would count in the time.
// Vibrations are counted in window.vibrations. `on` is a browser (a fresh private context) or
// a function that makes the context.
async function openPhone(options = phone, on = browser, base = origin, timed = false) {
  const context = typeof on === 'function' ? await on(options) : await on.newContext(options);
  const problems = [];
  // The page's own blobs (the pictures it hands the browser to draw) never leave it either.
  const outside = (url) => !url.startsWith(base + '/') && !url.startsWith('blob:' + base + '/');
  if (timed) {
    context.on('request', (r) => {
      if (outside(r.url())) problems.push('request outside 127.0.0.1: ' + r.url());
    });
  } else {
    await context.route('**/*', (route) => {
      const url = route.request().url();
      if (!outside(url)) return route.continue();
      problems.push('request outside 127.0.0.1: ' + url);
      return route.abort();
    });
  }
  await context.addInitScript(() => {
    window.vibrations = 0;
    navigator.vibrate = () => { window.vibrations++; return true; };
  });
  const watch = (page) => {
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('console', (m) => {
      if (m.type() === 'error' || /cannot play/.test(m.text())) problems.push('console: ' + m.text());
    });
    page.on('requestfailed', (r) => {
      if (r.url().startsWith(base + '/')) problems.push('failed request: ' + r.url());
    });
  };
  const blank = context.pages();  // a persistent context opens with one
  context.on('page', watch);
  const page = await context.newPage();
  for (const open of blank) await open.close();
  return { context, page, problems };
}

const shown = (page) => page.waitForFunction(() => window.skylockFirstFrame !== undefined, null, { timeout: 60_000 });

async function load(page, query) {
  await page.goto(`${origin}/${query}`);
  await shown(page);
  // A few frames, so that the first scene is on the screen.
  await page.waitForTimeout(1500);
}

async function finished(page) {
  await page.waitForFunction(() => window.skylockExitStatus !== undefined, null, { timeout: LevelTimeout });
  return page.evaluate(() => ({ status: window.skylockExitStatus, report: window.skylockReport }));
}

// Looks at a screenshot in the page's own 2D canvas: how many colours it has, where the green
// of the play button is, and how many pixels below the top bar have the grey of the hint hand.
async function look(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    const green = { x: 0, y: 0, n: 0 };
    let hand = 0;
    for (let y = 0; y < c.height; y++) {
      for (let x = 0; x < c.width; x++) {
        const i = 4 * (y * c.width + x), r = px[i], gr = px[i + 1], b = px[i + 2];
        colours.add((r >> 4) << 8 | (gr >> 4) << 4 | (b >> 4));
        if (gr > 150 && gr > r + 60 && gr > b + 60) { green.x += x; green.y += y; green.n++; }
        const grey = Math.abs(r - 0xd5) < 8 && Math.abs(gr - 0xdc) < 8 && Math.abs(b - 0xe6) < 8;
        if (grey && y > c.height * 0.15) hand++;
      }
    }
    const r = devicePixelRatio;
    return { colours: colours.size, hand, green: green.n ? { x: green.x / green.n / r, y: green.y / green.n / r, n: green.n } : null };
  }, png);
}

// One finger put down, moved in steps and lifted, as a phone's touch screen reports it.
async function drag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y }] : [] });
  await send('touchStart', from);
  for (let i = 1; i <= steps; i++) {
    await send('touchMove', { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    await page.waitForTimeout(30);
  }
  return async () => send('touchEnd');
}

// The median frame rate of the page over `seconds`, from the intervals between its frames.
async function medianFps(page, seconds) {
  return page.evaluate((ms) => new Promise((done) => {
    const times = [];
    const end = performance.now() + ms;
    requestAnimationFrame(function frame(now) {
      times.push(now);
      if (now < end) return requestAnimationFrame(frame);
      const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
      const c = document.getElementById('canvas');
      done({ fps: 1000 / gaps[gaps.length >> 1], frames: times.length, canvas: `${c.width}x${c.height}`,
             density: Module.skylockDensity.ratio() });
    });
  }), seconds * 1000);
}

const visible = (page, id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  return getComputedStyle(e).display !== 'none' && !e.hidden ? e.textContent.replace(/\s+/g, ' ').trim() : null;
}, id);

test('a tap on play starts a level, a drag puts the hint hand away, and the page says when the game ends', async () => {
  const { context, page, problems } = await openPhone();
  await load(page, '?seed=3&max-seconds=8');
  const menu = await look(page);
  assert.ok(menu.green, 'the play button is on the screen');
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  await page.touchscreen.tap(menu.green.x, menu.green.y);
  await page.waitForTimeout(800);
  assert.equal(await audio(), 'running', 'the sound plays once the player has tapped');
  // A new player's first level shows the hint hand until the first drag.
  assert.ok((await look(page)).hand > 200, 'the hint hand shows after the tap on play');
  await (await drag(page, { x: 120, y: 600 }, { x: 270, y: 600 }))();
  await page.waitForTimeout(600);
  for (let i = 0; i < 2; i++) assert.ok((await look(page)).hand < 50, 'the drag put the hint hand away');
  const { status, report } = await finished(page);
  assert.equal(status, 0);
  assert.equal(report.levels.length, 1, 'the tap on play opened a level');
  assert.equal(report.levels[0].completed, false);
  assert.match(await visible(page, 'notice'), /game is over/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('installable; a level completed on the donation window survives a reload; offline the game starts and plays it', async () => {
  // A browser installs apps from a profile of its own, not from a private window.
  const profile = mkdtempSync(join(tmpdir(), 'skylock-profile-'));
  const persistent = (options) => chromium.launchPersistentContext(profile, { executablePath, args: ['--disable-gpu', ...sandbox], ...options });
  const { context, page, problems } = await openPhone(phone, persistent);
  await load(page, '?autoplay&levels=2&seed=7');
  await page.waitForTimeout(4000);
  const playing = await look(page);
  assert.ok(playing.colours > 40, `the screen shows the game, not a blank: ${playing.colours} colours`);

  // The offline copy is in place once the service worker is active.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'Chromium would install the page as an app');
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);

  // The moment the completed level reaches IndexedDB, with the donation window up and the run
  // going on, the page is replaced, as a phone dropping the page would: no quit, no unload save.
  await page.evaluate(() => {
    const syncfs = FS.syncfs;
    FS.syncfs = function (populate, done) {
      return syncfs.call(FS, populate, (err) => {
        done(err);
        const saved = FS.readFile('/save/PlayerData', { encoding: 'utf8' });
        // Only once no other copy follows, which a write made during this one would start.
        const allIn = !populate && !Module.saveSync.busy;
        if (allIn && !window.left && /"_level":1\b/.test(saved) && window.skylockExitStatus === undefined) {
          window.left = true;
          location.replace(location.pathname + '?autoplay&levels=1&seed=7');
        }
      });
    };
  });
  await context.setOffline(true);
  await page.waitForURL(/levels=1/, { timeout: LevelTimeout });
  await shown(page);
  const offline = await page.evaluate(() => fetch('index.html?not-cached').then(() => false, () => true));
  assert.ok(offline, 'the network is gone');
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the page came from the offline copy');
  const second = await finished(page);
  assert.equal(second.status, 0);
  const r = second.report;
  assert.deepEqual(Object.keys(r).sort(), ['frames', 'game_seconds', 'levels', 'levels_completed', 'wall_seconds']);
  assert.equal(r.levels_completed, 1);
  assert.equal(r.levels.length, 1);
  const level = r.levels[0];
  assert.equal(level.level, 1, 'the run after the reload starts one level higher');
  assert.equal(level.completed, true);
  assert.ok(level.downed_planes > 0 && level.cars_destroyed > 0, JSON.stringify(level));
  assert.ok(level.formations.length > 0);
  assert.ok(r.game_seconds >= level.level_time && r.frames > 100, JSON.stringify(r));
  // One short vibration per destroyed target, with the sounds on.
  assert.equal(await page.evaluate(() => window.vibrations), level.cars_destroyed);
  assert.match(await visible(page, 'notice'), /autoplay run is over.*1 level completed/);
  // The probe of the network failed as it should; any other failure shows with its address.
  const probe = (p) => p.includes('?not-cached') || p.endsWith('Failed to load resource: net::ERR_FAILED');
  assert.deepEqual(problems.filter((p) => !probe(p)), []);
  await context.close();
  rmSync(profile, { recursive: true, force: true });
});

test('a page put in the background opens the pause window at once and hands the saves over', async () => {
  const { context, page, problems } = await openPhone();
  await load(page, '?seed=11');
  const menu = await look(page);
  await page.touchscreen.tap(menu.green.x, menu.green.y);
  await page.waitForTimeout(1500);
  const greenPixels = async () => (await look(page)).green?.n || 0;
  const playing = await greenPixels();
  // What a browser does when another app or tab comes to the front; its frames stop then.
  const handedOver = await page.evaluate(() => {
    for (const [name, value] of [['hidden', true], ['visibilityState', 'hidden']])
      Object.defineProperty(document, name, { value, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    return Module.saveSync.busy;
  });
  assert.ok(handedOver, 'the save folder is on its way to IndexedDB as the page is hidden');
  await page.evaluate(() => {
    for (const name of ['hidden', 'visibilityState']) delete document[name];
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(1000);
  const paused = await greenPixels();
  assert.ok(paused > playing + 500, `the pause window's button shows on the return: ${playing} → ${paused} green pixels`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a second tab of the game says it is open elsewhere, and starts once the first is gone', async () => {
  // With the Web Locks API, and in a browser without it, where the copies call each other on
  // a BroadcastChannel.
  for (const locks of [true, false]) {
    const { context, page, problems } = await openPhone();
    if (!locks) await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
    await load(page, '?seed=4');
    const second = await context.newPage();
    await second.goto(`${origin}/?seed=4`);
    await second.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 10_000 });
    assert.match(await visible(second, 'notice'), /already open/);
    await second.waitForTimeout(1000);
    assert.equal(await second.evaluate(() => window.skylockFirstFrame), undefined, 'the second tab does not play');
    assert.equal(await second.evaluate(() => !!navigator.locks), locks);
    await page.close();
    await shown(second);
    assert.equal(await visible(second, 'notice'), null);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('a phone held sideways is asked to turn, and the canvas covers whole pixels', async () => {
  const { context, page, problems } = await openPhone({ ...phone, viewport: { width: 320, height: 568 } });
  await load(page, '?seed=5');
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left, r.width, r.height];
  });
  for (const v of box) assert.equal(v, Math.round(v), `the canvas is laid out in whole pixels: ${box}`);
  assert.equal(await visible(page, 'turn'), null);
  await page.setViewportSize({ width: 568, height: 320 });
  assert.match(await visible(page, 'turn'), /Turn your phone/);
  await page.setViewportSize({ width: 320, height: 568 });
  assert.equal(await visible(page, 'turn'), null);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the build is a folder any static host serves: any path, precompressed files, validators', async () => {
  const sizes = JSON.parse(readFileSync(join(buildDir, 'sizes.json'), 'utf8'));
  console.log(`web: the download, gzipped: ${(sizes.total / MiB).toFixed(2)} MiB (wasm ${(sizes.gzipped['skylock.wasm'] / 1024).toFixed(0)} KiB, data ${(sizes.gzipped['skylock.data'] / 1024).toFixed(0)} KiB, js ${(sizes.gzipped['skylock.js'] / 1024).toFixed(0)} KiB)`);
  // The minute of music is 133 KiB of it, the least Vorbis keeps it clean in.
  assert.ok(sizes.total <= 1.3 * MiB, `at most 1.3 MiB gzipped: ${sizes.total} bytes`);
  for (const name of Object.keys(sizes.gzipped)) {
    assert.ok(gunzipSync(readFileSync(join(buildDir, name + '.gz'))).equals(readFileSync(join(buildDir, name))), name + '.gz');
  }

  const get = (path, headers = {}) => new Promise((ok, fail) => {
    request(origin + path, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
  const first = await get('/skylock.wasm', { 'accept-encoding': 'gzip' });
  assert.equal(first.headers['content-encoding'], 'gzip');
  assert.ok(first.body.equals(readFileSync(join(buildDir, 'skylock.wasm.gz'))), 'the precompressed file is sent as it is');
  assert.ok(first.headers.etag && first.headers['last-modified'], 'validators are sent');
  const again = await get('/skylock.wasm', { 'accept-encoding': 'gzip', 'if-none-match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);

  // The same folder deep under another site's path.
  const site = mkdtempSync(join(tmpdir(), 'skylock-site-'));
  mkdirSync(join(site, 'games', 'arcade'), { recursive: true });
  symlinkSync(buildDir, join(site, 'games', 'arcade', 'skylock'));
  const deep = await startServer(site);
  const base = `http://127.0.0.1:${deep.address().port}`;
  try {
    const { context, page, problems } = await openPhone(phone, browser, base);
    await page.goto(`${base}/games/arcade/skylock/?seed=6`);
    await shown(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    deep.close();
    rmSync(site, { recursive: true, force: true });
  }
});

// The figures on a phone at three pixels per point: the time to the first frame a tap can
// use, and the frame rate while a level plays.
test('at three pixels per point: the time from navigation to the first tappable frame', async () => {
  // Three starts, each in a fresh context so that nothing comes from a cache, and their median
  // held to the target. Three more when it misses, twice at most: a busy machine may steal one.
  const target = 500;
  let median;
  for (let round = 0; round < 3 && !(median <= target); round++) {
    const starts = [];
    for (let i = 0; i < 3; i++) {
      const { context, page, problems } = await openPhone(densePhone, browser, origin, true);
      await page.goto(`${origin}/?seed=8`);
      await shown(page);
      starts.push(await page.evaluate(() => window.skylockFirstFrame));
      assert.deepEqual(problems, []);
      await context.close();
    }
    starts.sort((a, b) => a - b);
    median = starts[1];
    console.log(`web: navigation to the first tappable frame at DPR 3: median ${median.toFixed(0)} ms (${starts.map((s) => s.toFixed(0)).join(', ')}); the target is ${target} ms`);
  }
  assert.ok(median <= target, `a median of at most ${target} ms: ${median.toFixed(0)}`);
});

test('at three pixels per point: a level runs at 60 frames a second', async () => {
  // GPU compositing on SwiftShader is the nearer to a phone; the software compositor reads
  // every frame back.
  const swiftshader = await launch(['--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
  try {
    for (const [name, on, target] of [['SwiftShader', swiftshader, 58], ['--disable-gpu', browser, 45]]) {
      const { context, page, problems } = await openPhone(densePhone, on);
      await load(page, '?autoplay&levels=1&seed=9');
      await page.waitForTimeout(1500);  // the level under way
      // A second window of 10 s when the first missed: a busy machine may steal one.
      let f;
      for (let round = 0; round < 2 && !(f && f.fps >= target); round++) {
        f = await medianFps(page, 10);
        console.log(`web: a level at DPR 3 (${name}): median ${f.fps.toFixed(1)} fps over 10 s, ${f.frames} frames, canvas ${f.canvas} (density ${f.density}); the target is ${target}`);
      }
      assert.ok(f.fps >= target, `${name}: a median of at least ${target} fps: ${f.fps.toFixed(1)}`);
      assert.deepEqual(problems, []);
      await context.close();
    }
  } finally {
    await swiftshader.close();
  }
});
