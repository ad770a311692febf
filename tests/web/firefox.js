// Drives the browser build's page in Debian's Firefox ESR, headless, through
// puppeteer-core over WebDriver BiDi, with the requests of bridge.js that a
// smoke test needs. It serves the site itself.
/* eslint-env browser */ // the functions given to page.evaluate run in the page
/* global Module */
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { answerRequests, canvasShot, keyName, pageFile, serve } = require('./driver');

async function main() {
  const site = { root: path.resolve(process.argv[2]) };
  const server = await serve(site, { bytes: 0, requests: [], failed: [] }, {});
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'numbrook-firefox-'));
  const browser = await puppeteer.launch({ browser: 'firefox', protocol: 'webDriverBiDi',
                                           executablePath: '/usr/bin/firefox-esr', headless: true,
                                           userDataDir: profile });
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 480 });

  async function settle() {
    await page.waitForFunction(() => window.Module && Module.nbHost && Module.nbHost.settled(),
                               { timeout: 60000, polling: 5 });
  }
  async function canvasAt(x, y) {
    const box = await (await page.$('#screen')).boundingBox();
    return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
  }
  const ops = {
    async open({ query }) {
      const started = Date.now();
      await page.goto(base + (query || ''));
      return { ms: Date.now() - started };
    },
    async reload() { await page.reload(); return true; },
    async waitFor({ expression, timeout }) {
      await page.waitForFunction(expression, { timeout: timeout || 60000, polling: 100 });
      return true;
    },
    async evaluate({ expression }) { return await page.evaluate(expression); },
    async clickElement({ selector }) { await page.click(selector); return true; },
    async move({ x, y }) {
      await page.mouse.move(...await canvasAt(x, y));
      await settle();
      return true;
    },
    async click({ x, y }) {
      await page.mouse.move(...await canvasAt(x, y));
      await page.mouse.down();
      await page.mouse.up();
      await settle();
      return true;
    },
    // "SHIFT+TAB": the modifiers held around the key.
    async key({ name }) {
      const keys = keyName(name).split('+');
      const last = keys.pop();
      for (const k of keys) await page.keyboard.down(k);
      await page.keyboard.press(last === 'Space' ? ' ' : last);
      for (const k of keys.reverse()) await page.keyboard.up(k);
      await settle();
      return true;
    },
    async type({ text }) { await page.keyboard.type(text); await settle(); return true; },
    async wait({ ms }) { await new Promise((r) => setTimeout(r, ms)); return true; },
    async shot({ file }) { await settle(); return await canvasShot(page, file); },
    async pageShot({ file }) { await page.screenshot({ path: file }); return file; },
    async readFile({ name }) { return await pageFile(page, name); },
  };
  await answerRequests(ops);
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

main().catch((e) => { console.error(e); process.exit(1); });
