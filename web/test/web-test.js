// The browser build in headless Chromium, driven by Playwright (scripts/test-web.sh runs it).
//   node web-test.js BUILD_DIR SHOTS_DIR
// Serves BUILD_DIR on a loopback port, plays the game by taps and checks what the page shows
// and keeps. With these set (test-web.sh sets them) it checks more:
//   CC_SAVE_SERVER   the save server's program: cloud save on one browser profile, load on a
//                    second one, through the real server over HTTPS with its own CA trusted;
//   CC_DESKTOP_GAME  the desktop game: its headless screenshots of the same scenes, compared
//                    by CC_IMAGE_DIFF (tools/image-diff), and the check of a replay recorded in
//                    the page; CC_NODE_GAME (the game for Node.js) checks that replay too;
//   CC_DESKTOP_SETTINGS  the settings both of them read (the page's, with the resources named).
// Exits 0 when every check passed, 1 otherwise.
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { execFileSync, spawn } = require('child_process');
const { chromium } = require('playwright-core');

const [buildDir, shotsDir] = process.argv.slice(2);
const kReference = { w: 720, h: 1280 };
const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };
// The first run's seed in the page and on the desktop, so the run scenes start alike.
const kSeed = 20240601;
const kAccount = 'web-player';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'cc-web-test-'));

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

// The save server over HTTPS on a loopback port: a CA and certificate of its own (dev-cert), an
// identity-token key pair, the page's origin allowed. Resolves to what the page and Chromium need.
async function startSaveServer(program, pageOrigin) {
  const dir = path.join(work, 'server');
  fs.mkdirSync(dir);
  execFileSync(program, ['dev-cert', dir], { stdio: 'ignore' });
  const identity = crypto.generateKeyPairSync('rsa', { modulusLength: 2048,
    publicKeyEncoding: { type: 'spki', format: 'pem' }, privateKeyEncoding: { type: 'pkcs8', format: 'pem' } });
  fs.writeFileSync(path.join(dir, 'identity-public.pem'), identity.publicKey);
  // The shared boards on (with the daily challenge): the page's runs are re-played by the
  // desktop game on the server.
  fs.writeFileSync(path.join(dir, 'daily.secret'), crypto.randomBytes(32).toString('hex'));
  const boards = process.env.CC_DESKTOP_GAME
    ? `[board]\nverifier = "${path.resolve(process.env.CC_DESKTOP_GAME)}"\n` +
      `daily_secret_file = "${path.join(dir, 'daily.secret')}"\n` : '';
  fs.writeFileSync(path.join(dir, 'server.toml'), `allowed_origins = ["${pageOrigin}"]\n${boards}`);
  // Chromium trusts the server's key through its SPKI hash (no system store is touched).
  const certificate = new crypto.X509Certificate(fs.readFileSync(path.join(dir, 'server.crt')));
  const spki = crypto.createHash('sha256')
    .update(certificate.publicKey.export({ type: 'spki', format: 'der' })).digest('base64');
  const child = spawn(program, ['serve', '--listen', '127.0.0.1:0', '--storage', `sqlite://${dir}/saves.db`,
    '--tls-cert', path.join(dir, 'server.crt'), '--tls-key', path.join(dir, 'server.key'),
    '--token-public-key', path.join(dir, 'identity-public.pem'), '--config', path.join(dir, 'server.toml')],
  { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the save server did not start: ' + stderr)), 15000);
    readline.createInterface({ input: child.stdout }).on('line', (line) => {
      try {
        const e = JSON.parse(line);
        if (e.event === 'listening') { clearTimeout(timer); resolve(e.port); }
      } catch (err) { /* not an event line */ }
    });
    child.on('exit', (code) => reject(new Error(`the save server ended (${code}): ${stderr}`)));
  });
  return { child, url: `https://127.0.0.1:${port}/`, spki, identityPem: identity.privateKey, program,
    storage: `sqlite://${dir}/saves.db` };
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
const shown = async (page, name) => (await pointOf(page, name)) !== null;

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

async function waitShown(page, names, timeout) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    for (const name of names) if (await shown(page, name)) return name;
    await page.waitForTimeout(100);
  }
  return null;
}

async function firstFrame(page) {
  return waitFor(page, () => window.ccFirstFrameAt !== undefined, null, 20000);
}

// From a (re)loaded page to the lobby: logo, login, a tap on Start.
async function toLobby(page) {
  if (!(await waitScene(page, 'Login', 10000))) return false;
  return (await tap(page, 'Btn_Start')) && waitScene(page, 'Loby', 10000);
}

