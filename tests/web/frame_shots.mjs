// Pictures consecutive frames of the web build on an emulated phone (390×844 points, three
// pixels per point, touch), for looking at, not a test: the page's clock is Playwright's, so
// the game's frames advance one 1/60 s step at a time and stand still while a picture is
// taken. Needs build-web/ (scripts/web) and playwright-core (tests/web/run installs it).
//
//   node tests/web/frame_shots.mjs OUT_PREFIX 'autoplay&seed=7' FROM_S COUNT EVERY_S
//
// writes OUT_PREFIX-00.png, OUT_PREFIX-01.png, … from FROM_S seconds of game time on.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/serve.mjs';

const { chromium } = createRequire(new URL('../../.cache/web-deps/node/', import.meta.url))('playwright-core');
const [prefix, query = 'autoplay&seed=7', from = '0', count = '1', every = '0.0333'] = process.argv.slice(2);
if (!prefix) {
  console.error('usage: frame_shots.mjs OUT_PREFIX QUERY FROM_S COUNT EVERY_S');
  process.exit(2);
}
const FrameMs = 1000 / 60;
const buildDir = fileURLToPath(new URL('../../build-web/', import.meta.url));
const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const server = await startServer(buildDir);
const browser = await chromium.launch({ executablePath, args: ['--disable-gpu', ...sandbox] });
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.clock.install();
  await page.goto(`http://127.0.0.1:${server.address().port}/?${query}`);
  // The download and the program's start are real work: the page's clock runs with the real
  // one until the first frame is on the screen, then stands still between frames.
  await page.waitForFunction(() => window.skylockFirstFrame !== undefined, null, { timeout: 120_000 });
  // The clock started at the real time and has run with it: a moment ahead is its future.
  await page.clock.pauseAt(Date.now() + 1000);
  // Frames from here on: game time follows the page's clock, 1/60 s a frame.
  let played = 0;
  const step = async (seconds) => {
    const frames = Math.round(seconds * 60);
    for (let i = 0; i < frames; i++) await page.clock.runFor(FrameMs);
    played += frames / 60;
  };
  await step(Number(from));
  for (let n = 0; n < Number(count); n++) {
    if (n > 0) await step(Number(every));
    const file = `${prefix}-${String(n).padStart(2, '0')}.png`;
    await page.screenshot({ path: file });
    console.log(`${file} at ${played.toFixed(3)} s`);
  }
} finally {
  await browser.close();
  server.close();
}
