// JavaScript the program links (--js-library): the canvas's pixel density comes from the
// page, which lowers it when the device cannot fill the canvas at 60 frames a second.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    if (Module['skylockPixelRatio']) return Module['skylockPixelRatio']();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});
