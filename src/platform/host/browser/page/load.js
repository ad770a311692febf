// The page's loader: it fetches the list of the site's files, then the
// program with the fonts of its first screens all at once behind a progress
// bar, and starts the program; the cover stays until its first frame. Every
// fetch is asked again with growing pauses while the connection fails: what
// the screen needs is waited for, saying so; a sound is given up after a few
// tries, with one note; a program that cannot be had is said so, with Retry.
// After the first frame the service worker keeps the site for the next start.
'use strict';
var Module = typeof Module !== 'undefined' ? Module : {};
Module.nbLoader = (function () {
  var PROGRAM_TRIES = 4, SOUND_TRIES = 3, FIRST_PAUSE = 500, LONGEST_PAUSE = 8000;
  // A sound not here by then is played the next time it is asked for.
  var SOUND_WAIT = 2000;
  var WAITING = 'Waiting for the connection…';
  var loader = { files: null, version: '', firstFrame: false };
  var ahead = {}, loaded = {}, total = 0, waitingFor = 0, soundNoted = false;
  var $ = function (id) { return document.getElementById(id); };

  function pause(ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); }

  function showProgress() {
    var done = 0;
    for (var url in loaded) done += loaded[url];
    var share = total ? Math.min(1, done / total) : 0;
    $('start-bar').firstElementChild.style.width = (100 * share).toFixed(1) + '%';
    if (!waitingFor) $('start-note').textContent = 'Loading… ' + Math.floor(100 * share) + '%';
  }

  // A note at the foot of the page, over nothing the program shows.
  function notice(text) {
    var n = $('notice');
    n.textContent = text;
    n.hidden = !text;
  }
  function waiting(more) {
    waitingFor += more;
    if (loader.firstFrame) notice(waitingFor ? WAITING : '');
    else if (waitingFor) $('start-note').textContent = WAITING;
    else showProgress();
  }

  // The body, its bytes counted as they arrive when the url is one the bar shows.
  async function body(url, response) {
    var reader = response.body.getReader(), parts = [], length = 0;
    for (;;) {
      var chunk = await reader.read();
      if (chunk.done) break;
      parts.push(chunk.value);
      length += chunk.value.length;
      if (url in loaded) { loaded[url] = length; showProgress(); }
    }
    var bytes = new Uint8Array(length), at = 0;
    parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
    return bytes;
  }

  // The first visit stores what it fetched in the version's cache, which the
  // service worker then fills.
  function keep(url, bytes) {
    if (!window.caches || !loader.version || (navigator.serviceWorker && navigator.serviceWorker.controller)) return;
    caches.open('numbrook-' + loader.version).then(function (cache) {
      return cache.put(url, new Response(bytes));
    }).catch(function (e) { console.warn('numbrook: not kept for offline use: ' + url + ': ' + e); });
  }

  // The file's bytes; null once tries have failed (tries 0: never). While a
  // wanted file fails, the page says it waits for the connection.
  async function fetchFile(url, tries, wanted) {
    var failures = 0;
    for (var wait = FIRST_PAUSE; ; wait = Math.min(2 * wait, LONGEST_PAUSE)) {
      var failure;
      try {
        var response = await fetch(url);
        if (response.ok) {
          var bytes = await body(url, response);
          if (failures && wanted) waiting(-1);
          keep(url, bytes);
          return bytes;
        }
        failure = 'HTTP ' + response.status;
      } catch (e) {
        failure = String(e);
      }
      if (url in loaded) { loaded[url] = 0; showProgress(); }
      console.warn('numbrook: ' + url + ': ' + failure);
      if (++failures === 1 && wanted) waiting(1);
      if (tries && failures >= tries) {
        if (wanted) waiting(-1);
        return null;
      }
      await pause(wait);
    }
  }

  // A file the program opens (files.json lists it): a font is waited for, a
  // sound for SOUND_WAIT at most. Resolves to its bytes, or null.
  loader.file = function (url, arrived) {
    var isSound = !/\.ttf$/i.test(url);
    var coming = ahead[url] || fetchFile(url, isSound ? SOUND_TRIES : 0, !isSound);
    delete ahead[url];
    coming = coming.then(function (bytes) {
      if (!bytes && !soundNoted) {
        soundNoted = true;
        notice('A sound could not be loaded. Quillo Numbrook goes on without it.');
        setTimeout(function () { notice(''); }, 15000);
      }
      arrived(bytes);
    });
    return isSound ? Promise.race([coming, pause(SOUND_WAIT)]) : coming;
  };

  function failed() {
    $('start-bar').hidden = true;
    $('start-note').textContent = 'Quillo Numbrook could not be loaded: the connection to its web site failed. ' +
      'Check that this computer is on line, then press Retry.';
    $('start-retry').hidden = false;
  }

  // The program's script, run once its code and data are here (by URL).
  function run(got) {
    var named = function (ending) { return got[Object.keys(got).find(function (u) { return u.endsWith(ending); })]; };
    var script = named('.js'), wasm = named('.wasm'), data = named('.data');
    Module.wasmBinary = wasm.buffer;
    Module.getPreloadedPackage = function () { return data.buffer; };
    var s = document.createElement('script');
    s.text = new TextDecoder().decode(script);
    document.body.appendChild(s);
    var present = Module.nbHost.present;
    Module.nbHost.present = function () {
      present.apply(this, arguments);
      if (!loader.firstFrame) firstFrame();
    };
  }

  function firstFrame() {
    loader.firstFrame = true;
    performance.mark('numbrook-first-frame');
    $('start-bar').hidden = true;
    $('start-note').textContent = 'Click to start';
    if (navigator.serviceWorker) {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('numbrook: no offline use: ' + e); });
    }
  }

  // A new version's worker waits: it takes over now, before anything runs,
  // and the page starts again under it.
  async function updated() {
    var sw = navigator.serviceWorker;
    if (sessionStorage.getItem('numbrook-updated')) {
      sessionStorage.removeItem('numbrook-updated');
      $('start-news').hidden = false;
    }
    var registration = sw && sw.controller && await sw.getRegistration();
    if (!registration || !registration.waiting) return false;
    $('start-news').hidden = false;
    var changed = new Promise(function (resolve) { sw.addEventListener('controllerchange', resolve); });
    registration.waiting.postMessage('take-over');
    if (!await Promise.race([changed.then(function () { return true; }), pause(3000)])) return false;
    sessionStorage.setItem('numbrook-updated', '1');
    location.reload();
    return true;
  }

  async function start() {
    $('start-retry').addEventListener('click', function (ev) {
      ev.stopPropagation();
      location.reload();
    });
    if (await updated()) return;
    var list = await fetchFile('files.json', 0, true);
    loader.files = JSON.parse(new TextDecoder().decode(list));
    loader.version = loader.files.version;
    keep('files.json', list);
    var program = Object.keys(loader.files.program);
    program.forEach(function (url) { loaded[url] = 0; total += loader.files.program[url]; });
    loader.files.files.forEach(function (f) {
      if (loader.files.first.indexOf(f[1]) >= 0) { loaded[f[1]] = 0; total += f[2]; }
    });
    showProgress();
    var parts = program.map(function (url) { return fetchFile(url, PROGRAM_TRIES, false); });
    loader.files.first.forEach(function (url) { ahead[url] = fetchFile(url, 0, true); });
    var got = await Promise.all(parts), byUrl = {};
    program.forEach(function (url, i) { byUrl[url] = got[i]; });
    if (got.indexOf(null) >= 0) failed();
    else run(byUrl);
  }
  start();
  return loader;
})();
