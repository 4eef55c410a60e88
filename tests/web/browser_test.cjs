// The browser build in a real (headless) Chromium, driven like a player would: mouse clicks, finger taps
// and drags on the objects' screen positions. Run through tests/web/run, which finds Chromium and
// playwright-core; see tools/web/README.md.
//
//   node tests/web/browser_test.cjs <site folder> [--only NAME] [--skip NAME] [--shots DIR]
// (--only / --skip: the tests whose name contains NAME)
//
// Every test gets a fresh browser context (so fresh browser storage) and fails on any page error,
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
const results = [];
const timings = {};

function assert(cond, what) {
  if (!cond) throw new Error(what);
}

// A page of the game with its problems collected.
async function open(browser, query, options = {}) {
  const context = await browser.newContext({viewport: options.viewport || VIEW, hasTouch: true, deviceScaleFactor: options.scale || 1});
  // Nothing leaves the machine: links the game opens go nowhere.
  await context.route(url => !url.href.startsWith(base), route => route.abort());
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', e => problems.push('page error: ' + e.message));
  page.on('console', m => {
    if (m.type() === 'error' && !ALLOWED_GAME_ERRORS.test(m.text())) problems.push('console error: ' + m.text());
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
      return all.filter(e => !ALLOWED_GAME_ERRORS.test(e));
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
    end: () => send('touchEnd', []),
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

  async 'sound starts at the first tap'(browser) {
    const g = await open(browser, QUIET + '&scene=1');
    await g.waitScene(1);
    // Headless Chromium lets sound start without a gesture whatever its autoplay switch says; a phone
    // does not. So: one tap first (it uses up SDL's own one-time resume on touchstart, which phones
    // refuse anyway), then the audio context is put where a phone has it, and the next tap must start it.
    await g.page.touchscreen.tap(6, VIEW.height / 2);  // the menu's background
    await g.page.waitForTimeout(100);
    const before = await g.page.evaluate(async () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return 'missing';
      await ctx.suspend();
      return ctx.state;
    });
    assert(before === 'suspended', `the audio context is ${before}`);
    await g.page.touchscreen.tap(6, VIEW.height / 2);  // the menu's background
    await g.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, {timeout: 5000});
    await g.check();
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
    const t = await touches(g.page);
    // The instruction board goes at a tap; then the milk's hint shows.
    let hint = null;
    for (let i = 0; i < 20 && !hint; i++) {
      hint = await g.locate('MilkHint');
      if (!hint) {
        await t.start([{x: VIEW.width / 2, y: VIEW.height / 2}]);
        await t.end();
        await g.page.waitForTimeout(500);
      }
    }
    assert(hint, 'the milk hint never showed');
    const milk = await g.locate('Milk'), bowl = await g.locate('Bowl');
    await t.drag(milk, bowl);
    await g.page.waitForFunction(() => Module.sweetLocate('MilkHint') === null, null, {timeout: 5000});
    await g.waitFor('EggHint', 15);  // the next step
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
  const server = await startServer(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  // The server compresses each file on its first request: do that now, outside the timings.
  for (const f of ['index.html', 'sweetsteps.js', 'sweetsteps.wasm', 'sweetsteps.data'])
    await new Promise((ok, fail) => require('node:http').get(base + f, {headers: {'accept-encoding': 'gzip'}}, r => r.resume().on('end', ok)).on('error', fail));
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    // Software WebGL (no GPU here); no sandbox when running as root in a container.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
  let failed = 0;
  for (const [name, fn] of Object.entries(tests)) {
    if ((only && !name.includes(only)) || (skip && name.includes(skip))) continue;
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
