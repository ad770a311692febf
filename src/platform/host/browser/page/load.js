// The page's loader: it fetches the list of the site's files, then the
// program with what its first frame needs all at once behind a progress bar,
// and starts the program (fetching what the next screens need); the cover
// stays until its first frame. Every fetch is asked again with growing pauses
// while the connection fails: what the screen needs is waited for, saying
// so; a sound is given up after a few tries, with one note; a program that
// cannot be had is said so, with Retry. Once the first screen is up, the
// service worker keeps the site for the next start.
'use strict';
var Module = typeof Module !== 'undefined' ? Module : {};
Module.nbLoader = (function () {
  var PROGRAM_TRIES = 4, SOUND_TRIES = 3, FIRST_PAUSE = 500, LONGEST_PAUSE = 8000;
  // A sound not here by then is played the next time it is asked for.
  var SOUND_WAIT = 1000, KEEP_AFTER = 15000, TAKE_OVER_ASKS = 10;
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

  // The body, its bytes counted as they arrive when the url is one the bar
  // shows. The program's code is compiled as it arrives.
  var compiling = null;
  async function body(url, response) {
    var stream = response.body;
    if (/\.wasm$/.test(url) && WebAssembly.compileStreaming) {
      var two = stream.tee();
      stream = two[0];
      compiling = WebAssembly.compileStreaming(new Response(two[1], { headers: { 'Content-Type': 'application/wasm' } }));
      compiling.catch(function () { return null; }); // a failed fetch is tried again
    }
    var reader = stream.getReader(), parts = [], length = 0;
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

  // A file the program opens (files.json lists it): a font or a picture is
  // waited for, a sound for SOUND_WAIT at most. Resolves once arrived(bytes
  // or null) was called, or the wait is over.
  loader.file = function (url, arrived) {
    var isSound = /\.wav$/i.test(url);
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
    $('start-note').textContent = 'Quillo Numbrook could not be loaded from its web site. ' +
      'Check that this computer is connected to the internet, then press Retry.';
    $('start-retry').hidden = false;
  }

  // The program's script, run once it and its code are here (by URL).
  function run(got) {
    var named = function (ending) { return got[Object.keys(got).find(function (u) { return u.endsWith(ending); })]; };
    var script = named('.js'), code = named('.wasm');
    var compiled = (compiling || Promise.reject(new Error('not compiled yet'))).catch(function () {
      return WebAssembly.compile(code);
    });
    Module.instantiateWasm = function (imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function (e) {
        console.error('numbrook: ' + e);
        failed();
      });
      return {};
    };
    var s = document.createElement('script');
    s.text = new TextDecoder().decode(script);
    document.body.appendChild(s);
    var host = Module.nbHost, view = Module.nbView, present = view.present, sleep = host.sleep;
    view.present = function () {
      present.apply(this, arguments);
      if (!loader.firstFrame) firstFrame();
    };
    // The first wait with no deadline is the first screen waiting for the child.
    host.sleep = function (ms) {
      if (ms < 0) keepSite();
      return sleep.apply(this, arguments);
    };
  }

  // The service worker keeps the site, in the background once the first
  // screen is up (at the latest KEEP_AFTER after the first frame).
  var kept = false;
  function keepSite() {
    if (kept || !navigator.serviceWorker) return;
    kept = true;
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('numbrook: no offline use: ' + e); });
  }

  function firstFrame() {
    loader.firstFrame = true;
    performance.mark('numbrook-first-frame');
    $('start-bar').hidden = true;
    $('start-note').textContent = 'Click to start';
    // named now: their icons are not fetched before the program
    [['manifest', 'manifest.webmanifest'], ['icon', 'icon.png']].forEach(function (named) {
      var link = document.createElement('link');
      link.rel = named[0];
      link.href = named[1];
      document.head.appendChild(link);
    });
    setTimeout(keepSite, KEEP_AFTER);
  }

  // A new version's worker waits: it takes over now, before anything runs
  // (once the page that started this one is gone), and the page starts
  // again under it.
  async function updated() {
    var sw = navigator.serviceWorker;
    if (sessionStorage.getItem('numbrook-updated')) {
      sessionStorage.removeItem('numbrook-updated');
      $('start-news').hidden = false;
    }
    var registration = sw && sw.controller && await sw.getRegistration();
    if (!registration || !registration.waiting) return false;
    var changed = new Promise(function (resolve) { sw.addEventListener('controllerchange', resolve); });
    for (var asked = 0; asked < TAKE_OVER_ASKS; ++asked) {
      if (registration.waiting) registration.waiting.postMessage('take-over');
      if (await Promise.race([changed.then(function () { return true; }), pause(500)])) {
        sessionStorage.setItem('numbrook-updated', '1');
        location.reload();
        return true;
      }
    }
    return false;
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
    if (got.indexOf(null) >= 0) return failed();
    loader.files.next.forEach(function (url) { ahead[url] = fetchFile(url, 0, true); });
    run(byUrl);
  }
  start();
  return loader;
})();
