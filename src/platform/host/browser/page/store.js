// The page's storage: the students' folder in IndexedDB, the list of data
// files fetched on first use, and the lock that one tab at a time holds.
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
  // A failed fetch leaves the file missing, as a missing file on the desktop.
  store.fetch = async function (path) {
    var e = entry(path);
    if (!e || fetched[e.path]) return;
    fetched[e.path] = true;
    try {
      var r = await fetch(e.url);
      if (!r.ok) return;
      var bytes = new Uint8Array(await r.arrayBuffer());
      FS.mkdirTree(e.path.slice(0, e.path.lastIndexOf('/')));
      FS.writeFile(e.path, bytes);
    } catch (err) {
      console.warn('numbrook: cannot fetch ' + e.url + ': ' + err); // and the file stays missing
    }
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
    addRunDependency('nb-files');
    fetch('files.json').then(function (r) { return r.json(); }).then(function (list) {
      list.forEach(function (pair) {
        var e = { path: pair[0], url: pair[1] };
        byName[e.path] = e;
        byName[e.path.toLowerCase()] = byName[e.path.toLowerCase()] || e;
      });
    }).catch(function () {}).then(function () { removeRunDependency('nb-files'); });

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
