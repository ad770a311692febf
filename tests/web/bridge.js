// Drives the browser build's page in Debian's Chromium, headless, for the
// Python end-to-end tests: one JSON request a line on standard input, one
// JSON answer a line on standard output ({"ok": value} or {"error": text}).
// It serves the site itself and counts the bytes it sends.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { chromium } = require('playwright-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ttf': 'font/ttf',
                '.wav': 'audio/wav', '.data': 'application/octet-stream' };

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

async function main() {
  const site = { root: path.resolve(process.argv[2]) };
  const stats = { bytes: 0, requests: [], failed: [] };
  const faults = {};
  const server = await serve(site, stats, faults);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numbrook-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0, // as root Chromium runs without its sandbox
    viewport: { width: 640, height: 480 },
    acceptDownloads: true,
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
    await page.waitForFunction(() => window.Module && Module.nbHost && Module.nbHost.settled(), null,
                               { timeout: 60000, polling: 5 });
  }
  const cdp = new Map();
  let awaited = null;
  const ops = {
    async open({ query }) {
      stats.bytes = 0; stats.requests = []; stats.failed = [];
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
    async key({ name }) { await page.keyboard.press(keyName(name)); await settle(); return true; },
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
    async stats() { return { bytes: stats.bytes, requests: stats.requests.slice(), failed: stats.failed.slice() }; },
    // Requests of name fail count times (a negative count: 404 for ever; 0: no more).
    async fail({ name, count }) { if (count) faults[name] = count; else delete faults[name]; return true; },
    async serveSite({ folder }) { site.root = path.resolve(folder); return true; },
    async offline({ on }) { await context.setOffline(on); return true; },
    // A slow line (Chromium's network emulation, for this page), and no cache.
    async emulate({ latency, kbps }) {
      const session = await page.context().newCDPSession(page);
      await session.send('Network.enable');
      await session.send('Network.setCacheDisabled', { cacheDisabled: true });
      await session.send('Network.emulateNetworkConditions', { offline: false, latency,
        downloadThroughput: kbps * 1000 / 8, uploadThroughput: kbps * 1000 / 8 });
      return true;
    },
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
