// The page around the game: one copy per browser, program arguments from the address, the
// download with its bar, a canvas laid out in whole pixels at a pixel density the device can
// keep at 60 frames a second, the page's own messages, and the offline copy.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const loading = $('loading');
  const build = document.querySelector('meta[name="skylock-build"]');
  const version = '?v=' + build.content;

  // ?autoplay&levels=1&seed=7 runs `skylock --autoplay --levels 1 --seed 7`.
  const args = ['--data-dir', '/save'];
  for (const [key, value] of new URLSearchParams(location.search)) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  }

  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  }

  function notice(title, text, failed) {
    $('notice-title').textContent = title;
    $('notice-text').textContent = text;
    $('notice').classList.toggle('failed', !!failed);
    $('notice').hidden = false;
  }

  // The canvas covers whole CSS pixels from a whole-pixel left edge: a fractional width or
  // offset would leave a hairline of background at one side. It is laid out before the
  // game's own resize handler reads its size.
  function layout() {
    const vw = document.documentElement.clientWidth || window.innerWidth;
    const vh = window.innerHeight;
    const w = Math.max(1, Math.floor(Math.min(vw, (vh * 9) / 16)));
    const h = Math.max(1, Math.floor(vh));
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((vw - w) / 2) + 'px';
  }
  layout();
  window.addEventListener('resize', layout);

  // The canvas's pixels per CSS pixel. It starts at the device's own density (at most 3) and
  // steps down while frames come late, so that filling the canvas never costs the frame
  // rate: half a second of frames whose median interval is over 1/50 s lowers it by a quarter
  // (3, 2.25, 1.75, 1.25, then 1 at the least). A device that draws fast keeps every pixel;
  // one that cannot (a browser compositing without a GPU) plays smoothly, a little softer. It
  // never goes back up within a visit, so it cannot see-saw.
  const deviceRatio = Math.min(3, window.devicePixelRatio || 1);
  const floorRatio = Math.min(deviceRatio, 1);
  let pixelRatio = deviceRatio;
  const density = { ratio: () => pixelRatio, steps: [] };
  function watchFrames() {
    let last = 0, intervals = [], since = 0, quietUntil = performance.now() + 1500;
    function frame(now) {
      if (document.hidden || now < quietUntil) {
        last = 0;
        intervals = [];
        since = now;
      } else if (last) {
        intervals.push(now - last);
      }
      last = now;
      if (now - since >= 500 && intervals.length >= 10) {
        intervals.sort((a, b) => a - b);
        const median = intervals[intervals.length >> 1];
        intervals = [];
        since = now;
        if (median > 20 && pixelRatio > floorRatio) {
          pixelRatio = Math.max(floorRatio, Math.round(pixelRatio * 0.75 * 4) / 4);
          density.steps.push({ at: Math.round(now), ratio: pixelRatio, medianMs: median });
          quietUntil = now + 300;  // the resized canvas settles first
          window.dispatchEvent(new Event('resize'));
        }
      }
      if (pixelRatio > floorRatio) requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }

  // The download: the wasm compiles as it arrives, the data file is held until the program's
  // script asks for it, and one bar shows both.
  const wasmBytes = Number(build.dataset.wasmBytes) || 0;
  const dataBytes = Number(build.dataset.dataBytes) || 0;
  let received = 0;
  const fill = $('fill');
  function showProgress() {
    const total = wasmBytes + dataBytes;
    if (total > 0) fill.style.width = Math.min(100, (100 * received) / total).toFixed(1) + '%';
  }
  function counted(response) {
    if (!response.ok) throw new Error(response.url + ': HTTP ' + response.status);
    const reader = response.body.getReader();
    return new Response(new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) return controller.close();
        received += value.byteLength;
        showProgress();
        controller.enqueue(value);
      },
    }), { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }
  function failed(what) {
    loading.hidden = false;
    loading.classList.add('failed');
    $('status').textContent = 'skylock stopped: ' + what;
  }

  function start() {
    const wasm = fetch('skylock.wasm' + version).then(counted).then((r) =>
      WebAssembly.compileStreaming ? WebAssembly.compileStreaming(r) : r.arrayBuffer().then((b) => WebAssembly.compile(b)));
    const data = fetch('skylock.data' + version).then(counted).then((r) => r.arrayBuffer());
    const script = fetch('skylock.js' + version).then((r) => {
      if (!r.ok) throw new Error(r.url + ': HTTP ' + r.status);
      return r.text();
    });
    wasm.catch(() => {});
    // The canvas's WebGL context is made now, while the program downloads, rather than by the
    // program's start-up, which then finds it ready (a canvas keeps the context it made first,
    // so these are the attributes the program asks for).
    canvas.getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false });

    window.Module = {
      arguments: args,
      canvas,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      locateFile: (path) => path + version,
      instantiateWasm(imports, receive) {
        wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((e) => failed(String(e)));
        return {};
      },
      getPreloadedPackage: () => window.skylockData,
      setStatus: () => {},
      skylockPixelRatio: density.ratio,
      skylockDensity: density,
      onRuntimeInitialized() {
        loading.hidden = true;
        window.skylockData = null;
        watchFrames();
        registerOfflineCopy();
      },
      onAbort: (what) => failed(String(what)),
    };
    Promise.all([data, script]).then(([bytes, text]) => {
      window.skylockData = bytes;
      const s = document.createElement('script');
      s.text = text + '\n//# sourceURL=skylock.js';
      document.body.appendChild(s);
    }).catch((e) => failed(String(e.message || e)));
  }

  // A page put in the background (another app, another tab, the screen off) gets no more
  // frames: one is run at once, so that the game pauses and saves now. This listener goes
  // after the game's own, which queues the event that frame handles.
  window.addEventListener('skylock-shown', () => {
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState !== 'hidden') return;
      if (Module._skylock_frame_now) Module._skylock_frame_now();
      if (Module.skylockFlushSaves) Module.skylockFlushSaves();
    });
  });

  // The run's end: the program publishes its report, and the page says what happened.
  window.addEventListener('skylock-finished', () => {
    const report = window.skylockReport || {};
    const levels = report.levels_completed || 0;
    const status = window.skylockExitStatus;
    if (status !== 0) {
      notice('skylock stopped', 'It ended with status ' + status + '. Reload the page to play again.', true);
    } else if (args.includes('--autoplay')) {
      notice('The autoplay run is over', levels + (levels === 1 ? ' level' : ' levels') +
        ' completed in ' + Math.round(report.wall_seconds || 0) + ' s. Reload the page to run it again.');
    } else {
      notice('The game is over', 'Reload the page to play again.');
    }
  });

  // After the first visit the game starts with no network: the service worker keeps this
  // build's files. It is registered once the game runs, so it never slows the first start.
  function registerOfflineCopy() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('skylock: no offline copy: ' + e));
  }

  // One copy of the game per browser: two would write over each other's saves. A second
  // tab says so and waits; it starts by itself once the other copy is gone.
  const inUse = () => notice('skylock is already open',
    'It is running in another tab or window of this browser, which keeps the saved game. ' +
    'Close it to play here.');
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('skylock-save-folder', { ifAvailable: true }, (lock) => {
      if (lock) {
        start();
        return new Promise(() => {});  // held as long as the page lives
      }
      inUse();
      return navigator.locks.request('skylock-save-folder', () => {
        $('notice').hidden = true;
        start();
        return new Promise(() => {});
      });
    });
  } else if ('BroadcastChannel' in window) {
    // Without the lock API: a running copy answers a new one's call.
    const channel = new BroadcastChannel('skylock-save-folder');
    let running = false;
    let answered = false;
    channel.onmessage = (e) => {
      if (e.data === 'anyone?' && running) channel.postMessage('in use');
      if (e.data === 'in use') answered = true;
      if (e.data === 'gone' && answered) location.reload();
    };
    window.addEventListener('pagehide', () => { if (running) channel.postMessage('gone'); });
    channel.postMessage('anyone?');
    setTimeout(() => {
      if (answered) return inUse();
      running = true;
      start();
    }, 200);
  } else {
    start();
  }
})();
