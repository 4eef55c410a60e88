// The browser build in a real (headless) Chromium, driven like a player would: mouse clicks, finger taps
// and drags on the objects' screen positions. Run through tests/web/run, which finds Chromium and
// playwright-core; see tools/web/README.md.
//
//   node tests/web/browser_test.cjs <site folder> [--only NAME] [--skip NAME] [--shots DIR]
// (--only / --skip: the tests whose name contains NAME, or one of NAME|NAME|...)
//
// Every test gets a fresh browser context (so fresh browser storage and no service worker; the
// installability test gets a fresh profile of its own) and fails on any page error,
// console error or error-level game log line, except the simulated ad networks' "no fill" lines: the
// tests run with ?ads=nofill so that no advertisement covers the game, and the game logs each unfilled
// load as an error.
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const {chromium} = require(process.env.SWEET_PLAYWRIGHT || 'playwright-core');

const args = process.argv.slice(2);
const site = args[0];
const only = args.includes('--only') ? args[args.indexOf('--only') + 1] : null;
const skip = args.includes('--skip') ? args[args.indexOf('--skip') + 1] : null;
const shots = args.includes('--shots') ? args[args.indexOf('--shots') + 1] : path.join(site, '..', 'web-shots');
const chromiumPath = process.env.SWEET_CHROMIUM || '/usr/bin/chromium';
const VIEW = {width: 1280, height: 720};
const QUIET = '?consent=stored&ads=nofill';  // no consent form, no advertisement over the game
const ALLOWED_GAME_ERRORS = /failed to load an ad|No fill/;

let base = '';
let server = null;
// Chromium as the tests run it: software WebGL (no GPU here); no sandbox when running as root in a container.
const LAUNCH = {
  executablePath: chromiumPath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
};
const results = [];
const timings = {};

function assert(cond, what) {
  if (!cond) throw new Error(what);
}

// A page of the game with its problems collected.
async function open(browser, query, options = {}) {
  const context = options.context ||
    await browser.newContext({viewport: options.viewport || VIEW, hasTouch: true, deviceScaleFactor: options.scale || 1});
  // Nothing leaves the machine: links the game opens go nowhere.
  await context.route(url => !url.href.startsWith(base), route => route.abort());
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on('pageerror', e => problems.push('page error: ' + e.message));
  // Besides "no fill", a test may expect more error lines (options.allow: without a network, for one).
  const allowed = text => ALLOWED_GAME_ERRORS.test(text) || (options.allow && options.allow.test(text));
  page.on('console', m => {
    if (m.type() === 'error' && !allowed(m.text())) problems.push('console error: ' + m.text());
  });
  page.on('crash', () => problems.push('the page crashed'));
  const game = {
    context, page, problems,
    async goto(q = query) {
      await page.goto(base + q);
      await page.waitForFunction(() => window.Module && Module.sweetFirstFrameMs, null, {timeout: 30000});
    },
    scene: () => page.evaluate(() => Module.sweetScene()),
    pref: key => page.evaluate(k => Module.sweetPref(k), key),
    locate: name => page.evaluate(n => Module.sweetLocate(n), name),
    async waitScene(index, seconds = 15) {
      await page.waitForFunction(i => Module.sweetScene() === i, index, {timeout: seconds * 1000});
      await page.waitForTimeout(300);  // the scene's first frames
    },
    async waitFor(name, seconds = 10) {
      await page.waitForFunction(n => Module.sweetLocate(n) !== null, name, {timeout: seconds * 1000});
      return game.locate(name);
    },
    // Taps a button until what it does has happened, as a player taps again when nothing happened: a
    // board that is still growing does not take taps yet, and on a busy machine the game's clock (whose
    // frame step is capped) runs behind the wall clock, so no fixed wait is long enough.
    async tapUntil(name, done, tries = 5) {
      for (let i = 1; ; i++) {
        const at = await game.waitFor(name);
        await page.mouse.click(at.x, at.y);
        try {
          await page.waitForFunction(done, null, {timeout: 1500});
          return;
        } catch (e) {
          if (i >= tries) throw e;
        }
      }
    },
    async gameErrors() {
      const all = await page.evaluate(() => Module.sweetErrors || []);
      return all.filter(e => !allowed(e));
    },
    async check() {
      const errors = (await game.gameErrors()).map(e => 'game error: ' + e);
      const all = problems.concat(errors);
      assert(all.length === 0, all.join('\n'));
    },
    async shot(name) {
      fs.mkdirSync(shots, {recursive: true});
      await page.screenshot({path: path.join(shots, name + '.png')});
    },
  };
  await game.goto(query);
  return game;
}

