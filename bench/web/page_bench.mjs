// The page's figures in headless Chromium (scripts/web.sh bench): what a first visit transfers
// (each file compressed as a server would send it, gzip and brotli), page open to first picture
// from a local server with a cold and a warm cache, a place's frame of logic and physics, and the
// page's memory after playing. Prints one line per figure.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';
import {folder, launch, onPage, openPage, sleep, startServer, state, tablet, drag} from '../../tests/web/browser.mjs';

function files(dir) {
  return readdirSync(dir).flatMap((f) => {
    const p = join(dir, f);
    return statSync(p).isDirectory() ? files(p) : [p];
  });
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
let raw = 0, gz = 0, br = 0;
for (const f of files(folder)) {
  const body = readFileSync(f);
  raw += body.length;
  gz += gzipSync(body, {level: 9}).length;
  br += brotliCompressSync(body, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length;
}
console.log(`first visit transfers: ${mb(gz)} gzip, ${mb(br)} brotli (${mb(raw)} uncompressed; target 8 MB)`);

const server = await startServer();
const browser = await launch();
const runs = Number(process.env.CLOVER_BENCH_RUNS || 5);
const cold = [], warm = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context, server.url);
  cold.push(await page.evaluate(() => window.cloverFirstPicture));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(1500);  // the service worker has every file
  await page.reload();
  await page.waitForFunction('window.cloverFirstPicture > 0', {timeout: 30000});
  warm.push(await page.evaluate(() => window.cloverFirstPicture));
  await context.close();
}
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
console.log(`page open to first picture: ${median(cold).toFixed(0)} ms cold, ${median(warm).toFixed(0)} ms warm ` +
  `(median of ${runs}; targets 1500 and 500 ms)`);

const context = await browser.createBrowserContext();
const {page, touch} = await openPage(context, server.url + '?scene=house', {viewport: tablet});
await sleep(1000);
const s = await state(page);
const items = s.objects.filter((o) => o.components.GroundDetect && o.activeInHierarchy);
for (const o of items.slice(0, 6)) {
  const at = await onPage(page, o.position);
  if (at[0] > 100 && at[0] < 924 && at[1] > 100 && at[1] < 540) await drag(touch, at, [at[0] - 100, at[1]]);
}
await sleep(2000);
const cdp = await page.createCDPSession();
await cdp.send('HeapProfiler.collectGarbage');
await cdp.send('Performance.enable');
const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
const wasm = await page.evaluate(() => HEAP8.buffer.byteLength);
console.log(`memory after playing in the house: ${mb(wasm)} WebAssembly + ${mb(metrics.JSHeapUsedSize || 0)} ` +
  `script heap (target 128 MB)`);
for (const scene of ['house', 'farmyard', 'barn', 'busstop']) {
  const us = await page.evaluate((name) => {
    const size = lengthBytesUTF8(name) + 1, at = _malloc(size);
    stringToUTF8(name, at, size);
    const r = Module._clover_bench_frame(at, 600);
    _free(at);
    return r;
  }, scene);
  console.log(`frame of ${scene} (logic and physics): ${us.toFixed(1)} us`);
}
await context.close();
await browser.close();
await server.stop();
