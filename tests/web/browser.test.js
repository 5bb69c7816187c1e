// The web game in headless Chromium emulating a phone (portrait, touch, 3 device pixels per
// CSS pixel): it loads without a console error, the home panel shows, a tap on Play starts
// the race, a finger's drag steers the player's racer (a second finger does not take the
// stick), a won level is saved in IndexedDB and is there after a reload, a second tab is
// told the game is open elsewhere, and the page plays offline once visited. On a wide
// desktop window the mouse and keys play, the game portrait between bars.
// BR_WEB_SHOTS=DIR keeps the screenshots.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { paths, chromium, serve } = require('./support');

const browserPath = chromium();
const { web } = paths();
const skip = (!browserPath && 'no chromium on PATH (or CHROMIUM)') ||
             (!fs.existsSync(path.join(web, 'game.wasm')) && `no web build in ${web} (scripts/web --build)`);
let puppeteer = null;
try {
  puppeteer = require('puppeteer-core');
} catch {
  // reported as the skip below
}
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
];
  // Chromium's sandbox refuses root; the game's players are not root, so only then.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: browserPath, headless: true, args });
}

// Every page opened is closed after its subtest, failed or not: an open game holds the
// one-tab lock and would turn the next subtest's page away.
let openPages = [];
async function newPage(browser) {
  const page = await browser.newPage();
  openPages.push(page);
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e && e.message)));
  return page;
}
async function closePages() {
  for (const p of openPages) if (!p.isClosed()) await p.close().catch(() => {});
  openPages = [];
}

// A page emulating the phone, recording what the console says in error.
async function phonePage(browser) {
  const page = await newPage(browser);
  await page.emulate({ viewport: phone, userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36' });
  page.touch = await page.createCDPSession();
  // The Vibration API's calls are recorded (and still made).
  await page.evaluateOnNewDocument(() => {
    const vibrate = typeof navigator.vibrate === 'function' ? navigator.vibrate.bind(navigator) : () => false;
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return vibrate(pattern); };
  });
  return page;
}

const state = (page) => page.evaluate(() => window.brickrise ? window.brickrise.state() : { panel: 'none' });

async function waitFor(page, what, predicate, seconds) {
  const until = Date.now() + seconds * 1000;
  let s = null;
  while (Date.now() < until) {
    s = await state(page);
    if (predicate(s)) return s;
    if (s.panel === 'failed') break;
    await sleep(100);
  }
  assert.fail(`waited ${seconds} s for ${what}; the page says ${JSON.stringify(s)}; errors: ${page.errors.join(' | ')}`);
}

// Touch points in CSS pixels; the state gives the play button in drawable pixels.
const touches = (page, type, points) =>
  page.touch.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, i) => ({ x: p[0], y: p[1], id: p[2] ?? i })) });

async function tap(page, x, y) {
  await touches(page, 'touchStart', [[x, y]]);
  await sleep(80);
  await touches(page, 'touchEnd', []);
}

// A screenshot that is a picture: not one colour, several distinct colours (decoded by the
// page itself, so the test needs no image library).
async function shoot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (process.env.BR_WEB_SHOTS) {
    fs.mkdirSync(process.env.BR_WEB_SHOTS, { recursive: true });
    fs.writeFileSync(path.join(process.env.BR_WEB_SHOTS, `${name}.png`), png);
  }
  const colours = await page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height).getContext('2d');
    c.drawImage(img, 0, 0);
    const d = c.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    return seen.size;
  }, png.toString('base64'));
  assert.ok(colours >= 12, `the ${name} screenshot has only ${colours} colours: blank?`);
  return png;
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);