// Fingers through the DevTools protocol, so that several can be down at once.
async function touches(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1})),
  });
  return {
    start: pts => send('touchStart', pts),
    move: pts => send('touchMove', pts),
    end: (pts = []) => send('touchEnd', pts),  // the fingers that let go (none named: all of them)
    async drag(from, to, steps = 16) {
      await send('touchStart', [from]);
      for (let i = 1; i <= steps; i++) {
        const t = i / steps;
        await page.waitForTimeout(16);
        await send('touchMove', [{x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t}]);
      }
      await page.waitForTimeout(50);
      await send('touchEnd', []);
    },
  };
}

// The service worker of the build being served, and the files it keeps for offline play.
function workerOf(root) {
  const text = fs.readFileSync(path.join(root, 'sw.js'), 'utf8');
  return {build: /const BUILD = '([^']+)'/.exec(text)[1], files: JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(text)[1])};
}

// Once a page is controlled by the build's worker, every file is in its cache: the page is ready to go
// offline.
async function waitOffline(g, build, seconds = 30) {
  const cache = 'sweetsteps-' + build;
  for (const end = Date.now() + seconds * 1000; ;) {
    const now = await g.page.evaluate(async () => ({controlled: navigator.serviceWorker.controller !== null, caches: await caches.keys()}));
    if (now.controlled && JSON.stringify(now.caches) === JSON.stringify([cache])) return;
    if (Date.now() > end) throw new Error(`not kept for offline play: ${JSON.stringify(now)}, expected the cache ${cache}`);
    await g.page.waitForTimeout(200);
  }
}

