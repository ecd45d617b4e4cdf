// The page around the game: one copy per browser, program arguments from the address, the
// download with its bar and its check that every file is of this build, a canvas laid out in
// whole pixels at a pixel density the device can keep at 60 frames a second, the level paused
// by a phone turned sideways or its back button, the page's own messages, and the offline
// copy with its offer of a new version.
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

  // No scrolling, zooming or long-press menus; the page's own buttons still get their taps.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => {
      if (e.cancelable && !(e.target.closest && e.target.closest('button'))) e.preventDefault();
    }, { passive: false });
  }

  // The notice is a live region: it is shown first, so that a screen reader reads its new text.
  function notice(title, text, failed) {
    $('notice').hidden = false;
    $('notice').classList.toggle('failed', !!failed);
    $('notice-title').textContent = title;
    $('notice-text').textContent = text;
  }

  // What the game says of itself (functions of the program, once it runs): whether a level is
  // being played (its countdown running, no window over it), and a pause of that level, as
  // when the player leaves the game.
  const inPlay = () => !!(window.Module && Module._skylock_level_in_play && Module._skylock_level_in_play());
  const pauseLevel = () => { if (window.Module && Module._skylock_pause_level) Module._skylock_pause_level(); };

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

  // A phone held sideways shows the turn screen (the same test as the page's style) and
  // pauses the level behind it.
  const sideways = window.matchMedia('(orientation: landscape) and (max-height: 540px) and (pointer: coarse)');
  sideways.addEventListener('change', () => { if (sideways.matches) pauseLevel(); });

  // The canvas's pixels per CSS pixel. It starts at the device's own density (at most 3) and
  // follows what the device keeps at 60 frames a second, judged only while a level plays
  // steadily (a second into it, the page in view and upright): the title, a scene's start and
  // the windows are left out, where a moment's stall says nothing of the frames to come. A
  // second of frames whose median interval is over 1/50 s lowers it a step (3, 2.5, 2, 1.5, 1);
  // at 2 or less, where text and the crosshair would go soft, it takes three seconds of them.
  // Three seconds of frames under 1/55 s raise it a step again; a raised density that is
  // lowered again within ten seconds doubles that wait (up to a minute), so it cannot see-saw.
  const deviceRatio = Math.min(3, window.devicePixelRatio || 1);
  const ladder = [deviceRatio, ...[2.5, 2, 1.5, 1].filter((r) => r <= deviceRatio - 0.25)];
  const sharpFloor = Math.min(deviceRatio, 2);
  let step = 0;
  const density = { ratio: () => ladder[step], steps: [] };
  function watchFrames() {
    let last = 0, intervals = [], since = 0, steadySince = -1, settled = 0;
    let slow = 0, fast = 0, raiseAfter = 3000, raisedAt = -Infinity;
    function change(to, now, median) {
      step = to;
      density.steps.push({ at: Math.round(now), ratio: ladder[step], medianMs: median });
      slow = fast = 0;
      settled = now + 300;  // the resized canvas settles first
      window.dispatchEvent(new Event('resize'));
    }
    function frame(now) {
      requestAnimationFrame(frame);
      const playing = inPlay();
      guardBack(playing);
      const steady = playing && !document.hidden && !sideways.matches;
      if (!steady) steadySince = -1;
      else if (steadySince < 0) steadySince = now;
      if (!steady || now - steadySince < 1000 || now < settled) {
        last = 0;
        intervals = [];
        since = now;
        if (!steady) slow = fast = 0;
        return;
      }
      if (last) intervals.push(now - last);
      last = now;
      // Windows of half a second, and ten frames at least.
      if (now - since < 500 || intervals.length < 10) return;
      intervals.sort((a, b) => a - b);
      const median = intervals[intervals.length >> 1];
      intervals = [];
      since = now;
      if (median > 20) [slow, fast] = [slow + 1, 0];
      else if (median < 1000 / 55) [slow, fast] = [0, fast + 1];
      else slow = fast = 0;
      const slowFor = ladder[step] > sharpFloor ? 1000 : 3000;
      if (slow * 500 >= slowFor && step < ladder.length - 1) {
        if (now - raisedAt < 10000) raiseAfter = Math.min(2 * raiseAfter, 60000);
        change(step + 1, now, median);
      } else if (fast * 500 >= raiseAfter && step > 0) {
        raisedAt = now;
        change(step - 1, now, median);
      }
    }
    requestAnimationFrame(frame);
  }

  // The phone's back button opens the pause window while a level plays, and a second back
  // leaves the game. A level in play keeps one history entry of the page's own over the
  // game's, which a back takes away. It is added once the player has tapped (a browser skips
  // entries that a page adds untouched), and again after a resume.
  let guarded = false;
  function guardBack(playing) {
    if (guarded || !playing) return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    history.pushState({ skylock: 'level' }, '');
    guarded = true;
  }
  window.addEventListener('popstate', () => {
    if (!guarded) return;
    guarded = false;
    if (inPlay()) pauseLevel();
    else history.back();  // no level to pause: the back goes on out of the game
  });

  // The download: the wasm compiles as it arrives, the data file is held until the program's
  // script asks for it, and one bar shows both. Each of the three is checked to be this
  // build's before the program starts: a host in the middle of a deploy may send the next
  // build's file at this build's address. Then the page says so and, after a moment, loads
  // itself again, asking the host (not the browser's copies) for its files; each try waits
  // twice as long, up to ten seconds.
  const expected = JSON.parse(build.dataset.files || '{}');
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

  class OtherBuild extends Error {}
  const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
  // `bytes` when they are the build's file `name`; an OtherBuild error otherwise. Without
  // digests (a page not from HTTPS or localhost) the size alone is compared.
  async function ofThisBuild(name, bytes) {
    const want = expected[name];
    let same = !want || bytes.byteLength === want.bytes;
    if (same && want && window.crypto && crypto.subtle) same = hex(await crypto.subtle.digest('SHA-256', bytes)) === want.sha256;
    if (!same) throw new OtherBuild(name);
    return bytes;
  }
  const session = (() => {
    try { return window.sessionStorage; } catch { return null; }
  })();
  const tries = Number((session && session.getItem('skylock-tries')) || 0);
  function tryAgain(name) {
    console.warn(`skylock: ${name} is not of build ${build.content}; loading again`);
    notice('skylock is being updated', 'A new version is arriving. Trying again in a moment…');
    if (session) session.setItem('skylock-tries', String(tries + 1));
    setTimeout(() => location.reload(), 1000 * Math.min(10, 2 ** tries));
  }

  // The browser's first drawing of an SVG into a canvas that script reads back sets up its
  // drawing, which takes a tenth of a second or more: made now, while the program downloads,
  // rather than with the game's first pictures after its first frame.
  function warmUpDrawing() {
    const image = new Image(8, 8);
    const url = URL.createObjectURL(new Blob(['<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">' +
      '<rect width="8" height="8" fill="#1d2b44"/></svg>'], { type: 'image/svg+xml' }));
    image.src = url;
    image.decode().then(() => {
      const c = document.createElement('canvas');
      c.width = c.height = 8;
      const g = c.getContext('2d', { willReadFrequently: true });
      g.drawImage(image, 0, 0, 8, 8);
      g.getImageData(0, 0, 1, 1);
    }).catch(() => {}).finally(() => URL.revokeObjectURL(url));
  }

  // The sound's context is made now, while the program downloads: making one takes a round
  // trip to the browser's audio service, tens of milliseconds or more, which would otherwise
  // fall in the frame after the player's first tap, where the program opens its sound device
  // (a page may sound only once the player has touched it). It stays suspended until then:
  // the first tap, click or key resumes it.
  function makeSoundContext() {
    const Context = window.AudioContext || window.webkitAudioContext;
    let context;
    try {
      context = Context && new Context();
    } catch {
      return null;
    }
    if (!context) return null;
    const gestures = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
    const resume = () => { if (context.state === 'suspended') context.resume().catch(() => {}); };
    for (const type of gestures) document.addEventListener(type, resume, true);
    context.addEventListener('statechange', () => {
      if (context.state === 'suspended') return;
      for (const type of gestures) document.removeEventListener(type, resume, true);
    });
    return context;
  }

  function start() {
    // After a mixed build, the host's own files: the browser's may be the ones that were mixed.
    const get = (name) => fetch(name + version, tries ? { cache: 'reload' } : {});
    let wasmChecked;
    const wasm = get('skylock.wasm').then(counted).then((r) => {
      const type = { headers: { 'Content-Type': 'application/wasm' } };
      const [compiled, kept] = r.body.tee();
      wasmChecked = new Response(kept).arrayBuffer().then((b) => ofThisBuild('skylock.wasm', b));
      return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(new Response(compiled, type))
        : new Response(compiled).arrayBuffer().then((b) => WebAssembly.compile(b));
    });
    const data = get('skylock.data').then(counted).then((r) => r.arrayBuffer()).then((b) => ofThisBuild('skylock.data', b));
    const script = get('skylock.js').then((r) => {
      if (!r.ok) throw new Error(r.url + ': HTTP ' + r.status);
      return r.arrayBuffer();
    }).then((b) => ofThisBuild('skylock.js', b)).then((b) => new TextDecoder().decode(b));
    wasm.catch(() => {});
    warmUpDrawing();
    // The canvas's WebGL context is made now, while the program downloads, rather than by the
    // program's start-up, which then finds it ready (a canvas keeps the context it made first,
    // so these are the attributes the program asks for).
    canvas.getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false });
    const sound = makeSoundContext();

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
      // The program's sound device takes this context as its own.
      ...(sound && { SDL2: { audioContext: sound } }),
      onRuntimeInitialized() {
        loading.hidden = true;
        window.skylockData = null;
        if (session) session.removeItem('skylock-tries');
        watchFrames();
        registerOfflineCopy();
      },
      onAbort: (what) => failed(String(what)),
    };
    // The program's script runs once all three are known to be this build's.
    Promise.all([data, script, wasm.then(() => wasmChecked)]).then(([bytes, text]) => {
      window.skylockData = bytes;
      const s = document.createElement('script');
      s.text = text + '\n//# sourceURL=skylock.js';
      document.body.appendChild(s);
    }).catch((e) => (e instanceof OtherBuild ? tryAgain(e.message) : failed(String(e.message || e))));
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
  // A new build's worker that has its files waits for the old pages to close; the player is
  // offered to restart into it at once. The page looks for one when it comes back to view.
  function registerOfflineCopy() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const offer = (worker) => { if (navigator.serviceWorker.controller) offerUpdate(worker); };
      if (registration.waiting) offer(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', () => { if (worker.state === 'installed') offer(worker); });
      });
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') registration.update().catch(() => {});
      });
    }).catch((e) => console.warn('skylock: no offline copy: ' + e));
  }

  // Restarting into the new build: the saves are handed to IndexedDB first, then the new
  // worker takes over and the page loads again from it.
  function offerUpdate(worker) {
    const button = $('update');
    button.hidden = false;
    button.onclick = async () => {
      button.disabled = true;
      if (Module.skylockFlushSaves) Module.skylockFlushSaves();
      for (let waited = 0; Module.saveSync && Module.saveSync.busy && waited < 3000; waited += 20) {
        await new Promise((done) => setTimeout(done, 20));
      }
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      worker.postMessage('skylock-take-over');
    };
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
