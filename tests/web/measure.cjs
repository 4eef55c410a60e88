// The browser build's figures on a phone's terms, each beside its budget (tools/web/README.md):
//   node tests/web/measure.cjs <site folder> [--seconds S]     (run through tests/web/measure)
//  * size: every file a visit fetches (the service worker's list and the worker), as the server sends
//    it: brotli where the browser accepts it (Chromium does), gzip otherwise;
//  * first frame: from navigation to the game's first drawn frame, a first visit and a start from the
//    offline cache (the network cut), the median of several;
//  * frame rate: the cake scene at a device pixel ratio of 2 with Chromium's software WebGL, as it is and
//    with the CPU slowed 4x through the DevTools protocol (a modest phone), frames the game drew per
//    second over S seconds (default 6).
// A measurement, not a test: it prints and exits 0 whatever the figures are (1 only when it cannot
// measure). The machine should be otherwise idle.
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const {chromium} = require(process.env.SWEET_PLAYWRIGHT || 'playwright-core');

const args = process.argv.slice(2);
const site = args[0];
const seconds = args.includes('--seconds') ? Number(args[args.indexOf('--seconds') + 1]) : 6;
const chromiumPath = process.env.SWEET_CHROMIUM || '/usr/bin/chromium';
const VIEW = {width: 1280, height: 720};
const QUIET = '?consent=stored&ads=nofill';
const LAUNCH = {
  executablePath: chromiumPath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
};
const BUDGETS = {
  servedBytes: 1000000,    // the whole site as served compressed
  offlineFirstFrameMs: 300,
  cakeFps: 58,             // pixel ratio 2, software GL
  cakeFpsSlowCpu: 50,      // the same with the CPU slowed 4x
};

const median = list => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
const kb = n => (n / 1000).toFixed(1).padStart(8) + ' KB';

function worker(root) {
  const text = fs.readFileSync(path.join(root, 'sw.js'), 'utf8');
  return {build: /const BUILD = '([^']+)'/.exec(text)[1], files: JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(text)[1])};
}

async function firstFrame(page, query) {
  await page.goto(base + query);
  await page.waitForFunction(() => window.Module && Module.sweetFirstFrameMs, null, {timeout: 30000});
  return Math.round(await page.evaluate(() => Module.sweetFirstFrameMs));
}

async function keptOffline(page, build) {
  for (let i = 0; i < 150; i++) {
    const ok = await page.evaluate(async c => navigator.serviceWorker.controller !== null &&
      JSON.stringify(await caches.keys()) === JSON.stringify([c]), 'sweetsteps-' + build);
    if (ok) return;
    await page.waitForTimeout(200);
  }
  throw new Error('the service worker never kept the site');
}

// Frames the game drew per second in the cake scene, once it has settled (its instruction board shown).
async function cakeFps(browser, cpuRate) {
  const context = await browser.newContext({viewport: VIEW, deviceScaleFactor: 2, hasTouch: true});
  const page = await context.newPage();
  await firstFrame(page, QUIET + '&scene=3');
  await page.waitForFunction(() => Module.sweetScene() === 3, null, {timeout: 20000});
  const cdp = await context.newCDPSession(page);
  if (cpuRate > 1) await cdp.send('Emulation.setCPUThrottlingRate', {rate: cpuRate});
  await page.waitForTimeout(3000);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const f0 = await page.evaluate(() => [Module.sweetFrames(), performance.now()]);
  await page.waitForTimeout(seconds * 1000);
  const f1 = await page.evaluate(() => [Module.sweetFrames(), performance.now()]);
  await context.close();
  return {fps: (f1[0] - f0[0]) / ((f1[1] - f0[1]) / 1000), size};
}

let base = '';
(async () => {
  const {startServer, ENCODINGS} = await import(path.join(__dirname, 'serve.mjs'));
  const w = worker(site);
  const files = w.files.concat('sw.js');

  console.log('size as served (every file a visit fetches):');
  let raw = 0, br = 0, gz = 0;
  for (const f of files) {
    const body = fs.readFileSync(path.join(site, f));
    const b = ENCODINGS.br(body).length, g = ENCODINGS.gzip(body).length;
    raw += body.length; br += b; gz += g;
    console.log(`  ${f.padEnd(24)} ${kb(body.length)} raw ${kb(g)} gzip ${kb(b)} brotli`);
  }
  console.log(`  ${'total'.padEnd(24)} ${kb(raw)} raw ${kb(gz)} gzip ${kb(br)} brotli`);

  const server = await startServer(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  for (const f of files)  // the server compresses each file once: not inside the timings
    for (const encoding of ['br', 'gzip'])
      await new Promise((ok, fail) => require('node:http').get(base + f, {headers: {'accept-encoding': encoding}}, r => r.resume().on('end', ok)).on('error', fail));
  const browser = await chromium.launch(LAUNCH);

  const firstVisits = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.newContext({viewport: VIEW, hasTouch: true});
    firstVisits.push(await firstFrame(await context.newPage(), QUIET));
    await context.close();
  }
  const context = await browser.newContext({viewport: VIEW, hasTouch: true});
  const page = await context.newPage();
  await firstFrame(page, QUIET);
  await keptOffline(page, w.build);
  await context.setOffline(true);
  const offline = [];
  for (let i = 0; i < 5; i++) offline.push(await firstFrame(page, QUIET));
  await context.close();

  const cake = await cakeFps(browser, 1);
  const slow = await cakeFps(browser, 4);
  await browser.close();
  server.close();

  const rows = [
    ['site as served (brotli)', `${(br / 1e6).toFixed(2)} MB`, `<= ${BUDGETS.servedBytes / 1e6} MB`, br <= BUDGETS.servedBytes],
    ['first frame, first visit', `${median(firstVisits)} ms`, '', null],
    ['first frame, offline cache', `${median(offline)} ms`, `<= ${BUDGETS.offlineFirstFrameMs} ms`, median(offline) <= BUDGETS.offlineFirstFrameMs],
    [`cake, ratio 2 (${cake.size.join('x')})`, `${cake.fps.toFixed(1)} fps`, `>= ${BUDGETS.cakeFps} fps`, cake.fps >= BUDGETS.cakeFps],
    ['cake, ratio 2, CPU 4x slower', `${slow.fps.toFixed(1)} fps`, `>= ${BUDGETS.cakeFpsSlowCpu} fps`, slow.fps >= BUDGETS.cakeFpsSlowCpu],
  ];
  console.log('\nfigure                              measured      budget');
  for (const [name, value, budget, ok] of rows)
    console.log(`  ${name.padEnd(32)} ${value.padStart(10)}   ${budget.padEnd(10)} ${ok === null ? '' : ok ? 'ok' : 'OVER'}`);
  console.log(`  (first frames: first visits ${firstVisits.join(', ')} ms; offline ${offline.join(', ')} ms)`);
})().catch(e => {
  console.error(e);
  process.exit(1);
});
