// What a phone player meets around the game: the page's icons and what a screen reader hears,
// the level paused by a phone turned sideways or by its back button, and the pixel density
// that follows the frame rate of steady play. Run by tests/web/run after scripts/web has built
// build-web/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as phones from './support.mjs';
import { densePhone, launch, look, phone, visible } from './support.mjs';

let browser, origin;
phones.serveBuild((b, o) => [browser, origin] = [b, o]);

const openPhone = (options = phone, on = browser) => phones.openPhone(options, on, origin);
const load = (page, query) => phones.load(page, `${origin}/${query}`);
const inPlay = (page) => page.evaluate(() => !!Module._skylock_level_in_play());
const greenPixels = async (page) => (await look(page)).green?.n || 0;

test('the page is whole: its icons, the maskable one too, a named canvas and notices read out', async () => {
  const { context, page, problems } = await openPhone();
  await load(page, '?seed=14');
  const cdp = await context.newCDPSession(page);
  const { data } = await cdp.send('Page.getAppManifest');
  const { icons } = JSON.parse(data);
  assert.ok(icons.some((i) => i.purpose === 'maskable'), 'the manifest has a maskable icon');
  for (const icon of icons) {
    // Each icon as the browser draws it: its size, and for the maskable one, no transparent
    // corner (a launcher cuts it to its own shape, so it must fill its whole square).
    const drawn = await page.evaluate(async (src) => {
      const response = await fetch(src);
      const image = await createImageBitmap(await response.blob());
      const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
      c.drawImage(image, 0, 0);
      const corner = c.getImageData(0, 0, 1, 1).data[3];
      return { status: response.status, type: response.headers.get('Content-Type'), size: `${image.width}x${image.height}`, corner };
    }, icon.src);
    assert.deepEqual({ status: drawn.status, type: drawn.type, size: drawn.size }, { status: 200, type: 'image/png', size: icon.sizes }, icon.src);
    if (icon.purpose === 'maskable') assert.equal(drawn.corner, 255, 'the maskable icon fills its square');
  }
  assert.equal(await page.getByRole('application', { name: /skylock/ }).count(), 1, 'the canvas is named');
  for (const id of ['notice', 'update']) {
    const live = await page.evaluate((i) => document.getElementById(i).closest('[aria-live]')?.getAttribute('aria-live'), id);
    assert.equal(live, 'polite', `#${id} is read out when it changes`);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('a phone turned sideways pauses the level; its back button pauses it, and a second back leaves', async () => {
  const { context, page, problems } = await openPhone({ ...phone, viewport: { width: 320, height: 568 } });
  await page.goto('about:blank');
  await load(page, '?seed=15');
  const tapGreen = async () => {
    const { green } = await look(page);
    await page.touchscreen.tap(green.x, green.y);
    await page.waitForFunction(() => Module._skylock_level_in_play(), null, { timeout: 10_000 });
    await page.waitForTimeout(600);  // the HUD in place
  };
  await tapGreen();  // play
  const playing = await greenPixels(page);

  await page.setViewportSize({ width: 568, height: 320 });
  assert.match(await visible(page, 'turn'), /Turn your phone/);
  await page.waitForFunction(() => !Module._skylock_level_in_play(), null, { timeout: 5_000 });
  await page.setViewportSize({ width: 320, height: 568 });
  await page.waitForTimeout(800);
  const paused = await greenPixels(page);
  assert.ok(paused > playing + 500, `the pause window shows once upright: ${playing} → ${paused} green pixels`);
  await tapGreen();  // resume

  await page.goBack();
  await page.waitForFunction(() => !Module._skylock_level_in_play(), null, { timeout: 5_000 });
  assert.ok(page.url().startsWith(origin), 'the first back keeps the game');
  await page.waitForTimeout(800);
  assert.ok(await greenPixels(page) > playing + 500, 'the first back opened the pause window');
  await page.goBack();
  await page.waitForURL('about:blank', { timeout: 10_000 });
  assert.deepEqual(problems, []);
  await context.close();
});

test('at three pixels per point a stall in a level lowers the density, and steady frames raise it again', async () => {
  // GPU compositing on SwiftShader, which keeps a level at 60 frames a second at density 3 on
  // an idle machine. A busy one may not: the level is played again, twice at most. Whether the
  // density climbs all the way back to 3 depends on the machine's load, so that is printed;
  // what is held is that steady frames raise it again after the stall lowered it.
  const swiftshader = await launch(['--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
  const rose = (steps) => steps.some((s, i) => i > 0 && s.ratio > steps[i - 1].ratio);
  const back = (steps) => steps.length > 1 && steps.at(-1).ratio === 3;
  let steps = [];
  try {
    for (let round = 0; round < 3 && !back(steps); round++) {
      const { context, page, problems } = await openPhone(densePhone, swiftshader);
      await load(page, '?autoplay&levels=1&seed=9');
      await page.waitForFunction(() => Module._skylock_level_in_play(), null, { timeout: 10_000 });
      await page.waitForTimeout(1500);
      const from = await page.evaluate(() => Module.skylockDensity.steps.length);
      // Two and a half seconds of frames that each take 45 ms.
      await page.evaluate(() => new Promise((done) => {
        const end = performance.now() + 2500;
        requestAnimationFrame(function stall(now) {
          const until = performance.now() + 45;
          while (performance.now() < until);
          if (now < end) requestAnimationFrame(stall); else done();
        });
      }));
      const low = await page.evaluate(() => Module.skylockDensity.ratio());
      await page.waitForFunction(() => Module.skylockDensity.ratio() === 3, null, { timeout: 20_000 }).catch(() => {});
      steps = await page.evaluate((n) => Module.skylockDensity.steps.slice(n), from);
      const t0 = steps[0]?.at || 0;
      console.log(`web: density in a level at DPR 3 after a 2.5 s stall: ${low} at its end; ${steps.map((s) => `${s.ratio} at +${((s.at - t0) / 1000).toFixed(1)} s`).join(', ')}; ${back(steps) ? 'back to 3' : 'not back to 3 within 20 s'}`);
      assert.ok(low >= 2, `a short stall keeps density 2 at least: ${low}`);
      assert.deepEqual(problems, []);
      await context.close();
    }
    assert.ok(rose(steps), `steady frames raised the density again: ${JSON.stringify(steps)}`);
  } finally {
    await swiftshader.close();
  }
});

test('at three pixels per point a tap on the first frame is answered, and how soon is printed', async () => {
  // GPU compositing on SwiftShader, as a phone composites (without, each frame at density 3
  // is a long task of the browser's own).
  const swiftshader = await launch(['--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
  try {
    await tapOnTheFirstFrame(swiftshader);
  } finally {
    await swiftshader.close();
  }
});

async function tapOnTheFirstFrame(browser) {
  // Where the play button is, from a page that has settled.
  const { context: warm, page: settled } = await openPhone(densePhone, browser);
  await load(settled, '?seed=16');
  const { green } = await look(settled);
  await warm.close();

  // Cold starts, each tapped on the play button the moment its first frame is on the screen;
  // the answer is the first frame at which the level plays. Their median is printed against the
  // target (three more starts when it misses, twice at most: a busy machine may steal one), not
  // held to it: how soon depends on the machine's load, and CI's machine is a busy one.
  const target = 100;
  let median;
  for (let round = 0; round < 3 && !(median <= target); round++) {
    const answers = [];
    for (let i = 0; i < 3; i++) {
      const { context, page, problems } = await phones.openPhone(densePhone, browser, origin, true);
      const cdp = await context.newCDPSession(page);
      // The whole tap is sent at once, its press and its release, as a quick finger gives
      // them: waiting for the browser to take the press before sending the release would add
      // the test's own round trip to the page and back to the time the game takes to answer.
      await context.exposeBinding('skylockTapNow', () => Promise.all(['touchStart', 'touchEnd'].map((type) =>
        cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: green.x, y: green.y }] }))));
      await context.addInitScript(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.longTasks.push({ at: e.startTime, ms: e.duration });
        }).observe({ type: 'longtask', buffered: true });
        window.addEventListener('touchstart', (e) => {
          window.tapAt ??= e.timeStamp;
          window.tapReached ??= performance.now();
        }, true);
        window.addEventListener('skylock-shown', () => {
          window.skylockTapNow();
          requestAnimationFrame(function frame(now) {
            if (Module._skylock_level_in_play()) window.answeredAt = now;
            else requestAnimationFrame(frame);
          });
        });
      });
      await page.goto(`${origin}/?seed=16`);
      await page.waitForFunction(() => window.answeredAt !== undefined, null, { timeout: 30_000 });
      await page.waitForTimeout(2500);  // the long tasks of the start, if any
      const r = await page.evaluate(() => ({
        first: window.skylockFirstFrame, tap: window.tapAt, reached: window.tapReached, answered: window.answeredAt,
        after: window.longTasks.filter((t) => t.at >= window.skylockFirstFrame).map((t) => Math.round(t.ms)),
      }));
      answers.push(r);
      assert.deepEqual(problems, []);
      await context.close();
    }
    const latency = (r) => r.answered - r.tap;
    answers.sort((a, b) => latency(a) - latency(b));
    median = latency(answers[1]);
    const m = answers[1];
    // The browser's test input waits for a frame on the screen before it hands the page a
    // touch, so how soon the touch reaches the page is printed apart.
    console.log(`web: a tap on the first frame at DPR 3 answered in: median ${median.toFixed(0)} ms (${answers.map((r) => latency(r).toFixed(0)).join(', ')}; the median start's first frame at ${m.first.toFixed(0)} ms, its touch reached the page ${(m.reached - m.tap).toFixed(0)} ms after it was sent and was answered ${(m.answered - m.reached).toFixed(0)} ms later, its long tasks after the first frame: ${m.after.length ? m.after.join(', ') + ' ms' : 'none'}); the target is ${target} ms`);
  }
  assert.ok(Number.isFinite(median), 'every tap on the first frame was answered');
}
