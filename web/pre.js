// Runs inside the program's own script, before main: the save folder lives in the browser's
// IndexedDB, and main starts only once what was saved there before is back in /save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('skylock-save');
  skylockRepairSaves(function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('skylock: the saved game could not be read from the browser: ' + err);
      removeRunDependency('skylock-save');
    });
  });
});

// Records in the save folder's IndexedDB store that the game did not write (no mode, a file
// where a folder belongs, a time that is no date) would fail every start and never be
// mended. Each is copied as it is to the database "skylock-aside", said with a warning, and
// repaired in place: a place that must be a folder becomes one, bytes become a file of the
// same name (which the game then reads as it reads any save file), anything else goes. Calls
// `done` when the store is as the game writes it, or cannot be opened at all.
function skylockRepairSaves(done) {
  var root = '/save';
  var store = 'FILE_DATA';  // the mounted file system's own store and database version
  var finished = false;
  function finish() {
    if (!finished) { finished = true; done(); }
  }
  var open;
  try {
    open = indexedDB.open(root, 21);
  } catch (e) {
    return finish();
  }
  // No database yet: nothing to repair, and the file system makes its own.
  open.onupgradeneeded = function (event) { event.target.transaction.abort(); };
  open.onerror = function (event) { event.preventDefault(); finish(); };
  open.onsuccess = function () {
    var db = open.result;
    if (!db.objectStoreNames.contains(store)) { db.close(); return finish(); }
    var records = {};
    var read = db.transaction([store], 'readonly').objectStore(store).openCursor();
    read.onerror = function (event) { event.preventDefault(); db.close(); finish(); };
    read.onsuccess = function () {
      var cursor = read.result;
      if (cursor) {
        records[cursor.key] = cursor.value;
        return cursor.continue();
      }
      var changes = skylockForeignRecords(root, records);
      if (!changes.length) { db.close(); return finish(); }
      skylockKeepAside(changes, function () {
        var write = db.transaction([store], 'readwrite');
        var files = write.objectStore(store);
        changes.forEach(function (change) {
          if (change.repaired) files.put(change.repaired, change.key); else files.delete(change.key);
          console.warn('skylock: a saved record the game did not write (' + change.why + '): ' +
                       change.key + ' is kept aside in the database "skylock-aside" and ' +
                       (change.repaired ? 'repaired' : 'removed'));
        });
        write.oncomplete = function () { db.close(); finish(); };
        write.onabort = write.onerror = function (event) {
          if (event.preventDefault) event.preventDefault();
          console.error('skylock: the saved game could not be repaired in the browser');
          db.close();
          finish();
        };
      });
    };
  };
}

// The records of `records` (key to value) that are not as the file system writes them, each
// with why and what it becomes (nothing: it goes).
function skylockForeignRecords(root, records) {
  var dir = 16384, file = 32768, kind = 61440;  // S_IFDIR, S_IFREG, S_IFMT
  function isDate(t) { return Object.prototype.toString.call(t) === '[object Date]' && !isNaN(t.getTime()); }
  // The bytes of a file record, as any typed array or buffer holds them, or nothing.
  function bytes(v) {
    var c = v && v.contents;
    if (!c || typeof c !== 'object') return null;
    if (ArrayBuffer.isView(c)) return new Uint8Array(c.buffer, c.byteOffset, c.byteLength);
    if (Object.prototype.toString.call(c) === '[object ArrayBuffer]') return new Uint8Array(c);
    return null;
  }
  var keys = Object.keys(records);
  function holdsOthers(key) {
    return key === root || keys.some(function (k) { return k.indexOf(key + '/') === 0; });
  }
  var changes = [];
  keys.forEach(function (key) {
    var v = records[key];
    var mode = v && typeof v.mode === 'number' ? v.mode : null;
    var why = null;
    if (key !== root && key.indexOf(root + '/') !== 0) return;  // not the save folder's
    if (!v || typeof v !== 'object') why = 'not a record';
    else if (!isDate(v.timestamp)) why = 'no time it was written';
    else if (mode === null) why = 'no mode';
    else if ((mode & kind) === dir) why = null;
    else if ((mode & kind) === file) why = holdsOthers(key) ? 'a file where a folder belongs' : bytes(v) ? null : 'a file without bytes';
    else why = 'neither a file nor a folder';
    if (!why) return;
    var repaired = null;
    var when = v && isDate(v.timestamp) ? v.timestamp : new Date();
    if (holdsOthers(key)) repaired = { timestamp: when, mode: dir | 511 };
    else if (bytes(v)) repaired = { timestamp: when, mode: file | 420, contents: bytes(v) };
    changes.push({ key: key, value: v, why: why, repaired: repaired });
  });
  return changes;
}

// Copies each record of `changes` as it was into the database "skylock-aside", then calls
// `done` (also when it cannot: the repair must not hold the game back).
function skylockKeepAside(changes, done) {
  var open;
  try {
    open = indexedDB.open('skylock-aside', 1);
  } catch (e) {
    return done();
  }
  open.onupgradeneeded = function () { open.result.createObjectStore('records', { autoIncrement: true }); };
  open.onerror = function (event) { event.preventDefault(); done(); };
  open.onsuccess = function () {
    var db = open.result;
    var write = db.transaction(['records'], 'readwrite');
    changes.forEach(function (change) {
      write.objectStore('records').add({ key: change.key, value: change.value, why: change.why, when: new Date() });
    });
    write.oncomplete = function () { db.close(); done(); };
    write.onabort = write.onerror = function (event) {
      if (event.preventDefault) event.preventDefault();
      db.close();
      done();
    };
  };
}