test('the web game on a phone', { skip: skip || (!puppeteer && 'npm install in tests/web first'), timeout: 600000 },
     async (t) => {
  const { server, url } = await serve(web);
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  t.afterEach(closePages);

  await t.test('loads to the home panel; a tap on Play starts the race; a drag steers', async () => {
    const page = await phonePage(browser);
    const started = Date.now();
    await page.goto(`${url}?seed=1`);
    const home = await waitFor(page, 'the home panel', (s) => s.panel === 'home', 60);
    t.diagnostic(`page load to the home panel: ${Date.now() - started} ms`);
    assert.deepStrictEqual(home.drawable, [phone.width * 3, phone.height * 3], 'the canvas fills the screen at 3x');
    assert.ok(home.viewport[2] === home.drawable[0] && home.viewport[3] < home.drawable[1], 'portrait, bars above and below');
    await sleep(500);
    await shoot(page, 'home');

    assert.ok(home.playButton, 'the play button is on screen');
    await tap(page, home.playButton[0] / 3, home.playButton[1] / 3);
    const racing = await waitFor(page, 'the race', (s) => s.panel === 'game' && s.race === 'running', 20);
    // (Headless Chromium lets sound start before a tap, so only its running is checked.)
    await waitFor(page, 'the sound running', (s) => s.audio === 'running', 5);

    // One finger drags up from the lower middle and holds: the stick points up, the racer runs.
    const from = racing.player;
    await touches(page, 'touchStart', [[195, 650, 1]]);
    for (let y = 650; y >= 560; y -= 15) {
      await touches(page, 'touchMove', [[195, y, 1]]);
      await sleep(30);
    }
    await sleep(700);
    const held = await state(page);
    assert.ok(held.stick.held && held.stick.y > 0.5 && Math.abs(held.stick.x) < 0.3, `the stick points up: ${JSON.stringify(held.stick)}`);
    assert.ok(distance(from, held.player) > 1.0, `the racer moved under one finger: ${from} -> ${held.player}`);

    // A second finger goes down and drags the other way: the first keeps the stick.
    await touches(page, 'touchStart', [[195, 560, 1], [300, 300, 2]]);
    for (let y = 300; y <= 500; y += 25) {
      await touches(page, 'touchMove', [[195, 560, 1], [300, y, 2]]);
      await sleep(30);
    }
    const two = (await state(page)).stick;
    assert.ok(two.held && two.y > 0.5 && Math.abs(two.x) < 0.3, `the second finger took nothing: ${JSON.stringify(two)}`);
    await touches(page, 'touchEnd', []);
    await waitFor(page, 'the stick let go', (s) => !s.stick.held, 5);
    await shoot(page, 'race');

    const s = await state(page);
    t.diagnostic(`frame CPU during the race (mean of the last 120 frames): update ${s.updateMs.toFixed(2)} ms, ` +
                 `draw submission ${s.renderMs.toFixed(2)} ms, whole frame ${s.frameMs.toFixed(2)} ms`);
    assert.deepStrictEqual(page.errors, [], 'no console errors');
    await page.close();
  });

  await t.test('on a wide desktop window: bars beside the game, a click on Play, the keys steer', async () => {
    const page = await newPage(browser);
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    await page.goto(`${url}?seed=4`);
    const home = await waitFor(page, 'the home panel', (s) => s.panel === 'home', 60);
    const [x, , width, height] = home.viewport;
    assert.strictEqual(height, 720);
    assert.ok(x > 0 && Math.abs(x * 2 + width - 1280) <= 1, `the game is centred with bars beside it: ${home.viewport}`);
    await page.mouse.click(home.playButton[0], home.playButton[1]);
    const racing = await waitFor(page, 'the race', (s) => s.panel === 'game' && s.race === 'running', 20);
    await page.keyboard.down('w');
    await sleep(1500);
    await page.keyboard.up('w');
    const moved = (await state(page)).player;
    assert.ok(distance(racing.player, moved) > 1.0, `W moved the racer: ${racing.player} -> ${moved}`);
    await shoot(page, 'desktop');
    assert.deepStrictEqual(page.errors, [], 'no console errors');
    await page.close();
  });

  await t.test('an address asking for a layout that does not exist says so on the page', async () => {
    const page = await phonePage(browser);
    await page.goto(`${url}?level=61`);
    await page.waitForFunction(() => /level layout 61 does not exist/.test(document.body.innerText), { timeout: 30000 });
    assert.strictEqual((await state(page)).panel, 'starting', 'no game started');
  });

  await t.test('a won level is saved and is there after a reload; a second tab is turned away', async () => {
    const page = await phonePage(browser);
    // The bot plays, 8 game frames to an animation frame so that the race takes seconds.
    await page.goto(`${url}?seed=2&level=1&autoplay&steps-per-frame=8`);
    await waitFor(page, 'the level won panel', (s) => s.panel === 'levelWon', 240);
    await shoot(page, 'level-won');
    const vibrations = await page.evaluate(() => window.vibrations);
    assert.ok(vibrations.length > 0 && vibrations.every((ms) => ms > 0), `the race vibrated: ${vibrations}`);
    // The bot takes the reward and the next level comes; its save reaches IndexedDB.
    const saved = await waitFor(page, 'the next level, saved', (s) => s.level === 2 && s.panel === 'home' && s.flushes > 0, 120);
    await page.waitForFunction((n) => (window.Module.brickriseFlushed || 0) >= n, { timeout: 20000 }, saved.flushes);
    const coins = (await state(page)).coins;
    assert.ok(coins > 100, `the won race paid coins: ${coins}`);

    const second = await phonePage(browser);
    await second.goto(`${url}?seed=3`);
    await second.waitForFunction(() => /open in another tab/.test(document.body.innerText), { timeout: 10000 });
    assert.strictEqual((await state(second)).panel, 'starting', 'the second tab does not start the game');
    await second.close();

    await page.goto(`${url}?seed=3`);   // a reload, without the bot or the test layout
    const back = await waitFor(page, 'the home panel after the reload', (s) => s.panel === 'home', 60);
    assert.strictEqual(back.level, 2);
    assert.strictEqual(back.coins, coins);
    assert.deepStrictEqual(page.errors, [], 'no console errors');

    // Offline after the first visit: the server goes, the page still comes from the cache.
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready), { timeout: 20000 });
    server.close();
    server.closeAllConnections();
    await page.reload();
    const offline = await waitFor(page, 'the home panel offline', (s) => s.panel === 'home', 60);
    assert.strictEqual(offline.level, 2);
    await page.close();
  });
});
