// What the browser tests share: Debian's Chromium driven by playwright-core, an emulated
// phone whose page may not reach past 127.0.0.1, and ways to look at the screen, touch it and
// time its frames. Each *_test.mjs file under tests/web is one suite of cases on the web
// build in build-web/, run one file after another by tests/web/run.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { before, after } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/serve.mjs';

// playwright-core sits in the cache folder that tests/web/run installs it to.
export const { chromium } = createRequire(new URL('../../.cache/web-deps/node/', import.meta.url))('playwright-core');
export const buildDir = fileURLToPath(new URL('../../build-web/', import.meta.url));
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const densePhone = { ...phone, deviceScaleFactor: 3 };
// A level is 30 s of game time; a software-rendered browser plays it at about real time.
export const LevelTimeout = 150_000;
export const MiB = 1024 * 1024;

export const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
// Chromium's sandbox cannot start as root; anyone else keeps it.
export const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
export const launch = (args) => chromium.launch({ executablePath, args: [...args, ...sandbox] });

// A suite's build-web/ on a server of its own and its browser (Chromium without a GPU), from
// before the first case to after the last: `use` is given the browser and the server's origin.
export function serveBuild(use) {
  let server, browser;
  before(async () => {
    server = await startServer(buildDir);
    browser = await launch(['--disable-gpu']);
    use(browser, `http://127.0.0.1:${server.address().port}`);
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
}

// A phone's page whose outside requests and page errors are collected in `problems`; the
// requests are refused too, unless `timed`: a page whose start is timed has its requests
// watched only, since holding each one up on its way to refuse it would count in the time.
// Vibrations are counted in window.vibrations. `on` is a browser (a fresh private context) or
// a function that makes the context.
export async function openPhone(options, on, base, timed = false) {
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

export const shown = (page) => page.waitForFunction(() => window.skylockFirstFrame !== undefined, null, { timeout: 60_000 });

export async function load(page, address) {
  await page.goto(address);
  await shown(page);
  // A few frames, so that the first scene is on the screen.
  await page.waitForTimeout(1500);
}

export async function finished(page) {
  await page.waitForFunction(() => window.skylockExitStatus !== undefined, null, { timeout: LevelTimeout });
  return page.evaluate(() => ({ status: window.skylockExitStatus, report: window.skylockReport }));
}

// Looks at a screenshot in the page's own 2D canvas: how many colours it has, where the green
// of the play button is (in the upper part of the screen, above the switches), and how many
// pixels below the top bar have the grey of the hint hand.
export async function look(page) {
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
        // The play button's deep green, above the title's switches (green too when on).
        if (gr > 90 && gr > r + 50 && gr > b + 40 && y < c.height * 0.6) { green.x += x; green.y += y; green.n++; }
        const grey = Math.abs(r - 0xd5) < 8 && Math.abs(gr - 0xdc) < 8 && Math.abs(b - 0xe6) < 8;
        if (grey && y > c.height * 0.15) hand++;
      }
    }
    const r = devicePixelRatio;
    return { colours: colours.size, hand, green: green.n ? { x: green.x / green.n / r, y: green.y / green.n / r, n: green.n } : null };
  }, png);
}

// One finger put down, moved in steps and lifted, as a phone's touch screen reports it.
export async function drag(page, from, to, steps = 12) {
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
export async function medianFps(page, seconds) {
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

export const visible = (page, id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  return getComputedStyle(e).display !== 'none' && !e.hidden ? e.textContent.replace(/\s+/g, ' ').trim() : null;
}, id);