// A hidden tab, as a phone has it when the game is left or the screen locks: the browser stops giving
// the page frames (another tab in front) and says it is hidden. Headless Chromium does the first but
// never the second, so the page's visibility is set here: the platform's edge, faked.
async function setHidden(g, hidden) {
  if (hidden) {
    g.cover = await g.context.newPage();
    await g.cover.bringToFront();
  } else {
    await g.page.bringToFront();
    await g.cover.close();
  }
  await g.page.evaluate(h => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The cake ready for its first step: the instruction board goes at a tap, then the milk's hint shows.
async function milkHinted(g, t) {
  for (let i = 0; i < 20; i++) {
    if (await g.locate('MilkHint')) return;
    await t.start([{x: VIEW.width / 2, y: VIEW.height / 2}]);
    await t.end();
    await g.page.waitForTimeout(500);
  }
  throw new Error('the milk hint never showed');
}

// The cake's first step with a finger: the milk dragged into the bowl, and the next step's hint shows.
async function pourMilk(g) {
  const t = await touches(g.page);
  await milkHinted(g, t);
  const milk = await g.locate('Milk'), bowl = await g.locate('Bowl');
  await t.drag(milk, bowl);
  await g.page.waitForFunction(() => Module.sweetLocate('MilkHint') === null, null, {timeout: 5000});
  await g.waitFor('EggHint', 15);  // the next step
}

const median = list => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];

const tests = {
  async 'the page draws its first frame and fills the window'(browser) {
    // Three cold starts, each in a fresh context (nothing cached): the median goes into the report.
    const firstFrames = [];
    for (let i = 0; i < 2; i++) {
      const c = await open(browser, QUIET);
      firstFrames.push(await c.page.evaluate(() => Math.round(Module.sweetFirstFrameMs)));
      await c.check();
      await c.context.close();
    }
    const g = await open(browser, QUIET);
    const r = await g.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const nav = performance.getEntriesByType('navigation')[0];
      return {
        w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, firstFrame: Module.sweetFirstFrameMs,
        marks: Object.fromEntries(performance.getEntriesByType('mark').map(m => [m.name, Math.round(m.startTime)])),
        loaded: Object.fromEntries(performance.getEntriesByType('resource').map(e => [e.name.split('/').pop(), Math.round(e.responseEnd)])),
        dom: Math.round(nav.domContentLoadedEventEnd),
        loadingGone: !document.getElementById('loading'),
      };
    });
    firstFrames.push(Math.round(r.firstFrame));
    Object.assign(timings, {firstFrameMs: firstFrames, medianFirstFrameMs: firstFrames.slice().sort((a, b) => a - b)[1],
                            lastRun: {marks: r.marks, downloadsDoneMs: r.loaded}});
    assert(r.cw === VIEW.width && r.ch === VIEW.height, `canvas is ${r.cw}x${r.ch} CSS pixels`);
    assert(r.w === VIEW.width && r.h === VIEW.height, `canvas draws ${r.w}x${r.h} pixels`);
    assert(r.loadingGone, 'the loading cover is still up');
    // Something other than the clear colour is on screen.
    const png = await g.page.screenshot();
    assert(png.length > 20000, 'the first frame looks empty');
    await g.check();
  },

  async 'the splash reaches the menu'(browser) {
    const g = await open(browser, QUIET);
    assert(await g.scene() === 0, 'the game does not start on the splash');
    await g.waitScene(1, 20);
    await g.waitFor('PlayButton');
    await g.page.waitForTimeout(1000);  // the menu's entrance
    await g.shot('menu');
    await g.check();
  },

  async 'sound starts at the first tap, on the splash as in the menu'(browser) {
    for (const scene of [0, 1]) {
      const g = await open(browser, QUIET + '&scene=' + scene);
      await g.waitScene(scene);
      // Headless Chromium lets sound start without a gesture whatever its autoplay switch says; a phone
      // does not. So: one tap first (it uses up SDL's own one-time resume on touchstart, which phones
      // refuse anyway), then the audio context is put where a phone has it, and the next tap must start it.
      await g.page.touchscreen.tap(6, VIEW.height / 2);  // the background
      await g.page.waitForTimeout(100);
      const before = await g.page.evaluate(async () => {
        const ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (!ctx) return 'missing';
        await ctx.suspend();
        return ctx.state;
      });
      assert(before === 'suspended', `scene ${scene}: the audio context is ${before}`);
      await g.page.touchscreen.tap(6, VIEW.height / 2);
      await g.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, {timeout: 5000})
        .catch(() => { throw new Error(`scene ${scene}: the second tap did not start the sound`); });
      assert(await g.scene() === scene, `scene ${scene}: the taps left the scene`);
      await g.check();
      await g.context.close();
    }
  },

  async 'Play with a finger reaches the cake (high-density screen)'(browser) {
    const g = await open(browser, QUIET + '&scene=1', {scale: 2});
    const size = await g.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert(size[0] === 2 * VIEW.width && size[1] === 2 * VIEW.height, `a 2x screen draws ${size}`);
    await g.waitScene(1);
    const play = await g.waitFor('PlayButton');
    await g.page.touchscreen.tap(play.x, play.y);
    await g.waitScene(3, 20);
    await g.page.waitForTimeout(1500);
    await g.shot('cake');
    await g.check();
  },

  async 'a finger drag moves the milk into the bowl'(browser) {
    const g = await open(browser, QUIET + '&scene=3');
    await g.waitScene(3);
    await pourMilk(g);
    await g.shot('cake-milk-poured');
    await g.check();
  },

  async 'several fingers are reported at once'(browser) {
    const g = await open(browser, QUIET + '&scene=1');
    await g.waitScene(1);
    const t = await touches(g.page);
    await t.start([{x: 6, y: 300, id: 1}, {x: 6, y: 420, id: 2}]);
    await g.page.waitForTimeout(100);
    const down = await g.page.evaluate(() => Module.sweetFingers());
    await t.end();
    await g.page.waitForTimeout(100);
    const after = await g.page.evaluate(() => Module.sweetFingers());
    assert(down === 2 && after === 0, `fingers down: ${down} while held, ${after} after`);
    await g.check();
  },

  async 'the sound switch survives a reload (mouse)'(browser) {
    const g = await open(browser, QUIET + '&scene=1');
    await g.waitScene(1);
    const gear = await g.waitFor('SettingsButton');
    await g.page.mouse.click(gear.x, gear.y);
    await g.tapUntil('SoundOn', () => Module.sweetPref('Sound') === 1);
    await g.page.waitForFunction(() => Module.sweetPrefsSaves > 0 && Module.sweetPrefsIdle(), null, {timeout: 5000});
    await g.page.reload();
    await g.page.waitForFunction(() => window.Module && Module.sweetFirstFrameMs, null, {timeout: 30000});
    await g.waitScene(1);
    assert(await g.pref('Sound') === 1, 'the sound switch was on again after the reload');
    const gear2 = await g.waitFor('SettingsButton');
    await g.page.mouse.click(gear2.x, gear2.y);
    await g.waitFor('SoundOff');
    await g.page.waitForTimeout(400);
    await g.shot('settings-after-reload');
    await g.check();
  },

  async 'a link opens in a new tab only when asked'(browser) {
    const g = await open(browser, QUIET + '&scene=1');
    await g.waitScene(1);
    await g.page.waitForTimeout(500);
    assert((await g.page.evaluate(() => (Module.sweetLinks || []).length)) === 0, 'a link opened by itself');
    const privacy = await g.waitFor('PrivacyButton');
    await g.page.mouse.click(privacy.x, privacy.y);
    const visit = await g.waitFor('VisitWeb');
    await g.page.waitForTimeout(500);
    await g.page.mouse.click(visit.x, visit.y);
    // The parental gate: the question names three numbers in words; a grown-up taps them.
    await g.page.waitForFunction(() => (Module.sweetTextOf('Question') || '').includes('tap '), null, {timeout: 5000});
    assert((await g.page.evaluate(() => (Module.sweetLinks || []).length)) === 0, 'the link opened before the gate');
    const words = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
    const question = await g.page.evaluate(() => Module.sweetTextOf('Question'));
    const digits = question.split('tap ')[1].split(', ').map(w => words.indexOf(w.trim()));
    const tab = g.context.waitForEvent('page', {timeout: 5000});
    for (const d of digits) {
      const key = await g.waitFor('Digit' + d);
      await g.page.mouse.click(key.x, key.y);
      await g.page.waitForTimeout(150);
    }
    const opened = await tab;
    const links = await g.page.evaluate(() => Module.sweetLinks);
    assert(links.length === 1 && links[0].startsWith('https://'), 'links: ' + JSON.stringify(links));
    assert(await opened.evaluate(() => window.opener === null), 'the new tab can reach back into the game');
    await opened.close();
    g.problems.splice(0);  // the new tab's aborted load is reported in the game page's console
    await g.check();
  },

  async 'portrait shows the rotate hint and pauses the game, landscape hides it'(browser) {
    const g = await open(browser, QUIET + '&scene=1', {viewport: {width: 720, height: 1280}});
    const shown = () => g.page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
    const frames = () => g.page.evaluate(() => Module.sweetFrames());
    assert(await shown(), 'no rotate hint in portrait');
    await g.shot('portrait');
    const before = await frames();
    await g.page.waitForTimeout(500);
    assert(await frames() === before, 'the game runs on under the cover');
    await g.page.setViewportSize(VIEW);
    await g.page.waitForTimeout(300);
    assert(!(await shown()), 'the rotate hint stays in landscape');
    assert(await frames() > before, 'the game does not go on in landscape');
    const size = await g.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert(size[0] === VIEW.width && size[1] === VIEW.height, `canvas did not follow the window: ${size}`);
    await g.check();
  },
  async 'installable: a valid manifest, its icons, a service worker in control'() {
    // A profile of its own: Chromium offers no installation in the tests' incognito-like contexts.
    const profile = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'sweet-profile-'));
    const context = await chromium.launchPersistentContext(profile, {...LAUNCH, viewport: VIEW, hasTouch: true});
    try {
      await context.addInitScript(() => window.addEventListener('beforeinstallprompt', () => { window.sweetOffered = true; }));
      const g = await open(null, QUIET, {context});
      const worker = workerOf(site);
      await waitOffline(g, worker.build);
      const cdp = await context.newCDPSession(g.page);
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert(installabilityErrors.length === 0, 'not installable: ' + JSON.stringify(installabilityErrors));
      await g.page.waitForFunction(() => window.sweetOffered === true, null, {timeout: 10000})
        .catch(() => { throw new Error('Chromium did not offer to install the game'); });
      const manifest = await cdp.send('Page.getAppManifest');
      assert(manifest.errors.length === 0, 'manifest: ' + JSON.stringify(manifest.errors));
      const m = JSON.parse(manifest.data);
      const theme = await g.page.evaluate(() => document.querySelector('meta[name=theme-color]').content);
      const want = {name: 'Sweet Steps', display: 'fullscreen', orientation: 'landscape', theme_color: theme};
      for (const [key, value] of Object.entries(want)) assert(m[key] === value, `manifest ${key} is ${m[key]}, not ${value}`);
      assert(/^#[0-9A-F]{6}$/i.test(m.background_color), 'manifest background_color ' + m.background_color);
      for (const [size, purpose] of [[192, 'any'], [512, 'any'], [512, 'maskable']]) {
        const icon = m.icons.find(i => i.sizes === `${size}x${size}` && (i.purpose || 'any').split(' ').includes(purpose));
        assert(icon, `no ${purpose} icon of ${size} px`);
        // Drawn as the browser would: its real size, opaque at the centre, and a maskable one bleeds to
        // its corners (a mask may cut anywhere outside the middle).
        const seen = await g.page.evaluate(async src => {
          const img = new Image();
          img.src = src;
          await img.decode();
          const c = document.createElement('canvas');
          c.width = img.naturalWidth;
          c.height = img.naturalHeight;
          const ctx = c.getContext('2d');
          ctx.drawImage(img, 0, 0);
          const alpha = (x, y) => ctx.getImageData(x, y, 1, 1).data[3];
          const n = c.width - 1;
          return {w: img.naturalWidth, h: img.naturalHeight, centre: alpha(n / 2, n / 2), corners: Math.min(alpha(0, 0), alpha(n, 0), alpha(0, n), alpha(n, n))};
        }, icon.src);
        assert(seen.w === size && seen.h === size, `${icon.src} is ${seen.w}x${seen.h}`);
        assert(seen.centre === 255, `${icon.src} is see-through in the middle`);
        if (purpose === 'maskable') assert(seen.corners === 255, `${icon.src} does not fill its corners`);
      }
      // Every file of the site is kept for offline play (but the worker itself, which the browser keeps).
      const cached = await g.page.evaluate(async name => (await (await caches.open(name)).keys()).map(r => r.url.split('/').pop()), 'sweetsteps-' + worker.build);
      const served = fs.readdirSync(site).filter(f => f !== 'sw.js');
      for (const f of served) assert(cached.includes(f), `${f} is not kept for offline play`);
      assert(await g.page.evaluate(() => navigator.serviceWorker.controller.scriptURL.endsWith('/sw.js')), 'the page is not controlled by sw.js');
      await g.check();
    } finally {
      await context.close();
      fs.rmSync(profile, {recursive: true, force: true});
    }
  },

  async 'offline after one visit: the game starts and plays the cake with the network cut'(browser) {
    // The simulated networks as they come, without a network: they behave as with ?offline.
    const g = await open(browser, '?consent=stored', {allow: /Network error/});
    await waitOffline(g, workerOf(site).build);
    await g.context.setOffline(true);
    await g.goto();
    assert(await g.page.evaluate(() => navigator.onLine === false), 'the browser still thinks it is online');
    timings.offlineFirstFrameMs = Math.round(await g.page.evaluate(() => Module.sweetFirstFrameMs));
    await g.waitScene(1, 30);  // the splash and its (missing) app-open advertisement
    const play = await g.waitFor('PlayButton');
    await g.page.touchscreen.tap(play.x, play.y);
    await g.waitScene(3, 20);
    await pourMilk(g);
    await g.shot('offline-cake');
    // The simulated networks failed for want of a network, as with ?offline (not for want of a fill).
    const errors = await g.page.evaluate(() => Module.sweetErrors || []);
    assert(errors.some(e => /Network error/.test(e)), 'no network error from the simulated networks: ' + JSON.stringify(errors));
    await g.check();
  },

  async 'a new build takes over quietly at the next visit, and the preferences stay'(browser) {
    const g = await open(browser, QUIET + '&scene=1');
    const old = workerOf(site);
    await waitOffline(g, old.build);
    await g.waitScene(1);
    const gear = await g.waitFor('SettingsButton');
    await g.page.mouse.click(gear.x, gear.y);
    await g.tapUntil('SoundOn', () => Module.sweetPref('Sound') === 1);
    await g.page.waitForFunction(() => Module.sweetPrefsSaves > 0 && Module.sweetPrefsIdle(), null, {timeout: 5000});
    // The next build: another page and another worker, on the same address.
    const next = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'sweet-next-'));
    try {
      fs.cpSync(site, next, {recursive: true});
      const page = fs.readFileSync(path.join(next, 'index.html'), 'utf8');
      fs.writeFileSync(path.join(next, 'index.html'), page.replace('</head>', '<meta name="sweet-build" content="next">\n</head>'));
      const sw = fs.readFileSync(path.join(next, 'sw.js'), 'utf8');
      fs.writeFileSync(path.join(next, 'sw.js'), sw.replace(`'${old.build}'`, `'${old.build}next'`));
      server.root = next;
      const build = () => g.page.evaluate(() => (document.querySelector('meta[name=sweet-build]') || {}).content || 'old');
      // This visit is still the old build (from its cache); the new one is fetched meanwhile, takes over
      // and drops the old cache, with nothing shown and no reload.
      await g.goto();
      assert(await build() === 'old', 'the new build came in before it was kept');
      await g.page.evaluate(() => { window.sweetSameVisit = true; });
      await waitOffline(g, old.build + 'next');
      await g.page.waitForTimeout(500);
      const after = await g.page.evaluate(() => ({
        same: window.sweetSameVisit === true,
        shown: [...document.body.children].filter(e => e.id !== 'canvas' && e.tagName !== 'SCRIPT' && getComputedStyle(e).display !== 'none').map(e => e.id),
      }));
      assert(after.same, 'the page reloaded itself for the new build');
      assert(after.shown.length === 0, 'the update showed ' + after.shown.join(', '));
      // The next visit, offline, is the new build, with the sound still switched off.
      await g.context.setOffline(true);
      await g.goto();
      assert(await build() === 'next', 'the next visit is still the old build');
      await g.waitScene(1);
      assert(await g.pref('Sound') === 1, 'the sound switch did not survive the update');
      await g.check();
    } finally {
      server.root = site;
      fs.rmSync(next, {recursive: true, force: true});
    }
  },

  async 'a hidden game stands still and silent, and comes back where it was'(browser) {
    const g = await open(browser, QUIET + '&scene=1');
    await g.waitScene(1);
    await g.page.touchscreen.tap(6, VIEW.height / 2);  // sound starts
    const state = () => g.page.evaluate(() => ({frames: Module.sweetFrames(), audio: Module.SDL2.audioContext.state, scene: Module.sweetScene()}));
    await g.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, {timeout: 5000});
    await setHidden(g, true);
    await g.page.waitForTimeout(300);
    const hidden = await state();
    await g.page.waitForTimeout(1000);
    const later = await state();
    assert(hidden.audio === 'suspended', `hidden, the sound is ${hidden.audio}`);
    assert(later.frames === hidden.frames, `hidden, the game ran ${later.frames - hidden.frames} frames`);
    await setHidden(g, false);
    await g.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, {timeout: 5000})
      .catch(() => { throw new Error('back in view, the sound stays off'); });
    await g.page.waitForTimeout(300);
    const back = await state();
    assert(back.frames > later.frames, 'back in view, the game does not go on');
    assert(back.scene === 1, `back in view, the game is in scene ${back.scene}`);
    await g.check();
  },

  async "the browser's gestures do nothing over the game or the rotate cover"(browser) {
    const gestures = {
      async 'pinch'(t) {
        await t.start([{x: 600, y: 360, id: 1}, {x: 680, y: 360, id: 2}]);
        for (let i = 1; i <= 10; i++) await t.move([{x: 600 - i * 20, y: 360, id: 1}, {x: 680 + i * 20, y: 360, id: 2}]);
        await t.end();
      },
      async 'double tap'(t, page) {
        for (let i = 0; i < 2; i++) {
          await t.start([{x: 300, y: 300}]);
          await t.end();
          await page.waitForTimeout(60);
        }
      },
      async 'pull down from the top'(t) {
        await t.start([{x: 600, y: 20}]);
        for (let i = 1; i <= 10; i++) await t.move([{x: 600, y: 20 + i * 50}]);
        await t.end();
      },
      async 'long press'(t, page) {
        await t.start([{x: 300, y: 600}]);
        await page.waitForTimeout(1200);
        await t.end();
      },
      async 'right click'(t, page) { await page.mouse.click(300, 600, {button: 'right'}); },
      async 'select by triple click'(t, page, words) { await page.mouse.click(words.x, words.y, {clickCount: 3}); },
    };
    for (const [surface, viewport] of [['game', VIEW], ['rotate cover', {width: 720, height: 1280}]]) {
      const g = await open(browser, QUIET + '&scene=1', {viewport});
      await g.waitScene(1);
      const words = await g.page.evaluate(() => {
        const r = document.querySelector('#rotate p').getBoundingClientRect();
        return r.width ? {x: r.x + r.width / 2, y: r.y + r.height / 2} : {x: 640, y: 360};
      });
      await g.page.evaluate(() => {
        window.sweetSamePage = true;
        window.sweetMenus = [];
        window.addEventListener('contextmenu', e => window.sweetMenus.push(e.defaultPrevented));
      });
      const t = await touches(g.page);
      for (const [name, gesture] of Object.entries(gestures)) {
        await gesture(t, g.page, words);
        await g.page.waitForTimeout(300);
        const r = await g.page.evaluate(() => ({
          scale: visualViewport.scale, scroll: [scrollX, scrollY, visualViewport.offsetLeft, visualViewport.offsetTop],
          same: window.sweetSamePage === true, menus: window.sweetMenus, selected: String(getSelection()),
        }));
        const where = `${name} over the ${surface}`;
        assert(r.same, `${where}: the page reloaded`);
        assert(r.scale === 1, `${where}: the page zoomed to ${r.scale}`);
        assert(r.scroll.every(v => v === 0), `${where}: the page scrolled to ${r.scroll}`);
        assert(r.menus.every(prevented => prevented), `${where}: the browser's menu opened`);
        assert(r.selected === '', `${where}: "${r.selected}" got selected`);
      }
      await g.check();
      await g.context.close();
    }
  },

  async "a finger's first tap asks for the whole screen, a mouse click does not"(browser) {
    for (const [how, expected] of [['mouse', false], ['finger', true]]) {
      const g = await open(browser, QUIET + '&scene=1');
      await g.waitScene(1);
      if (how === 'mouse') await g.page.mouse.click(6, VIEW.height / 2);
      else await g.page.touchscreen.tap(6, VIEW.height / 2);
      await g.page.waitForTimeout(500);
      const full = await g.page.evaluate(() => document.fullscreenElement === document.documentElement);
      assert(full === expected, `after a ${how} tap the page is ${full ? '' : 'not '}on the whole screen`);
      await g.check();
      await g.context.close();
    }
  },

  async "the notch's safe area is left free and the game fits beside it"(browser) {
    const g = await open(browser, QUIET + '&scene=1');
    await g.waitScene(1);
    const cdp = await g.context.newCDPSession(g.page);
    const insets = {top: 0, left: 48, right: 32, bottom: 24};  // a phone on its side, notch on the left
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets});
    await g.page.waitForTimeout(500);
    const r = await g.page.evaluate(() => {
      const c = document.getElementById('canvas'), b = c.getBoundingClientRect();
      return {x: b.x, y: b.y, w: b.width, h: b.height, drawn: [c.width, c.height]};
    });
    const want = {x: insets.left, y: insets.top, w: VIEW.width - insets.left - insets.right, h: VIEW.height - insets.top - insets.bottom};
    assert(JSON.stringify([r.x, r.y, r.w, r.h]) === JSON.stringify([want.x, want.y, want.w, want.h]), `the canvas lies at ${JSON.stringify(r)}`);
    assert(r.drawn[0] === want.w && r.drawn[1] === want.h, `the game draws ${r.drawn} pixels into a ${want.w}x${want.h} canvas`);
    // Play, where the game says it is within the canvas, takes a finger.
    const play = await g.waitFor('PlayButton');
    await g.page.touchscreen.tap(r.x + play.x, r.y + play.y);
    await g.waitScene(2, 10);
    await g.check();
  },

  async 'a second finger is ignored while the first one drags'(browser) {
    const g = await open(browser, QUIET + '&scene=3');
    await g.waitScene(3);
    const t = await touches(g.page);
    await milkHinted(g, t);
    const milk = await g.locate('Milk'), bowl = await g.locate('Bowl'), gear = await g.locate('SettingsButton');
    const at = k => ({x: milk.x + (bowl.x - milk.x) * k, y: milk.y + (bowl.y - milk.y) * k, id: 1});
    await t.start([at(0)]);
    for (let i = 1; i <= 8; i++) {
      await g.page.waitForTimeout(16);
      await t.move([at(i / 16)]);
    }
    // The second finger taps the settings button while the milk is held.
    const second = {x: gear.x, y: gear.y, id: 2};
    await t.start([at(0.5), second]);
    await g.page.waitForTimeout(100);
    await t.end([second]);  // the fingers named are the ones that let go
    for (let i = 9; i <= 16; i++) {
      await g.page.waitForTimeout(16);
      await t.move([at(i / 16)]);
    }
    await g.page.waitForTimeout(50);
    await t.end([]);
    await g.page.waitForTimeout(600);
    assert(await g.locate('SoundOn') === null && await g.locate('SoundOff') === null, 'the second finger opened the settings');
    await g.page.waitForFunction(() => Module.sweetLocate('MilkHint') === null, null, {timeout: 5000})
      .catch(() => { throw new Error('the milk did not reach the bowl'); });
    // Alone, the same tap opens them.
    await g.tapUntil('SettingsButton', () => Module.sweetLocate('SoundOn') !== null || Module.sweetLocate('SoundOff') !== null);
    await g.check();
  },

  async 'a damaged scene file is reported with its place, and the game goes on'(browser) {
    // Content errors travel as C++ exceptions (the JSON reader's) through the WebAssembly: the cake's
    // scene file, cut short in the packed files, must be reported, not crash the page.
    const g = await open(browser, QUIET + '&scene=1', {allow: /03_cake_baking\.json:\d+:\d+: syntax error|scene 3 \(CakeBaking\) failed to build/});
    await g.waitScene(1);
    await g.page.evaluate(() => {
      const file = '/content/scenes/03_cake_baking.json';
      FS.writeFile(file, FS.readFile(file, {encoding: 'utf8'}).slice(0, 500));
    });
    const play = await g.waitFor('PlayButton');
    await g.page.mouse.click(play.x, play.y);
    await g.page.waitForFunction(() => (Module.sweetErrors || []).some(e => e.includes('03_cake_baking.json')), null, {timeout: 20000});
    const frames = await g.page.evaluate(() => Module.sweetFrames());
    await g.page.waitForTimeout(500);
    assert(await g.page.evaluate(() => Module.sweetFrames()) > frames, 'the game stopped after the damaged scene');
    await g.check();
  },

  async 'the autoplayer bakes the cake and reaches the puzzle'(browser) {
    // With the simulated networks as they come: the consent form and advertisements are the
    // autoplayer's to answer and close.
    const g = await open(browser, '?autoplay&seed=7');
    const t0 = Date.now();
    await g.waitScene(3, 60);
    // The autoplayer thinks between actions, so the cake takes minutes of real time.
    await g.waitScene(12, 300).catch(async e => {
      await g.shot('autoplay-stuck');
      const last = await g.page.evaluate(() => Module.sweetAutoplayLast);
      throw new Error(`${e.message.split('\n')[0]}; scene ${await g.scene()}, the autoplayer's last action: ${last}`);
    });
    timings.autoplayMenuToPuzzleSeconds = Math.round((Date.now() - t0) / 1000);
    timings.wasmMemoryMB = await g.page.evaluate(() => Module.HEAP8 ? Math.round(Module.HEAP8.length / 1048576) : null);
    await g.shot('autoplay-reached-12');
    await g.check();
  },
};

