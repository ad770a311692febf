// Drives the browser build's page in Debian's Chromium, headless, for the
// Python end-to-end tests: one JSON request a line on standard input, one
// JSON answer a line on standard output ({"ok": value} or {"error": text}).
// It serves the site itself and counts the bytes it sends.
/* eslint-env browser */ // the functions given to page.evaluate run in the page
/* global Module */
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const readline = require('readline');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.png': 'image/png', '.data': 'application/octet-stream' };

function serve(root, stats) {
  const packed = new Map();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'max-age=3600' };
      // compressed as a web server would send it
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        if (!packed.has(file)) packed.set(file, zlib.gzipSync(body, { level: 6 }));
        body = packed.get(file);
        headers['Content-Encoding'] = 'gzip';
      }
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

async function main() {
  const site = path.resolve(process.argv[2]);
  const device = process.argv[3] ? JSON.parse(process.argv[3]) : {}; // a tablet's viewport and touch
  const stats = { bytes: 0, requests: [] };
  const server = await serve(site, stats);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numbrook-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0, // as root Chromium runs without its sandbox
    viewport: { width: 640, height: 480 },
    acceptDownloads: true,
    ...device,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
  const pages = [context.pages()[0] || await context.newPage()];
  let page = pages[0];
  const logs = [];
  const watch = (p) => p.on('console', (m) => logs.push(m.text())).on('pageerror', (e) => logs.push(String(e)));
  watch(page);

  async function canvasAt(x, y) {
    const box = await page.locator('#screen').boundingBox();
    return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
  }
  // As the headless program takes a script's line: once it has taken all
  // input and waits again.
  async function settle() {
    // (or asks for a file, in the page's own picker)
    await page.waitForFunction(() => window.Module && Module.nbHost &&
                               (Module.nbHost.settled() || document.querySelector('input[type=file]')), null,
                               { timeout: 60000, polling: 5 });
  }
  const cdp = new Map();
  let awaited = null, chooser = null;
  const ops = {
    async open({ query }) {
      stats.bytes = 0; stats.requests = [];
      const started = Date.now();
      await page.goto(base + (query || ''));
      return { ms: Date.now() - started };
    },
    async newTab({ query }) {
      page = await context.newPage();
      watch(page);
      pages.push(page);
      await page.goto(base + (query || ''));
      return pages.length - 1;
    },
    async useTab({ index }) { page = pages[index]; return index; },
    async reload() { await page.reload(); return true; },
    async waitFor({ expression, timeout }) {
      await page.waitForFunction(expression, null, { timeout: timeout || 60000, polling: 100 });
      return true;
    },
    async evaluate({ expression }) { return await page.evaluate(expression); },
    async clickElement({ selector }) { await page.click(selector); return true; },
    async move({ x, y }) {
      const [px, py] = await canvasAt(x, y);
      await page.mouse.move(px, py);
      await settle();
      return true;
    },
    async click({ x, y }) {
      const [px, py] = await canvasAt(x, y);
      await page.mouse.move(px, py);
      await page.mouse.down();
      await page.mouse.up();
      await settle();
      return true;
    },
    // A tap on the screen at (x, y), as a finger makes it.
    async tap({ x, y }) {
      const [px, py] = await canvasAt(x, y);
      await page.touchscreen.tap(px, py);
      await settle();
      return true;
    },
    // Text as an on-screen keyboard gives it to the focused element (no key events).
    async insertText({ text }) { await page.keyboard.insertText(text); await settle(); return true; },
    // A letter composed as an input method makes it: the accent first, then the letter it gives.
    async compose({ accent, text }) {
      const session = await page.context().newCDPSession(page);
      await session.send('Input.imeSetComposition', { text: accent, selectionStart: 1, selectionEnd: 1 });
      await session.send('Input.insertText', { text });
      await session.detach();
      await settle();
      return true;
    },
    // A file chooser awaited from now on; chooseFile then gives it the file.
    // Where the page asks for a click first (its own button), that is clicked.
    async expectFileChooser() {
      chooser = page.waitForEvent('filechooser', { timeout: 60000 });
      chooser.catch(() => {});
      return true;
    },
    async chooseFile({ file }) {
      let chosen = null;
      chooser.then((c) => { chosen = c; }, () => {});
      for (let waited = 0; !chosen; waited += 100) {
        if (waited > 60000) throw new Error('no file chooser');
        if (await page.$('#pick-file')) await page.click('#pick-file');
        await new Promise((r) => setTimeout(r, 100));
      }
      await chosen.setFiles(file);
      await settle();
      return true;
    },
    // Whether leaving the page (the Back button) asks first: the question's
    // type, answered Stay; null when the page was left without one.
    async leaveAsks() {
      let asked = null;
      const answer = (d) => { asked = d.type(); d.dismiss().catch(() => {}); };
      page.on('dialog', answer);
      await page.goBack({ timeout: 3000 }).catch(() => {});
      await new Promise((r) => setTimeout(r, 500));
      page.off('dialog', answer);
      return asked;
    },
    async key({ name }) { await page.keyboard.press(keyName(name)); await settle(); return true; },
    // A key pressed on the page, whatever shows (the program need not take it).
    async pressOnPage({ name }) { await page.keyboard.press(name); return true; },
    async type({ text }) { await page.keyboard.type(text); await settle(); return true; },
    async wait({ ms }) { await new Promise((r) => setTimeout(r, ms)); return true; },
    // The canvas as it is now: binary PPM of the 640 by 480 screen, or PNG.
    async shot({ file }) {
      await settle();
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
    },
    async pageShot({ file }) { await page.screenshot({ path: file }); return file; },
    // A file of the page's file system (the students' folder, the trace).
    async readFile({ name }) {
      return await page.evaluate((n) => {
        let bytes;
        try { bytes = Module.FS.readFile(n); } catch (e) { return null; }
        let s = '';
        for (let i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
        return btoa(s);
      }, name);
    },
    // A download awaited from now on, so that the input causing it comes
    // after; download then saves it (the next one, if none was awaited).
    async expectDownload({ timeout }) {
      awaited = page.waitForEvent('download', { timeout: timeout || 60000 });
      awaited.catch(() => {});
      return true;
    },
    async download({ file, timeout }) {
      const d = await (awaited || page.waitForEvent('download', { timeout: timeout || 60000 }));
      awaited = null;
      await d.saveAs(file);
      return d.suggestedFilename();
    },
    // The next file picker the page opens chooses this file (none: cancelled).
    async answerNextFileChooser({ file }) {
      page.once('filechooser', (chooser) => chooser.setFiles(file ? [file] : []).catch(() => {}));
      return true;
    },
    async stats() { return { bytes: stats.bytes, requests: stats.requests.slice() }; },
    async logs() { return logs.slice(); },
    // The page's main thread time so far (Chromium's TaskDuration), in seconds.
    async cpu() {
      if (!cdp.has(page)) {
        const session = await page.context().newCDPSession(page);
        await session.send('Performance.enable');
        cdp.set(page, session);
      }
      const m = (await cdp.get(page).send('Performance.getMetrics')).metrics;
      const get = (n) => (m.find((x) => x.name === n) || {}).value;
      return { taskDuration: get('TaskDuration'), scriptDuration: get('ScriptDuration') };
    },
  };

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
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

main().catch((e) => { console.error(e); process.exit(1); });
