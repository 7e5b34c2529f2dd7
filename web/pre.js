// Runs inside the module before main: the saved data folder comes back from IndexedDB first,
// and goes back to it after the game's store commits and whenever the page is hidden or left.
Module['preRun'] = Module['preRun'] || [];
// What a page that embeds the game may set before it starts (the browser test names its save
// server and account this way): window.ccEnvironment, COMBOCLIMB_* settings as the desktop
// reads them from its environment, and window.ccFiles, path -> text files those settings
// name (kept out of the saved data folder).
Module['preRun'].push(function () {
  if (typeof window === 'undefined') return;
  var files = window.ccFiles || {};
  Object.keys(files).forEach(function (path) {
    var dir = path.substring(0, path.lastIndexOf('/'));
    if (dir) FS.mkdirTree(dir);
    FS.writeFile(path, files[path]);
  });
  var environment = window.ccEnvironment || {};
  Object.keys(environment).forEach(function (name) {
    if (/^COMBOCLIMB_[A-Z_]+$/.test(name)) ENV[name] = String(environment[name]);
  });
});
Module['preRun'].push(function () {
  // SDL_GetPrefPath puts the data folder under /libsdl.
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('comboclimb-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saved data could not be read back: ' + err);
    removeRunDependency('comboclimb-data');
  });
});

(function () {
  var syncing = false;
  var again = false;
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('saved data could not be written: ' + err);
      if (again) { again = false; persist(); }
    });
  }
  Module['ccPersist'] = persist;
  Module['ccFrames'] = 0;
  // Called once per frame: a file of the data folder written since the last look (the
  // store's commit) is written through to IndexedDB.
  var stamps = {};
  Module['ccPersistIfChanged'] = function () {
    var changed = false;
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var st = FS.stat(path);
        if (FS.isDir(st.mode)) return walk(path);
        var stamp = st.mtime.getTime() + ':' + st.size;
        if (stamps[path] !== stamp) { stamps[path] = stamp; changed = true; }
      });
    })('/libsdl');
    if (changed) persist();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);
})();