async function takeDailyGift(page) {
  if (await tap(page, 'Btn_Attendance_Get', 2000)) {
    await page.waitForTimeout(800);
    await tap(page, 'Btn_Reward_OK', 2000);
    await page.waitForTimeout(500);
  }
}

// Plays the run by taps (the player climbs and picks up coins) until stop() says so or the run
// ends on the retry screen; taps only for the first tapMs, so a run left alone ends.
async function playRun(page, { tapMs, limitMs, stop }) {
  const box = await page.locator('#canvas').boundingBox();
  const started = Date.now();
  while (Date.now() - started < limitMs) {
    if (await shown(page, 'Btn_Retry')) return 'ended';
    for (const name of ['StartButton', 'Btn_TutorialOK', 'Btn_ContinueClose']) {
      if (await pointOf(page, name)) await tap(page, name, 100);
    }
    if (Date.now() - started < tapMs) {
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.7);
    }
    await page.waitForTimeout(350);
    if (stop && await stop(Date.now() - started)) return 'stopped';
  }
  return 'timeout';
}

async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The desktop's headless screenshot of a scene, compared with the page's. What may differ: the
// text's rasterisation at another size, the clouds' drift, a timer's text, a particle or two
// (3-4 % of the pixels, mean 4-5); another scene or a shifted layout is 50 % and more.
function compareWithDesktop(name, browserShot, sceneName, frames, extra) {
  const game = process.env.CC_DESKTOP_GAME, differ = process.env.CC_IMAGE_DIFF;
  if (!game || !differ || !process.env.CC_DESKTOP_SETTINGS) return;
  const desktopShot = path.join(shotsDir, `desktop-${name}.png`);
  const dataDir = path.join(work, `desktop-${name}`);
  try {
    execFileSync(game, ['--headless', '--settings', process.env.CC_DESKTOP_SETTINGS, '--scene', sceneName,
      '--frames', String(frames), '--seed', String(kSeed), '--data-dir', dataDir, '--screenshot', desktopShot,
      ...extra], { stdio: 'ignore' });
  } catch (e) {
    check(`the ${name} looks as on the desktop`, false, 'the desktop screenshot failed: ' + e.message);
    return;
  }
  let out = '', ok = true;
  try {
    out = execFileSync(differ, [browserShot, desktopShot, '--max-mean', '10', '--max-differing', '0.08',
      '--diff', path.join(shotsDir, `diff-${name}.png`)]).toString().trim();
  } catch (e) {
    ok = false;
    out = String(e.stdout || e.message).trim();
  }
  check(`the ${name} looks as on the desktop`, ok, out);
}

// A browser profile of its own (a persistent data folder: IndexedDB survives reloads in it).
async function openProfile(name, chromiumArgs, cloud) {
  const userDataDir = path.join(work, `profile-${name}`);
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(), headless: true, args: chromiumArgs,
    viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true, isMobile: false,
  });
  const environment = { COMBOCLIMB_SEED: String(kSeed) };
  const files = {};
  if (cloud) {
    // The page signs in as one account on every profile (two devices of one player) with the
    // test's identity key; a real page would get its token from the platform instead.
    Object.assign(environment, { COMBOCLIMB_SAVE_SERVER_URL: cloud.url, COMBOCLIMB_GAMESERVICES_ACCOUNT: kAccount,
      COMBOCLIMB_IDENTITY_KEY_FILE: '/cc-test/identity.pem' });
    files['/cc-test/identity.pem'] = cloud.identityPem;
  }
  await context.addInitScript(([environment, files]) => {
    window.ccEnvironment = environment;
    window.ccFiles = files;
  }, [environment, files]);
  const page = context.pages()[0] || await context.newPage();
  const errors = [], refusals = [];
  // Chromium logs every answer with an error status as a console error; those of the save
  // server are the game's business (it handles each) and are listed on their own.
  const refusal = /^Failed to load resource: the server responded with a status of \d+/;
  page.on('console', (m) => {
    if (m.type() === 'error' && !(cloud && refusal.test(m.text()) && m.location().url.startsWith(cloud.url))) {
      errors.push(m.text());
    }
  });
  page.on('pageerror', (e) => { errors.push(String(e)); console.log(`     (page error in profile ${name}: ${e.stack})`); });
  page.on('response', (r) => {
    if (!cloud || !r.url().startsWith(cloud.url) || r.status() < 400) return;
    let service = '?';
    try { service = JSON.parse(r.request().postData()).service; } catch (e) { /* not the game's */ }
    refusals.push(`${service} ${r.status()}`);
  });
  return { context, page, errors, refusals };
}

