// The page's storage: the students' folder in IndexedDB, the data files
// fetched on first use, and the lock that one tab at a time holds.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.nbStore = (function () {
  var byName = {}, fetched = {};
  var store = { lockHeldByAnother: false, studentsDir: '/students' };

  function absolute(path) {
    var p = path.charAt(0) === '/' ? path : FS.cwd() + '/' + path;
    return p.replace(/\/(\.\/)+/g, '/').replace(/\/+/g, '/');
  }
  function entry(path) {
    var p = absolute(path);
    return byName[p] || byName[p.toLowerCase()];
  }
  store.needsFetch = function (path) {
    var e = entry(path);
    return e && !fetched[e.path] ? 1 : 0;
  };
  // Fetched by the page's loader (load.js); a file that cannot be had is
  // missing, as on the desktop, and is asked for again when next opened.
  store.fetch = function (path) {
    var e = entry(path);
    if (!e || fetched[e.path]) return Promise.resolve();
    fetched[e.path] = true;
    return Module.nbLoader.file(e.url, function (bytes) {
      if (!bytes) {
        fetched[e.path] = false;
        return;
      }
      FS.mkdirTree(e.path.slice(0, e.path.lastIndexOf('/')));
      FS.writeFile(e.path, bytes);
    });
  };
  store.persist = function () {
    return new Promise(function (resolve) {
      FS.syncfs(false, function (err) {
        if (!err && Module.nbKeep) Module.nbKeep.saved(store.studentsDir + '/rexodata/nbk.dat');
        resolve(err ? 0 : 1);
      });
    });
  };

  function start() {
    // their folders are there from the start, their files once fetched
    Module.nbLoader.files.files.forEach(function (listed) {
      var e = { path: listed[0], url: listed[1] };
      byName[e.path] = e;
      byName[e.path.toLowerCase()] = byName[e.path.toLowerCase()] || e;
      FS.mkdirTree(e.path.slice(0, e.path.lastIndexOf('/')));
    });

    FS.mkdir(store.studentsDir);
    FS.mount(IDBFS, {}, store.studentsDir);
    addRunDependency('nb-students');
    FS.syncfs(true, function () { removeRunDependency('nb-students'); });

    if (navigator.locks) {
      addRunDependency('nb-lock');
      navigator.locks.request('numbrook', { ifAvailable: true }, function (lock) {
        store.lockHeldByAnother = !lock;
        removeRunDependency('nb-lock');
        return lock ? new Promise(function () {}) : undefined; // held while the page lives
      });
    }
  }
  Module.preRun = (Module.preRun || []).concat([start]);
  return store;
})();
