// The browser build in headless Chromium, driven by Playwright (scripts/test-web.sh runs it).
//   node web-test.js BUILD_DIR SHOTS_DIR [DESKTOP_SHOTS_DIR]
// Serves BUILD_DIR on a loopback port, plays the game by taps and checks what the page shows
// and keeps. Exits 0 when every check passed, 1 otherwise.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const [buildDir, shotsDir] = process.argv.slice(2);
const kReference = { w: 720, h: 1280 };
const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };

function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.CC_CHROMIUM) return process.env.CC_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CC_CHROMIUM)');
}

const results = [];
function check(name, ok, detail) {
  results.push({ name, ok, detail });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' (' + detail + ')' : ''}`);
}

async function waitFor(page, fn, arg, timeout) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 50 });
    return true;
  } catch (e) {
    return false;
  }
}

const scene = (page) => page.evaluate(() => Module.ccall('cc_active_scene', 'string', [], []));

// Where a named UI object is, in page pixels (the reference screen letterboxed into the canvas).
async function pointOf(page, name) {
  return page.evaluate(([name, ref]) => {
    const text = Module.ccall('cc_screen_center_of', 'string', ['string'], [name]);
    if (!text) return null;
    const [x, y] = text.split(',').map(Number);
    const c = document.getElementById('canvas').getBoundingClientRect();
    const scale = Math.min(c.width / ref.w, c.height / ref.h);
    const ox = c.left + (c.width - ref.w * scale) / 2, oy = c.top + (c.height - ref.h * scale) / 2;
    return { x: ox + x * scale, y: oy + y * scale };
  }, [name, kReference]);
}

const pref = (page, kind, key) =>
  page.evaluate(([kind, key]) => Module.ccall(`cc_pref_${kind}`, 'number', ['string'], [key]), [kind, key]);

async function tap(page, name, timeout = 5000) {
  const until = Date.now() + timeout;
  let p = null;
  while (!(p = await pointOf(page, name)) && Date.now() < until) await page.waitForTimeout(50);
  if (!p) return false;
  await page.touchscreen.tap(p.x, p.y);
  return true;
}

async function waitScene(page, name, timeout) {
  return waitFor(page, (n) => Module.ccall('cc_active_scene', 'string', [], []) === n, name, timeout);
}

async function main() {
  fs.mkdirSync(shotsDir, { recursive: true });
  const server = await serve(path.resolve(buildDir));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run', '--autoplay-policy=user-gesture-required'];
  const userDataDir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'cc-web-profile-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true, isMobile: false,
  });
  const errors = [];
  const page = context.pages()[0] || await context.newPage();
  const watch = (p) => {
    p.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    p.on('pageerror', (e) => errors.push(String(e)));
  };
  watch(page);
  try {
    // Loading and the first frame.
    const started = Date.now();
    await page.goto(url);
    const drawn = await waitFor(page, () => window.ccFirstFrameAt !== undefined, null, 20000);
    const firstFrameMs = Date.now() - started;
    check('the first frame is drawn within 5 s', drawn && firstFrameMs < 5000, `${firstFrameMs} ms`);
    if (!drawn) throw new Error('no first frame');
    await page.screenshot({ path: path.join(shotsDir, 'logo.png') });

    // Logo, then login, then the lobby by a tap on Start.
    check('the logo moves on to the login', await waitScene(page, 'Login', 10000), await scene(page));
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(shotsDir, 'login.png') });
    check('a tap on Start enters the lobby', (await tap(page, 'Btn_Start')) && await waitScene(page, 'Loby', 10000),
      await scene(page));
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shotsDir, 'lobby.png') });

    // The daily gift, then a run played by taps until it ends.
    if (await tap(page, 'Btn_Attendance_Get', 2000)) {
      await page.waitForTimeout(800);
      await tap(page, 'Btn_Reward_OK', 2000);
      await page.waitForTimeout(500);
    }
    check('the daily gift is kept', (await pref(page, 'int', 'Coin')) > 0, `${await pref(page, 'int', 'Coin')} coins`);
    check('a tap on Play starts a run', (await tap(page, 'Btn_Start')) && await waitScene(page, 'SampleScene', 10000),
      await scene(page));
    const box = await page.locator('#canvas').boundingBox();
    const ended = async () => (await pointOf(page, 'Btn_Retry')) !== null;
    const coinsAtStart = await pref(page, 'int', 'Coin');
    // Taps for a while (the player climbs and picks up coins), then none: the run ends.
    const runStarted = Date.now();
    let shot = false;
    while (!(await ended()) && Date.now() - runStarted < 75000) {
      for (const name of ['StartButton', 'Btn_TutorialOK', 'Btn_ContinueClose']) {
        if (await pointOf(page, name)) await tap(page, name, 100);
      }
      if (Date.now() - runStarted < 12000) {
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.7);
      }
      await page.waitForTimeout(350);
      if (!shot && Date.now() - runStarted > 6000) {
        await page.screenshot({ path: path.join(shotsDir, 'run.png') });
        shot = true;
        // The page hidden (another tab) pauses the run as a focus loss does.
        await page.evaluate(() => {
          Object.defineProperty(document, 'hidden', { value: true, configurable: true });
          Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        await page.waitForTimeout(300);
        await page.evaluate(() => {
          Object.defineProperty(document, 'hidden', { value: false, configurable: true });
          Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        const paused = await waitFor(page,
          () => Module.ccall('cc_screen_center_of', 'string', ['string'], ['Btn_Resume']) !== '', null, 3000);
        check('a hidden page pauses the run', paused);
        await page.screenshot({ path: path.join(shotsDir, 'paused.png') });
        if (paused) await tap(page, 'Btn_Resume', 1000);
      }
    }
    check('taps climb and pick up coins', (await pref(page, 'int', 'Coin')) > coinsAtStart,
      `${coinsAtStart} -> ${await pref(page, 'int', 'Coin')} coins`);
    const best = await pref(page, 'float', 'BestScore');
    const coins = await pref(page, 'int', 'Coin');
    check('the run ends on the retry screen with a best height', (await ended()) && best > 0, `best ${best}`);
    await page.screenshot({ path: path.join(shotsDir, 'retry.png') });

    // A reload on the retry screen keeps what was won.
    await page.waitForTimeout(300);
    await page.reload();
    await waitFor(page, () => window.ccFirstFrameAt !== undefined, null, 20000);
    const bestAfter = await pref(page, 'float', 'BestScore');
    const coinsAfter = await pref(page, 'int', 'Coin');
    check('a reload keeps the coins and the best height', bestAfter === best && coinsAfter === coins,
      `coins ${coins} -> ${coinsAfter}, best ${best} -> ${bestAfter}`);
  } catch (e) {
    check('the page plays', false, String(e && e.message || e));
  } finally {
    check('no error in the console', errors.length === 0, errors.slice(0, 5).join(' | '));
    await context.close();
    server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} of ${results.length} checks passed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
