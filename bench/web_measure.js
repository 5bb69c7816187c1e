#!/usr/bin/env node
// Measures the web game: download size (raw and gzip-compressed), page load to the home
// panel in headless Chromium, game-side frame times on a layout in the browser, and the
// Node build's speed against the native build on the same races.
//   scripts/web --build && (cd tests/web && npm ci) && node bench/web_measure.js [--layout 60] [--native PATH]
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const support = require('../tests/web/support.js');
const puppeteer = require('../tests/web/node_modules/puppeteer-core');

const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const layout = Number(option('--layout', '60'));
const { web, nodeBuild } = support.paths();
const native = option('--native', path.join(support.root, 'build', 'release', 'app', 'brickrise'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function sizes() {
  let raw = 0, packed = 0;
  for (const f of ['game.wasm', 'game.js', 'game.data']) {
    const bytes = fs.readFileSync(path.join(web, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`${f.padEnd(10)} ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(gz / 1e6).toFixed(2)} MB`);
    raw += bytes.length; packed += gz;
  }
  console.log(`download   ${(raw / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(2)} MB`);
}

async function browser() {
  const { server, url } = await support.serve(web);
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const b = await puppeteer.launch({ executablePath: support.chromium(), headless: true, args: flags });
  try {
    for (const [dpr, w, h] of [[3, 390, 844], [1, 390, 844]]) {
      const context = await b.createBrowserContext();
      const page = await context.newPage();
      await page.emulate({ viewport: { width: w, height: h, deviceScaleFactor: dpr, isMobile: true, hasTouch: true },
                           userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
      const started = Date.now();
      // One fixed 1/60 s game frame per drawn frame: the times are a 60 Hz frame's.
      await page.goto(`${url}?seed=1&level=${layout}&autoplay&steps-per-frame=1`);
      const state = () => page.evaluate(() => window.brickrise.state());
      while ((await state()).panel !== 'home') await sleep(20);
      const load = Date.now() - started;
      while ((await state()).race !== 'running') await sleep(50);
      const samples = [];
      for (let i = 0; i < 8; ++i) { await sleep(1000); samples.push(await state()); }
      const mean = (k) => (samples.reduce((a, s) => a + s[k], 0) / samples.length).toFixed(2);
      console.log(`${w}x${h} at ${dpr}x: home after ${load} ms; layout ${layout}: update ${mean('updateMs')} ms, ` +
                  `draw submission ${mean('renderMs')} ms, frame ${mean('frameMs')} ms`);
      await context.close();
    }
  } finally {
    await b.close();
    server.close();
  }
}

function timed(command, argv) {
  let best = Infinity;
  for (let i = 0; i < 3; ++i) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'br-web-bench-'));
    const start = process.hrtime.bigint();
    execFileSync(command, [...argv, '--data-dir', dir], { stdio: 'ignore' });
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
    fs.rmSync(dir, { recursive: true, force: true });
  }
  return best;
}

function speed() {
  if (!fs.existsSync(native)) { console.log(`no native build at ${native}: speed not measured`); return; }
  for (const l of [30, layout]) {
    const race = ['--headless', '--autoplay', '--level', String(l), '--seed', '1', '--races', '3'];
    const n = timed(native, race);
    const w = timed(process.execPath, ['--no-experimental-fetch', nodeBuild, ...race]);
    console.log(`layout ${l}, 3 races: native ${n.toFixed(2)} s, Node ${w.toFixed(2)} s (best of 3): ` +
                `the web build at ${(n / w).toFixed(2)}x native speed`);
  }
}

(async () => {
  sizes();
  speed();
  await browser();
})().catch((e) => { console.error(e); process.exit(1); });
