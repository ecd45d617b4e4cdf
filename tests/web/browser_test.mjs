// The web build played in headless Chromium on an emulated phone: touch input, a level played
// by the autoplay player, its report, the picture, and the save kept across a reload. Any
// request that leaves 127.0.0.1 and any error on the page fail the test.
// Run by tests/web/run after scripts/web has built build-web/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/serve.mjs';

// playwright-core sits in the cache folder that tests/web/run installs it to.
const { chromium } = createRequire(new URL('../../.cache/web-deps/node/', import.meta.url))('playwright-core');
const buildDir = fileURLToPath(new URL('../../build-web/', import.meta.url));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// A level is 30 s of game time; a software-rendered browser plays it at about real time.
const LevelTimeout = 150_000;

let server, browser, origin;

before(async () => {
  server = await startServer(buildDir);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--disable-gpu', '--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A phone's page whose outside requests and page errors are collected in `problems`; the
// requests are refused too.
async function openPhone() {
  const context = await browser.newContext(phone);
  const problems = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(origin + '/')) return route.continue();
    problems.push('request outside 127.0.0.1: ' + url);
    return route.abort();
  });
  const page = await context.newPage();
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
  });
  page.on('requestfailed', (r) => {
    if (r.url().startsWith(origin + '/')) problems.push('failed request: ' + r.url());
  });
  return { context, page, problems };
}

async function load(page, query) {
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', null, { timeout: 60_000 });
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
    return { colours: colours.size, hand, green: green.n ? { x: green.x / green.n / r, y: green.y / green.n / r } : null };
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

test('a tap on play starts a level, and a drag puts the hint hand away', async () => {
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
  assert.deepEqual(problems, []);
  await context.close();
});

test('the autoplay player completes a level, and the saved level survives a reload', async () => {
  const { context, page, problems } = await openPhone();
  const query = '?autoplay&levels=1&seed=7';
  await load(page, query);
  await page.waitForTimeout(4000);
  const playing = await look(page);
  assert.ok(playing.colours > 40, `the screen shows the game, not a blank: ${playing.colours} colours`);

  const first = await finished(page);
  assert.equal(first.status, 0);
  const r = first.report;
  assert.deepEqual(Object.keys(r).sort(), ['frames', 'game_seconds', 'levels', 'levels_completed', 'wall_seconds']);
  assert.equal(r.levels_completed, 1);
  assert.equal(r.levels.length, 1);
  const level = r.levels[0];
  assert.equal(level.level, 0);
  assert.equal(level.completed, true);
  assert.ok(level.downed_planes > 0 && level.cars_destroyed > 0, JSON.stringify(level));
  assert.ok(level.formations.length > 0);
  assert.ok(r.game_seconds >= level.level_time && r.frames > 100, JSON.stringify(r));

  // The save reaches IndexedDB after the write; reload once it has.
  await page.waitForFunction(() => Module.saveSync && !Module.saveSync.busy && !Module.saveSync.again, null, { timeout: 10_000 });
  await page.reload();
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', null, { timeout: 60_000 });
  const second = await finished(page);
  assert.equal(second.status, 0);
  assert.equal(second.report.levels[0].level, 1, 'the run after the reload starts at the saved level');
  assert.deepEqual(problems, []);
  await context.close();
});