// The newest replay the page has kept, as bytes (its data folder lives in the page's FS).
async function newestReplay(page) {
  const b64 = await page.evaluate(() => {
    let best = null;
    (function walk(dir) {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const p = dir + '/' + name;
        const st = FS.stat(p);
        if (FS.isDir(st.mode)) walk(p);
        else if (name.endsWith('.replay') && (!best || st.mtime > best.mtime)) best = { p, mtime: st.mtime };
      }
    })('/libsdl');
    if (!best) return null;
    const bytes = FS.readFile(best.p);
    let s = '';
    for (let i = 0; i < bytes.length; i++) s += String.fromCharCode(bytes[i]);
    return btoa(s);
  });
  return b64 ? Buffer.from(b64, 'base64') : null;
}

// A run recorded in the page checked by the desktop's verifier and the Node build's: both must
// agree with the file and give the same hash.
function checkReplayElsewhere(bytes) {
  const file = path.join(work, 'from-the-page.replay');
  fs.writeFileSync(file, bytes);
  const verify = (program, args) => {
    try {
      return JSON.parse(execFileSync(program, args, { stdio: ['ignore', 'pipe', 'pipe'] }).toString());
    } catch (e) {
      return { error: String(e.stderr || e.message).trim(), output: String(e.stdout || '').trim() };
    }
  };
  const desktop = verify(process.env.CC_DESKTOP_GAME, ['--headless', '--replay', file]);
  check('a run recorded in the page verifies on the desktop', desktop.matches === true, JSON.stringify(desktop));
  if (process.env.CC_NODE_GAME && process.env.CC_DESKTOP_SETTINGS) {
    const node = verify(process.execPath, ['--no-experimental-fetch', process.env.CC_NODE_GAME, '--headless',
      '--settings', process.env.CC_DESKTOP_SETTINGS, '--replay', file]);
    check('... and under Node with the same hash', node.matches === true && node.hash === desktop.hash,
      `desktop ${desktop.hash}, node ${node.hash}`);
  }
  return desktop;
}

async function cloudFlow(page, ask) {
  if (!(await tap(page, ask)) || !(await tap(page, 'Btn_Yes'))) return 'no button';
  const until = Date.now() + 20000;
  while (Date.now() < until) {
    if (await shown(page, 'Success')) return 'Success';
    if (await shown(page, 'Fail')) return 'Fail';
    // A side with less than the other is asked once more: go on.
    for (const compare of ['Lobby_Load_Compare', 'Lobby_Save_Compare']) {
      if (await shown(page, compare)) await tap(page, 'Btn_Yes', 500);
    }
    await page.waitForTimeout(100);
  }
  return 'timeout';
}

