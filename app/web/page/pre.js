// Runs inside game.js before the program: the saved data's folder, kept in IndexedDB.
(function () {
  var dataDir = '/data';
  var flushing = false, again = false;

  // Copies /data to IndexedDB; a request during a copy is done once the copy ends, so the
  // last save always lands.
  function flush() {
    if (typeof FS === 'undefined' || !FS.syncfs) return;
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.warn('Brickrise: the save did not reach IndexedDB: ' + err);
      Module.brickriseFlushed = (Module.brickriseFlushed || 0) + 1;
      if (again) { again = false; flush(); }
    });
  }
  Module.brickriseFlush = flush;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    // The program starts once the saved files are back in /data.
    addRunDependency('brickrise-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Brickrise: no saved data could be read (' + err + '); starting afresh');
      removeRunDependency('brickrise-data');
    });
  });

  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
    window.addEventListener('pagehide', flush);
  }
})();
