// Runs inside the program's own script, before main: the save folder lives in the browser's
// IndexedDB, and main starts only once what was saved there before is back in /save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('skylock-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('skylock: the saved game could not be read from the browser: ' + err);
    removeRunDependency('skylock-save');
  });
});
