// The page's own file picker for the program's file-open dialog: a promise of
// the path of the chosen file's copy in the program's file system (in
// /picked), or of null when the choice is cancelled.
// A browser opens a picker only just after a click or a key; when that moment
// has passed, a button asks for the click.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.nbPickFile = function (accept) {
  return new Promise(function (resolve) {
    var input = document.createElement('input');
    input.type = 'file';
    if (accept) input.accept = accept;
    input.hidden = true;
    var ask = null, done = false;
    function finish(picked) {
      if (done) return;
      done = true;
      input.remove();
      if (ask) ask.remove();
      resolve(picked);
    }
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) return finish(null);
      file.arrayBuffer().then(function (bytes) {
        var copy = '/picked/' + (file.name.replace(/[/\0]/g, '_') || 'file');
        try {
          if (!Module.FS.analyzePath('/picked').exists) Module.FS.mkdir('/picked');
          Module.FS.writeFile(copy, new Uint8Array(bytes));
          finish(copy);
        } catch (e) {
          finish(null);
        }
      }, function () { finish(null); });
    });
    input.addEventListener('cancel', function () { finish(null); });
    document.body.appendChild(input);
    if (!navigator.userActivation || navigator.userActivation.isActive) {
      input.click();
      return;
    }
    ask = document.createElement('div');
    ask.className = 'cover';
    ask.id = 'pick-file';
    ask.innerHTML = '<div>Choose a file…</div><div><small>or press Escape</small></div>';
    ask.tabIndex = 0;
    ask.addEventListener('click', function () { input.click(); });
    ask.addEventListener('keydown', function (ev) { if (ev.key === 'Escape') finish(null); });
    document.body.appendChild(ask);
    ask.focus();
  });
};
