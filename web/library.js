// JavaScript the program links (--js-library). The canvas's pixel density comes from the
// page, which lowers it when the device cannot fill the canvas at 60 frames a second. The
// pictures the program hands the browser to draw (platform/web/svg_raster.cpp) are drawn in
// slices between frames: a picture is cut into bands of rows, each an SVG of its own that
// shows only that part (the same drawing under a narrower viewBox), which the browser decodes
// by itself; then one task draws the band and reads its pixels back. A browser draws the whole
// of an SVG the first time it is drawn at a size, however little of it is asked for, so a
// large picture drawn in one piece would hold a frame back by as long as it takes. Nor is a
// picture begun (its SVG read, parsed and cut) in the frame that asks for it: a window that
// opens asks for a dozen at once, which would hold back the very frame that answers the tap.
// Each is begun in a task of its own between frames.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    if (Module['skylockPixelRatio']) return Module['skylockPixelRatio']();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },

  $skylockRaster: {
    jobs: null,    // by file: the one drawing of it waiting, under way or done
    starts: null,  // the drawings asked for and not yet begun, first come first begun
    queue: null,   // the drawings whose next band is decoded, first come first drawn
    port: null,    // posts the next step (a drawing begun, or a band drawn) as a task of its own
    posted: false,
    bandPixels: 262144,  // about a megabyte of pixels a task

    // A drawing of `file` at w×h, waiting for its turn to begin.
    make: function (file, w, h) {
      return { file: file, w: w, h: h, state: 'waiting', band: 0, rows: Math.max(1, Math.ceil(skylockRaster.bandPixels / w)),
               inner: null, box: null, image: null, url: null, canvas: null, g: null, pixels: null };
    },

    // Reads and parses the job's SVG and hands its first band to the browser to decode.
    begin: function (job) {
      job.state = 'drawing';
      var doc = new DOMParser().parseFromString(new TextDecoder().decode(FS.readFile(job.file)), 'image/svg+xml');
      var root = doc.documentElement;
      if (!root || root.nodeName !== 'svg' || doc.querySelector('parsererror')) return skylockRaster.end(job, 'failed');
      // The drawing's own box, which each band shows a strip of.
      var box = root.viewBox && root.viewBox.baseVal;
      job.box = box && box.width > 0 && box.height > 0 ? [box.x, box.y, box.width, box.height]
        : [0, 0, parseFloat(root.getAttribute('width')) || job.w, parseFloat(root.getAttribute('height')) || job.h];
      root.setAttribute('x', job.box[0]);
      root.setAttribute('y', job.box[1]);
      root.setAttribute('width', job.box[2]);
      root.setAttribute('height', job.box[3]);
      job.inner = new XMLSerializer().serializeToString(root);
      skylockRaster.decodeBand(job);
    },

    decodeBand: function (job) {
      var y = job.band * job.rows, rows = Math.min(job.rows, job.h - y), b = job.box;
      var band = '<svg xmlns="http://www.w3.org/2000/svg" width="' + job.w + '" height="' + rows +
        '" preserveAspectRatio="none" viewBox="' + b[0] + ' ' + (b[1] + (b[3] * y) / job.h) + ' ' + b[2] + ' ' +
        (b[3] * rows) / job.h + '">' + job.inner + '</svg>';
      var url = URL.createObjectURL(new Blob([band], { type: 'image/svg+xml' }));
      job.url = url;
      job.loading = true;
      var image = new Image(job.w, rows);
      image.src = url;
      // A job ended while its band loads (its picture no longer wanted) lets go of the band only
      // once the load has settled: taking it away under the load fails the load with an error.
      image.decode().then(function () {
        job.loading = false;
        if (job.state !== 'drawing') return URL.revokeObjectURL(url);
        job.image = image;
        skylockRaster.queue.push(job);
        skylockRaster.post();
      }).catch(function () {
        job.loading = false;
        if (job.state === 'drawing') skylockRaster.end(job, 'failed');
        else URL.revokeObjectURL(url);
      });
    },

    end: function (job, state) {
      job.state = state;
      job.image = null;
      job.canvas = null;
      job.g = null;
      job.inner = null;
      if (job.url && !job.loading) URL.revokeObjectURL(job.url);
      job.url = null;
      if (state !== 'ready') job.pixels = null;
    },

    post: function () {
      if (skylockRaster.posted) return;
      if (!skylockRaster.port) {
        var channel = new MessageChannel();
        channel.port1.onmessage = skylockRaster.step;
        skylockRaster.port = channel.port2;
      }
      skylockRaster.posted = true;
      skylockRaster.port.postMessage(0);
    },

    // One task: the next drawing asked for begun, or else the next decoded band drawn and
    // read back.
    step: function () {
      var r = skylockRaster;
      r.posted = false;
      var waiting = r.starts.shift();
      if (r.starts.length || r.queue.length) r.post();
      if (waiting) {
        // A file that cannot be read or parsed is drawn by the program instead.
        try {
          if (waiting.state === 'waiting') r.begin(waiting);
        } catch (e) {
          r.end(waiting, 'failed');
        }
        return;
      }
      r.drawBand(r.queue.shift());
    },

    drawBand: function (job) {
      if (!job || job.state !== 'drawing') return;
      if (!job.g) {
        job.canvas = document.createElement('canvas');
        job.canvas.width = job.w;
        job.canvas.height = job.rows;
        job.g = job.canvas.getContext('2d', { willReadFrequently: true });
        job.pixels = new Uint8Array(job.w * job.h * 4);
      }
      var y = job.band * job.rows, rows = Math.min(job.rows, job.h - y);
      job.g.clearRect(0, 0, job.w, job.rows);
      job.g.drawImage(job.image, 0, 0, job.w, rows);
      job.pixels.set(job.g.getImageData(0, 0, job.w, rows).data, y * job.w * 4);
      job.image = null;
      URL.revokeObjectURL(job.url);
      job.url = null;
      if (y + rows >= job.h) return skylockRaster.end(job, 'ready');
      job.band++;
      skylockRaster.decodeBand(job);
    },
  },

  // 0 while the drawing of `file` at w×h is under way (the first call starts it; a call at
  // another size starts that one instead), 1 once its pixels are ready, -1 if the browser
  // cannot draw it.
  skylock_raster_svg__deps: ['$skylockRaster'],
  skylock_raster_svg: function (file, w, h) {
    var r = skylockRaster;
    if (!r.jobs) {
      r.jobs = new Map();
      r.starts = [];
      r.queue = [];
    }
    var name = UTF8ToString(file);
    var job = r.jobs.get(name);
    if (job && (job.w !== w || job.h !== h)) {
      r.end(job, 'superseded');
      job = null;
    }
    if (!job) {
      job = r.make(name, w, h);
      r.jobs.set(name, job);
      r.starts.push(job);
      r.post();
      return 0;
    }
    return job.state === 'ready' ? 1 : job.state === 'failed' ? -1 : 0;
  },

  // Copies the ready pixels of `file` (rows top down, straight alpha) to `out` and forgets them.
  skylock_raster_take__deps: ['$skylockRaster'],
  skylock_raster_take: function (file, out) {
    var name = UTF8ToString(file);
    var job = skylockRaster.jobs.get(name);
    HEAPU8.set(job.pixels, out);
    skylockRaster.jobs.delete(name);
  },
});