async function main() {
  fs.mkdirSync(shotsDir, { recursive: true });
  const server = await serve(path.resolve(buildDir));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = `${origin}/index.html`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run', '--autoplay-policy=user-gesture-required'];
  let cloud = null;
  if (process.env.CC_SAVE_SERVER) {
    cloud = await startSaveServer(process.env.CC_SAVE_SERVER, origin);
    args.push(`--ignore-certificate-errors-spki-list=${cloud.spki}`);
  }
  const profiles = [];
  try {
    const a = await openProfile('a', args, cloud);
    profiles.push(a);
    const page = a.page;
    // Loading and the first frame.
    const started = Date.now();
    await page.goto(url);
    const drawn = await firstFrame(page);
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
    compareWithDesktop('lobby', path.join(shotsDir, 'lobby.png'), 'Loby', 90, []);

    // The daily gift, then a run played by taps.
    await takeDailyGift(page);
    const coinsAtStart = await pref(page, 'int', 'Coin');
    check('the daily gift is kept', coinsAtStart > 0, `${coinsAtStart} coins`);
    check('a tap on Play starts a run', (await tap(page, 'Btn_Start')) && await waitScene(page, 'SampleScene', 10000),
      await scene(page));
    // The first run's how-to-play card over the run's first blocks, as the desktop draws them.
    if (await waitShown(page, ['Btn_TutorialOK'], 5000)) {
      await page.waitForTimeout(1500);
      await page.screenshot({ path: path.join(shotsDir, 'run-start.png') });
      compareWithDesktop('run', path.join(shotsDir, 'run-start.png'), 'SampleScene', 180,
        ['--pref-int', `Coin=${coinsAtStart}`]);
    }

    // In the middle of the run: the page hidden pauses it; a reload keeps the coins picked up.
    let hiddenChecked = false;
    const outcome = await playRun(page, { tapMs: 60000, limitMs: 60000, stop: async (ms) => {
      if (!hiddenChecked && ms > 6000) {
        hiddenChecked = true;
        await page.screenshot({ path: path.join(shotsDir, 'run.png') });
        await setHidden(page, true);
        await page.waitForTimeout(300);
        await setHidden(page, false);
        const paused = await waitShown(page, ['Btn_Resume'], 3000);
        check('a hidden page pauses the run', paused !== null);
        await page.screenshot({ path: path.join(shotsDir, 'paused.png') });
        if (paused) await tap(page, 'Btn_Resume', 1000);
        return false;
      }
      return hiddenChecked && ms > 9000 && (await pref(page, 'int', 'Coin')) > coinsAtStart;
    } });
    const coinsMidRun = await pref(page, 'int', 'Coin');
    const bestMidRun = await pref(page, 'float', 'BestScore');
    check('taps climb and pick up coins', outcome === 'stopped' && coinsMidRun > coinsAtStart,
      `${coinsAtStart} -> ${coinsMidRun} coins`);
    await page.screenshot({ path: path.join(shotsDir, 'run-before-reload.png') });
    await page.reload();
    await firstFrame(page);
    const coinsAfterMid = await pref(page, 'int', 'Coin');
    const bestAfterMid = await pref(page, 'float', 'BestScore');
    // The run goes on until the page is gone: what was stored before the reload is there after it
    // (perhaps with a coin more).
    check('a reload in the middle of a run keeps the coins picked up and the best height',
      coinsAfterMid >= coinsMidRun && bestAfterMid >= bestMidRun,
      `coins ${coinsMidRun} -> ${coinsAfterMid}, best ${bestMidRun} -> ${bestAfterMid}`);

    // A whole run to its end, then a reload on the retry screen.
    check('after the reload the lobby comes back', await toLobby(page), await scene(page));
    check('a second run starts', (await tap(page, 'Btn_Start')) && await waitScene(page, 'SampleScene', 10000),
      await scene(page));
    const framesBefore = await page.evaluate(() => [Module.ccFrames, performance.now()]);
    const ended = await playRun(page, { tapMs: 12000, limitMs: 75000 });
    const framesAfter = await page.evaluate(() => [Module.ccFrames, performance.now()]);
    const memoryMb = await page.evaluate(() => HEAP8.buffer.byteLength / 1048576);
    const fps = (framesAfter[0] - framesBefore[0]) / ((framesAfter[1] - framesBefore[1]) / 1000);
    check('wasm memory stays within 256 MB', memoryMb <= 256, `${memoryMb} MB after two runs`);
    console.log(`     (a run: ${fps.toFixed(1)} frames drawn a second in headless Chromium)`);
    const best = await pref(page, 'float', 'BestScore');
    const coins = await pref(page, 'int', 'Coin');
    check('the run ends on the retry screen with a best height', ended === 'ended' && best > 0, `best ${best}`);
    await page.screenshot({ path: path.join(shotsDir, 'retry.png') });
    await page.waitForTimeout(300);
    await page.reload();
    await firstFrame(page);
    const bestAfter = await pref(page, 'float', 'BestScore');
    const coinsAfter = await pref(page, 'int', 'Coin');
    check('a reload on the retry screen keeps the coins and the best height', bestAfter === best && coinsAfter === coins,
      `coins ${coins} -> ${coinsAfter}, best ${best} -> ${bestAfter}`);

    let pageRun = null;
    if (process.env.CC_DESKTOP_GAME) {
      const bytes = await newestReplay(page);
      check('the page keeps its runs as replays', bytes !== null);
      if (bytes) pageRun = checkReplayElsewhere(bytes);
    }

    // A phone of another shape at a device pixel ratio of 3: drawn in device pixels (sharp),
    // letterboxed, and the taps land where the buttons are drawn.
    {
      const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
        hasTouch: true });
      const phone = { context, page: await context.newPage(), errors: [], refusals: [] };
      phone.page.on('pageerror', (e) => phone.errors.push(String(e)));
      profiles.push(phone);
      await phone.page.goto(url);
      await firstFrame(phone.page);
      const atLogin = await waitScene(phone.page, 'Login', 10000);
      await phone.page.waitForTimeout(500);
      const canvas = await phone.page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
      });
      await phone.page.screenshot({ path: path.join(shotsDir, 'login-390x844-dpr3.png') });
      check('at a device pixel ratio of 3 the canvas draws in device pixels',
        atLogin && canvas.w === canvas.cssW * 3 && canvas.h === canvas.cssH * 3, JSON.stringify(canvas));
      check('... and a tap on Start there enters the lobby (the letterbox maps taps right)',
        (await tap(phone.page, 'Btn_Start')) && await waitScene(phone.page, 'Loby', 10000), await scene(phone.page));
      await phone.page.waitForTimeout(1000);
      await phone.page.screenshot({ path: path.join(shotsDir, 'lobby-390x844-dpr3.png') });
      phone.close = () => browser.close();
    }

    if (cloud && pageRun && pageRun.matches) {
      // The run played in the page went to the shared board, re-played by the server with the
      // desktop game; the operator's re-check of every stored run agrees.
      const admin = (...a) => {
        try { return execFileSync(cloud.program, [...a, '--storage', cloud.storage]).toString(); } catch (e) { return String(e.stdout || e.message); }
      };
      let entry = null;
      for (let i = 0; i < 100 && !entry; i++) {
        entry = admin('board', 'show', 'all').split('\n').filter(Boolean).map((l) => JSON.parse(l))
          .find((e) => e.account === kAccount) || null;
        if (!entry) await page.waitForTimeout(200);
      }
      check('the page\'s run is on the server\'s board, re-played there by the desktop game',
        entry !== null && entry.height_mm === pageRun.height_mm, `${JSON.stringify(entry)}, the run ${pageRun.height_mm} mm`);
      const reverify = admin('board', 'reverify', '--verifier', path.resolve(process.env.CC_DESKTOP_GAME)).trim();
      check('... and the server\'s re-check of its stored runs agrees', /"mismatches":0/.test(reverify) &&
        !/"checked":0/.test(reverify), reverify.split('\n').pop());
    }

    if (cloud) {
      // Cloud save here, cloud load on a second profile (another device of the same player).
      check('the lobby is back for the cloud save', await toLobby(page), await scene(page));
      await takeDailyGift(page);
      await page.waitForTimeout(500);
      const saved = await pref(page, 'int', 'Coin');
      const saveOutcome = await cloudFlow(page, 'Btn_SaveData');
      await page.screenshot({ path: path.join(shotsDir, 'cloud-saved.png') });
      check('a cloud save from the page reaches the server over HTTPS', saveOutcome === 'Success',
        `${saveOutcome}, ${saved} coins`);

      const b = await openProfile('b', args, cloud);
      profiles.push(b);
      await b.page.goto(url);
      await firstFrame(b.page);
      check('a second profile starts with its own data', await toLobby(b.page), await scene(b.page));
      await takeDailyGift(b.page);
      const before = await pref(b.page, 'int', 'Coin');
      const loadOutcome = await cloudFlow(b.page, 'Btn_LoadData');
      const loaded = await pref(b.page, 'int', 'Coin');
      await b.page.screenshot({ path: path.join(shotsDir, 'cloud-loaded.png') });
      check('a cloud load on the second profile brings the first one\'s coins',
        loadOutcome === 'Success' && loaded === saved && before !== saved,
        `${loadOutcome}: ${before} -> ${loaded} coins, saved ${saved}`);

      // The same page from an origin the server does not allow: the browser refuses the
      // answers (CORS), the exchange fails like an unreachable server and the lobby says so.
      const other = await serve(path.resolve(buildDir));
      try {
        const c = await openProfile('c', args, cloud);
        profiles.push(c);
        await c.page.goto(`http://127.0.0.1:${other.address().port}/index.html`);
        await firstFrame(c.page);
        await toLobby(c.page);
        await takeDailyGift(c.page);
        const refused = await cloudFlow(c.page, 'Btn_SaveData');
        await c.page.screenshot({ path: path.join(shotsDir, 'cloud-refused-origin.png') });
        const cors = c.errors.filter((e) => /CORS/.test(e)).length;
        check('a page from an origin the server does not allow cannot save, and says so',
          refused === 'Fail' && cors > 0, `${refused}, ${cors} CORS refusals in the console`);
        // Those refusals are what this check looks for; anything else still counts.
        const others = c.errors.filter((e) => !/CORS|net::ERR_FAILED/.test(e));
        c.errors.splice(0, c.errors.length, ...others);
      } finally {
        other.close();
      }
    }
  } catch (e) {
    check('the page plays', false, String(e && e.message || e));
  } finally {
    const errors = profiles.flatMap((p) => p.errors);
    check('no error in the console', errors.length === 0, errors.slice(0, 5).join(' | '));
    const refusals = profiles.flatMap((p) => p.refusals);
    if (refusals.length) console.log(`     (the save server refused: ${refusals.join(', ')})`);
    for (const p of profiles) await (p.close ? p.close() : p.context.close());
    server.close();
    if (cloud) cloud.child.kill('SIGTERM');
    fs.rmSync(work, { recursive: true, force: true });
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} of ${results.length} checks passed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
