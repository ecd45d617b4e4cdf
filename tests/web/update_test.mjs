// The web build on a plain static host (python's http.server, which sends no Cache-Control,
// so that the browser keeps a month-old file for days without asking): the folder that
// scripts/web --dist writes, a new build that installs and is offered to the player, a
// deploy cut short that leaves nothing behind, and a first visit in the middle of a deploy.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeDist } from '../../web/dist.mjs';
import { buildDir, launch, openPhone, phone, shown, visible } from './support.mjs';

const pageSources = fileURLToPath(new URL('../../web/page/', import.meta.url));
const finish = fileURLToPath(new URL('../../web/finish.mjs', import.meta.url));
let browser, scratch;

before(async () => {
  browser = await launch(['--disable-gpu']);
  scratch = mkdtempSync(join(tmpdir(), 'skylock-hosts-'));
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// python3 -m http.server serving `root`; resolves to its origin and a stop function.
async function plainHost(root) {
  const python = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', root],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((ok, fail) => {
    python.on('error', fail);
    python.stdout.on('data', (line) => {
      const m = /port (\d+)/.exec(String(line));
      if (m) ok(Number(m[1]));
    });
  });
  return { origin: `http://127.0.0.1:${port}`, stop: () => python.kill() };
}

const files = (dir) => readdirSync(dir, { recursive: true, withFileTypes: true })
  .filter((e) => e.isFile()).map((e) => relative(dir, join(e.path, e.name))).sort();
// The files of `dir` made as old as a month: a browser keeps such a file a tenth of its age.
function aged(dir) {
  const then = new Date(Date.now() - 30 * 24 * 3600 * 1000);
  for (const name of files(dir)) utimesSync(join(dir, name), then, then);
}
// Waits for `fn` to hold on the page across the reloads that the page makes itself.
async function across(page, fn, arg) {
  const end = Date.now() + 60_000;
  for (;;) {
    try {
      return await page.waitForFunction(fn, arg, { timeout: Math.max(1, end - Date.now()) });
    } catch (e) {
      if (Date.now() >= end || !/context was destroyed|navigat/i.test(e.message)) throw e;
    }
  }
}
const buildOf = (page) => page.evaluate(() => document.querySelector('meta[name="skylock-build"]').content);

// Another build of the game: this one's program with a page script that differs, finished as
// the build finishes its own. Its folder to publish.
function nextBuild(name) {
  const out = join(scratch, name), page = join(scratch, name + '-page');
  cpSync(buildDir, out, { recursive: true, filter: (f) => !/CMake|\.ninja|resources|header-only|icon-art/.test(relative(buildDir, f)) });
  cpSync(pageSources, page, { recursive: true });
  appendFileSync(join(page, 'skylock-page.js'), `// ${name}\n`);
  execFileSync('node', [finish, page, out], { stdio: 'ignore' });
  return { dir: out, build: JSON.parse(readFileSync(join(out, 'sizes.json'), 'utf8')).build };
}

test('scripts/web --dist writes only what a host serves', () => {
  const dist = join(scratch, 'dist');
  writeDist(buildDir, dist);
  const { served } = JSON.parse(readFileSync(join(buildDir, 'sizes.json'), 'utf8'));
  assert.deepEqual(files(dist), [...served].sort());
  for (const name of ['index.html', 'sw.js', 'skylock.wasm', 'skylock.wasm.gz', 'manifest.webmanifest', 'icons/icon-maskable-512.png']) {
    assert.ok(served.includes(name), name);
  }
  // The page and its worker come last: a copy in this order never shows a page before its files.
  assert.deepEqual(served.slice(-4), ['index.html.gz', 'index.html', 'sw.js.gz', 'sw.js']);
});

test('a new build on a plain static host installs, and the player is offered to restart into it', async () => {
  const site = join(scratch, 'site'), dir = join(site, 'games', 'skylock');
  writeDist(buildDir, dir);
  aged(dir);
  // The site's own icon, which a browser asks for beside the page of a tab.
  writeFileSync(join(site, 'favicon.ico'), readFileSync(join(dir, 'icons', 'icon-192.png')));
  const host = await plainHost(site);
  const { context, page, problems } = await openPhone(phone, browser, host.origin);
  try {
    await page.goto(`${host.origin}/games/skylock/?seed=12`);
    await shown(page);
    const first = await buildOf(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30_000 });
    // The browser checks for a new build when a page of the game's asks (here another tab:
    // Chromium holds a check that the game's own page asks for until a minute after its load),
    // and the check is over once no worker is installing.
    const asker = await context.newPage();
    await asker.goto(`${host.origin}/games/skylock/manifest.webmanifest`);
    const update = () => asker.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      while (registration.installing) await new Promise((done) => setTimeout(done, 50));
    });
    const caches = () => page.evaluate(() => caches.keys());

    // A deploy cut short: the next build's worker is on the host, its files are not. Its install
    // fails (the page is the old build's) and leaves no cache behind.
    const next = nextBuild('next');
    assert.notEqual(next.build, first);
    writeFileSync(join(dir, 'sw.js'), readFileSync(join(next.dir, 'sw.js')));
    await update();
    assert.deepEqual(await caches(), ['skylock-' + first], 'a failed install leaves nothing behind');
    assert.equal(await visible(page, 'update'), null, 'nothing is offered');

    // The deploy completed. The month-old page the browser holds is not taken for the new one.
    writeDist(next.dir, dir);
    await update();
    await page.waitForFunction(() => !document.getElementById('update').hidden, null, { timeout: 30_000 });
    assert.equal(await visible(page, 'update'), 'A new version is ready — tap to restart');
    assert.equal(await buildOf(page), first, 'the game plays on meanwhile');
    await page.tap('#update');
    await across(page, (b) => document.querySelector('meta[name="skylock-build"]').content === b &&
      window.skylockFirstFrame !== undefined, next.build);
    assert.deepEqual(await caches(), ['skylock-' + next.build], 'the old build\'s files are gone');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    host.stop();
  }
});

test('a first visit in the middle of a deploy says so, and starts once the deploy is over', async () => {
  const site = join(scratch, 'mixed');
  writeDist(buildDir, site);
  // skylock.data of another build: this one's with a few bytes changed.
  const data = readFileSync(join(buildDir, 'skylock.data'));
  const other = Buffer.from(data);
  other.write('another build', 1000);
  writeFileSync(join(site, 'skylock.data'), other);
  const host = await plainHost(site);
  const { context, page, problems } = await openPhone(phone, browser, host.origin);
  try {
    await page.goto(`${host.origin}/?seed=13`);
    await page.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 30_000 });
    assert.match(await visible(page, 'notice'), /being updated.*Trying again/);
    assert.equal(await page.evaluate(() => window.skylockFirstFrame), undefined, 'nothing of the mixed files runs');
    writeFileSync(join(site, 'skylock.data'), data);
    await across(page, () => window.skylockFirstFrame !== undefined);
    assert.equal(await visible(page, 'notice'), null);
    assert.equal(await page.evaluate(() => sessionStorage.getItem('skylock-tries')), null);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    host.stop();
  }
});
