// The page around the game: program arguments from the address, the loading bar, and no
// scrolling or zooming by touch.
(function () {
  'use strict';
  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  const loading = document.getElementById('loading');

  // ?autoplay&levels=1&seed=7 runs `skylock --autoplay --levels 1 --seed 7`.
  const args = ['--data-dir', '/save'];
  for (const [key, value] of new URLSearchParams(location.search)) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  }

  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  }

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Called by the loader as the data file arrives: "Downloading data... (done/total)".
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        fill.style.width = Math.min(100, 100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        status.textContent = 'Loading…';
      } else if (text === '') {
        fill.style.width = '100%';
      }
    },
    onRuntimeInitialized: () => { loading.style.display = 'none'; },
    onAbort: (what) => {
      loading.style.display = '';
      loading.classList.add('failed');
      status.textContent = 'skylock stopped: ' + what;
    },
  };
})();
