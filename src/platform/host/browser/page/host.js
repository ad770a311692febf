// The page's side of the browser host: the canvas, the queue of input
// events, the sleeping wait, and Web Audio. Loaded before the program.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.nbHost = (function () {
  var W = 640, H = 480;
  // the numbers of EventType (core/host.h), written out at build time
  var E = nbEvent, T = { move: E.MouseMove, down: E.ButtonDown, up: E.ButtonUp, wheel: E.Wheel, keyDown: E.KeyDown,
                         keyUp: E.KeyUp, text: E.Text, activate: E.Activate, deactivate: E.Deactivate,
                         soundEnded: E.SoundEnded };
  var queue = [], wake = null, canvas = null, ctx2d = null, image = null;
  var audio = null, sounds = {}, lastToken = 0;

  function push(e) {
    queue.push(e);
    if (wake) { var w = wake; wake = null; w(); }
  }
  function event(type, fields) {
    var e = { type: type, x: 0, y: 0, button: 1, wheel: 0, vk: 0, shift: 0, ctrl: 0, alt: 0, sound: 0, text: '' };
    for (var k in fields) e[k] = fields[k];
    return e;
  }
  function at(ev) {
    var r = canvas.getBoundingClientRect();
    return { x: Math.max(0, Math.min(W - 1, Math.floor((ev.clientX - r.left) * W / r.width))),
             y: Math.max(0, Math.min(H - 1, Math.floor((ev.clientY - r.top) * H / r.height))) };
  }
  var named = { Enter: 0x0D, NumpadEnter: 0x0D, Escape: 0x1B, Tab: 0x09, Space: 0x20, Backspace: 0x08,
                Delete: 0x2E, Home: 0x24, End: 0x23, ArrowUp: 0x26, ArrowDown: 0x28, ArrowLeft: 0x25,
                ArrowRight: 0x27, PageUp: 0x21, PageDown: 0x22, AltLeft: 0x12, AltRight: 0x12,
                ShiftLeft: 0x10, ShiftRight: 0x10, ControlLeft: 0x11, ControlRight: 0x11 };
  function virtualKey(code) {
    var m;
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
    if ((m = /^Digit([0-9])$/.exec(code))) return m[1].charCodeAt(0);
    if ((m = /^F([0-9]+)$/.exec(code)) && +m[1] >= 1 && +m[1] <= 12) return 0x70 + (+m[1] - 1);
    return named[code] || 0;
  }
  function key(type, ev) {
    if (ev.code === 'F11') {
      if (type === T.keyDown) toggleFullscreen();
      ev.preventDefault();
      return;
    }
    var vk = virtualKey(ev.code);
    if (vk || ev.key.length === 1) ev.preventDefault(); // the page keeps no key of the program's
    if (vk) push(event(type, { vk: vk, shift: +ev.shiftKey, ctrl: +ev.ctrlKey, alt: +ev.altKey }));
    if (type === T.keyDown && ev.key.length === 1 && !ev.ctrlKey && !ev.altKey)
      push(event(T.text, { text: ev.key }));
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(function () {});
  }

  function attach(c) {
    canvas = c;
    ctx2d = canvas.getContext('2d');
    image = ctx2d.createImageData(W, H);
    canvas.addEventListener('mousemove', function (ev) { push(event(T.move, at(ev))); });
    canvas.addEventListener('mousedown', function (ev) {
      if (ev.button !== 0 && ev.button !== 2) return;
      var p = at(ev);
      p.button = ev.button === 0 ? 1 : 2;
      push(event(T.down, p));
      canvas.focus();
    });
    window.addEventListener('mouseup', function (ev) {
      if (ev.button !== 0 && ev.button !== 2) return;
      var p = at(ev);
      p.button = ev.button === 0 ? 1 : 2;
      push(event(T.up, p));
    });
    canvas.addEventListener('contextmenu', function (ev) { ev.preventDefault(); });
    canvas.addEventListener('wheel', function (ev) {
      var p = at(ev);
      p.wheel = ev.deltaY < 0 ? 1 : -1;
      push(event(T.wheel, p));
      ev.preventDefault();
    }, { passive: false });
    window.addEventListener('keydown', function (ev) { key(T.keyDown, ev); });
    window.addEventListener('keyup', function (ev) { key(T.keyUp, ev); });
    window.addEventListener('focus', function () { push(event(T.activate, {})); });
    window.addEventListener('blur', function () { push(event(T.deactivate, {})); });
  }

  // The screen's pixels are 0x00RRGGBB words; the canvas wants R, G, B, A bytes.
  function present(heap, first, x, y, w, h) {
    if (!ctx2d || w <= 0 || h <= 0) return;
    var d = image.data;
    for (var row = 0; row < h; ++row) {
      var from = first + row * W, to = ((y + row) * W + x) * 4;
      for (var i = 0; i < w; ++i, to += 4) {
        var p = heap[from + i];
        d[to] = (p >>> 16) & 255; d[to + 1] = (p >>> 8) & 255; d[to + 2] = p & 255; d[to + 3] = 255;
      }
    }
    ctx2d.putImageData(image, 0, 0, x, y, w, h);
  }

  // Resolved by the next event, or after ms (negative: no deadline).
  function sleep(ms) {
    if (queue.length) return Promise.resolve();
    return new Promise(function (resolve) {
      var timer = ms >= 0 ? setTimeout(function () { if (wake === done) wake = null; resolve(); }, ms) : 0;
      function done() { clearTimeout(timer); resolve(); }
      wake = done;
    });
  }
  var ended = false, pageExit = Module.onExit;
  Module.onExit = function (code) {
    ended = true;
    if (pageExit) pageExit(code);
  };
  // Whether the program has taken every event and waits, or has ended (for tests).
  function settled() { return ended || (wake !== null && queue.length === 0); }

  function take(heap, at32, textPtr, capacity) {
    var e = queue.shift();
    if (!e) return 0;
    heap.set([e.type, e.x, e.y, e.button, e.wheel, e.vk, e.shift, e.ctrl, e.alt, e.sound], at32);
    stringToUTF8(e.text, textPtr, capacity);
    return 1;
  }

  function setCursor(shape) {
    if (canvas) canvas.style.cursor = shape === 1 ? 'wait' : shape === 2 ? 'text' : 'default';
  }

  // At the sounds' own rate, with long buffers: the audio thread wakes
  // seldom. It is held while nothing plays and the program only waits.
  var resumed = false, startedSources = 0;
  function audioContext() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) {
      try {
        audio = new Context({ latencyHint: 'playback', sampleRate: 22050 });
      } catch (e) {
        audio = new Context();
      }
    }
    return audio;
  }
  // The first click: from now on the browser lets sound start, and the
  // sounds asked for before it start now.
  var waiting = [];
  function resumeAudio() {
    var ac = audioContext();
    if (!ac || resumed) return;
    resumed = true;
    waiting.forEach(function (start) { start(); });
    waiting = [];
    if (Object.keys(sounds).length) ac.resume();
  }
  function holdAudioIfSilent() {
    if (audio && Object.keys(sounds).length === 0 && audio.state === 'running') audio.suspend();
  }
  // Its end is an event once its audio has played: one asked for before the
  // first click waits for it (a context held back would play them all at once).
  function startSound(samples, rate, channels) {
    var ac = audioContext();
    if (!ac) return 0;
    var frames = Math.floor(samples.length / channels);
    var buffer = ac.createBuffer(channels, Math.max(1, frames), rate);
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var i = 0; i < frames; ++i) out[i] = samples[i * channels + c] / 32768;
    }
    var token = ++lastToken, source = ac.createBufferSource();
    source.buffer = buffer;
    source.connect(ac.destination);
    var ended = false;
    function end() {
      if (ended || !sounds[token]) return;
      ended = true;
      delete sounds[token];
      holdAudioIfSilent();
      push(event(T.soundEnded, { sound: token }));
    }
    source.onended = end;
    sounds[token] = source;
    function start() {
      if (sounds[token] !== source) return; // stopped meanwhile
      if (ac.state !== 'running') ac.resume();
      source.start();
      ++startedSources;
    }
    if (resumed) start();
    else waiting.push(start);
    return token;
  }
  function stopSound(token) {
    var s = sounds[token];
    if (!s) return;
    delete sounds[token];
    try {
      s.stop();
    } catch (e) { // one that never started
      s.onended = null;
    }
    holdAudioIfSilent();
  }
  function beep() {
    var ac = audioContext();
    if (!ac || !resumed) return;
    if (ac.state !== 'running') ac.resume();
    var o = ac.createOscillator(), g = ac.createGain();
    o.frequency.value = 880;
    g.gain.value = 0.1;
    o.connect(g); g.connect(ac.destination);
    o.start(); o.stop(ac.currentTime + 0.08);
  }

  // A file the program wrote, given to the user as a download of its own name.
  function offerDownload(path) {
    var types = { pdf: 'application/pdf', csv: 'text/csv' };
    var type = types[path.split('.').pop().toLowerCase()] || 'application/octet-stream';
    var url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: type }));
    var a = document.createElement('a');
    a.href = url;
    a.download = path.split('/').pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  if (typeof document !== 'undefined')
    Module.preRun = (Module.preRun || []).concat([function () { if (Module.nbCanvas) attach(Module.nbCanvas); }]);
  return { attach: attach, present: present, settled: settled, sleep: sleep, take: take, setCursor: setCursor,
           hasAudio: function () { return !!audioContext(); }, startSound: startSound, stopSound: stopSound,
           beep: beep, resumeAudio: resumeAudio, offerDownload: offerDownload,
           typed: function (text) { push(event(T.text, { text: text })); },
           pressed: function (vk) { push(event(T.keyDown, { vk: vk })); push(event(T.keyUp, { vk: vk })); },
           audioState: function () { return (audio ? audio.state : 'none') + ' ' + Object.keys(sounds).length; },
           startedSources: function () { return startedSources; } };
})();
