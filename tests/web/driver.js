// What the browsers' drivers (bridge.js, firefox.js) share: the site's
// server, the script's key names, and the loop of requests and answers.
/* eslint-env browser */ // the functions given to page.evaluate run in the page
/* global Module */
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const readline = require('readline');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ttf': 'font/ttf',
                '.wav': 'audio/wav' };

// The site as a static host serves it: a file's compressed copy beside it
// (FILE.gz) to a browser that takes gzip. A request for a name in faults
// fails while its count lasts (a dropped connection; a negative count: 404
// for ever); the site's folder may change (a new build).
function serve(site, stats, faults) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const root = site.root;
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
    if (faults[name]) {
      stats.failed.push(name);
      if (faults[name] > 0) { faults[name] -= 1; req.socket.destroy(); return; }
      res.writeHead(404); res.end(); return;
    }
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz');
    fs.readFile(gzip ? file + '.gz' : file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' };
      if (gzip) headers['Content-Encoding'] = 'gzip';
      stats.requests.push(name);
      stats.bytes += body.length;
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Script key names ("SHIFT+TAB", "ALT+F", "RETURN") as the browser names them.
function keyName(name) {
  const named = { RETURN: 'Enter', ESCAPE: 'Escape', TAB: 'Tab', SPACE: 'Space', BACK: 'Backspace', DELETE: 'Delete',
                  UP: 'ArrowUp', DOWN: 'ArrowDown', LEFT: 'ArrowLeft', RIGHT: 'ArrowRight', HOME: 'Home', END: 'End',
                  SHIFT: 'Shift', CTRL: 'Control', ALT: 'Alt' };
  return name.split('+').map((k) => named[k] || (/^F\d+$/.test(k) ? k : k.length === 1 ? k.toLowerCase() : k))
    .join('+');
}

// The canvas as it is now: binary PPM of the 640 by 480 screen, or PNG.
async function canvasShot(page, file) {
  if (file.endsWith('.png')) {
    const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
    fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
    return file;
  }
  const rgb = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return btoa(s);
  });
  fs.writeFileSync(file, Buffer.concat([Buffer.from('P6\n640 480\n255\n'), Buffer.from(rgb, 'base64')]));
  return file;
}

// A file of the page's file system (the students' folder, the trace), in base64; null if none.
async function pageFile(page, name) {
  return await page.evaluate((n) => {
    let bytes;
    try { bytes = Module.FS.readFile(n); } catch (e) { return null; }
    let s = '';
    for (let i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
    return btoa(s);
  }, name);
}

// One JSON request a line on standard input, one JSON answer a line on
// standard output ({"ok": value} or {"error": text}), until the input ends.
async function answerRequests(ops) {
  const rl = readline.createInterface({ input: process.stdin });
  for await (const line of rl) {
    if (!line.trim()) continue;
    const req = JSON.parse(line);
    let answer;
    try {
      answer = { ok: await ops[req.op](req) };
    } catch (e) {
      answer = { error: String(e && e.message || e) };
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
  }
}

module.exports = { answerRequests, canvasShot, keyName, pageFile, serve };