(async () => {
  const {startServer} = await import(path.join(__dirname, 'serve.mjs'));
  server = await startServer(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  // The server compresses each file on its first request: do that now, outside the timings.
  for (const f of workerOf(site).files)
    for (const encoding of ['br', 'gzip'])
      await new Promise((ok, fail) => require('node:http').get(base + f, {headers: {'accept-encoding': encoding}}, r => r.resume().on('end', ok)).on('error', fail));
  const browser = await chromium.launch(LAUNCH);
  let failed = 0;
  for (const [name, fn] of Object.entries(tests)) {
    const named = list => list.split('|').some(part => name.includes(part));
    if ((only && !named(only)) || (skip && named(skip))) continue;
    const t0 = Date.now();
    try {
      await fn(browser);
      results.push(`ok    ${name} (${Date.now() - t0} ms)`);
    } catch (e) {
      failed++;
      results.push(`FAIL  ${name} (${Date.now() - t0} ms)\n      ${String(e.message || e).split('\n').join('\n      ')}`);
    } finally {
      for (const c of browser.contexts()) await c.close();
    }
    console.log(results[results.length - 1]);
  }
  await browser.close();
  server.close();
  if (timings.firstFrameMs !== undefined) console.log('start-up (ms since navigation):', JSON.stringify(timings));
  console.log(`screenshots in ${shots}`);
  console.log(failed ? `${failed} test(s) failed` : 'all browser tests passed');
  process.exit(failed ? 1 : 0);
})().catch(e => {
  console.error(e);
  process.exit(1);
});
