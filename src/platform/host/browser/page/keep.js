// What keeps the children's data: the browser is asked to keep the site's
// storage once the students' file holds a name (it may then no longer evict
// it), and the page asks before it is left while a game is under way.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.nbKeep = (function () {
  var keep = { asked: false, persisted: null };

  // After each write of the students' folder reached IndexedDB.
  keep.saved = function (studentsFile) {
    if (keep.asked || typeof navigator === 'undefined' || !navigator.storage || !navigator.storage.persist) return;
    var bytes;
    try {
      bytes = FS.readFile(studentsFile);
    } catch (err) {
      return; // no students' file yet
    }
    if (!bytes.length || !bytes[0]) return; // no name yet
    keep.asked = true;
    navigator.storage.persist().then(function (granted) {
      keep.persisted = granted;
    }, function (err) {
      keep.persisted = 'refused: ' + err;
    });
  };

  function question(ev) {
    ev.preventDefault();
    ev.returnValue = '';
    return '';
  }
  keep.asking = false;
  keep.askBeforeLeaving = function (ask) {
    if (typeof window === 'undefined' || ask === keep.asking) return;
    keep.asking = ask;
    if (ask) window.addEventListener('beforeunload', question);
    else window.removeEventListener('beforeunload', question);
  };
  return keep;
})();
