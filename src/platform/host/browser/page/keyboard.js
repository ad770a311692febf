// A tablet's or a phone's on-screen keyboard: while an edit control of the
// program has the focus, a real text field under the canvas has the page's,
// so that the keyboard opens; what is typed into it, composed letters too,
// goes to the program as its characters, and a deletion as Backspace.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.nbKeyboard = (function () {
  // The field holds one blank, so that a deletion has something to delete.
  var field = null, editing = false, composing = false, KEEP = ' ';

  function make() {
    field = document.createElement('input');
    field.type = 'text';
    field.id = 'typing';
    field.autocomplete = 'off';
    field.setAttribute('autocapitalize', 'words');
    field.setAttribute('autocorrect', 'off');
    field.spellcheck = false;
    field.setAttribute('aria-label', 'Name');
    // behind the canvas; 16 px text keeps a phone from zooming in on it
    field.style.cssText = 'position:absolute;z-index:-1;opacity:0;font-size:16px;border:0;padding:0;';
    field.value = KEEP;
    field.addEventListener('compositionstart', function () { composing = true; });
    field.addEventListener('compositionend', function () { composing = false; pass(); });
    field.addEventListener('input', function () { if (!composing) pass(); });
    document.body.appendChild(field);
    // a tap is what lets a page open the keyboard
    var canvas = document.getElementById('screen');
    if (canvas) canvas.addEventListener('touchend', function () { if (editing) field.focus(); });
  }
  // What the field holds now, given to the program; the blank put back.
  function pass() {
    var text = field.value;
    if (text.length < KEEP.length) Module.nbHost.pressed(0x08);
    else if (text.slice(0, KEEP.length) === KEEP && text.length > KEEP.length) Module.nbHost.typed(text.slice(KEEP.length));
    else if (text.length) Module.nbHost.typed(text);
    field.value = KEEP;
    field.setSelectionRange(KEEP.length, KEEP.length);
  }

  // x, y, w, h: the edit control on the 640 by 480 screen
  function place(x, y, w, h) {
    var canvas = document.getElementById('screen'), r = canvas.getBoundingClientRect();
    var k = r.width / 640;
    field.style.left = Math.round(window.scrollX + r.left + x * k) + 'px';
    field.style.top = Math.round(window.scrollY + r.top + (y + h) * k) + 'px';
    field.style.width = Math.max(1, Math.round(w * k)) + 'px';
  }
  return {
    editing: function (on, x, y, w, h) {
      if (typeof document === 'undefined') return;
      if (!field) make();
      editing = on;
      if (on) {
        place(x, y, w, h);
        field.value = KEEP;
        field.focus({ preventScroll: true });
      } else if (document.activeElement === field) {
        document.getElementById('screen').focus();
      }
    },
  };
})();
