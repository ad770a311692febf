// Drives the browser build's page in Debian's Chromium, headless, for the
// Python end-to-end tests: one JSON request a line on standard input, one
// JSON answer a line on standard output ({"ok": value} or {"error": text}).
// It serves the site itself and counts the bytes it sends.
/* eslint-env browser */ // the functions given to page.evaluate run in the page
/* global Module */
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { answerRequests, canvasShot, keyName, pageFile, serve } = require('./driver');

async function main() {
  const site = { root: path.resolve(process.argv[2]) };
  const device = process.argv[3] ? JSON.parse(process.argv[3]) : {}; // a tablet's viewport and touch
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
    deviceScaleFactor: Number(process.env.NUMBROOK_PAGE_RATIO || 1), // device pixels a CSS pixel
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

  // The middle of screen pixel x, y where the page shows the picture.
  async function canvasAt(x, y) {
    const box = await page.locator('#screen').boundingBox();
    const [left, top, right, bottom] = await page.evaluate(() => Module.nbView.pictureBox());
    return [box.x + left + (x + 0.5) * (right - left) / 640, box.y + top + (y + 0.5) * (bottom - top) / 480];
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
    async viewport({ width, height }) { await page.setViewportSize({ width, height }); return true; },
    async waitFor({ expression, timeout }) {
      await page.waitForFunction(expression, null, { timeout: timeout || 60000, polling: 100 });
      return true;
    },
    async evaluate({ expression }) { return await page.evaluate(expression); },
    // The page's clock (ms since its navigation) when expression first holds.
    async timeWhen({ expression, timeout }) {
      const at = await page.waitForFunction(`(${expression}) ? performance.now() : 0`, null,
                                            { timeout: timeout || 120000, polling: 50 });
      return await at.jsonValue();
    },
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
      return await canvasShot(page, file);
    },
    async pageShot({ file }) { await page.screenshot({ path: file }); return file; },
    // A file of the page's file system (the students' folder, the trace).
    async readFile({ name }) { return await pageFile(page, name); },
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
    async stats() { return { bytes: stats.bytes, requests: stats.requests.slice(), failed: stats.failed.slice() }; },
    // Requests of name fail count times (a negative count: 404 for ever; 0: no more).
    async fail({ name, count }) { if (count) faults[name] = count; else delete faults[name]; return true; },
    async serveSite({ folder }) { site.root = path.resolve(folder); return true; },
    async offline({ on }) { await context.setOffline(on); return true; },
    // Why Chromium would not offer to install the site (none: it would).
    async installability() {
      const session = await page.context().newCDPSession(page);
      const found = await session.send('Page.getInstallabilityErrors');
      await session.detach();
      return found.installabilityErrors.map((e) => e.errorId);
    },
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

  await answerRequests(ops);
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

main().catch((e) => { console.error(e); process.exit(1); });
