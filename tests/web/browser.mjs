// What the page tests share: the page served on 127.0.0.1, Debian's Chromium headless (found on
// the PATH, or CHROMIUM), touches through the DevTools protocol, and the game's state read through
// the page's exported state function (the headless runner's dump).
import {execFileSync} from 'node:child_process';
import puppeteer from 'puppeteer-core';
import {serve} from './serve.mjs';

export const folder = process.env.CLOVER_WEB_DIR || new URL('../../build/web', import.meta.url).pathname;

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on the PATH (set CHROMIUM)');
}

// A server that can be cut off at once, open connections and all ("the network is gone").
export async function startServer(from = folder) {
  const server = await serve(from, 0);
  const sockets = new Set();
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((ok) => { server.close(() => ok()); for (const s of sockets) s.destroy(); }),
  };
}

export async function launch() {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--mute-audio'];
  // Chromium refuses to start as root with its sandbox on; a user's run keeps the sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromiumPath(), headless: true, args, protocolTimeout: 60000});
}

// A tablet held sideways: touch only, at twice the pixel ratio.
export const tablet = {width: 1024, height: 640, deviceScaleFactor: 2, hasTouch: true, isMobile: true};

export async function openPage(browser, url, {viewport = tablet, before} = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.setViewport(viewport);
  if (before) await before(page);
  await page.goto(url);
  await page.waitForFunction('window.cloverFirstPicture > 0', {timeout: 30000});
  const touch = await page.createCDPSession();
  return {page, problems, touch};
}

export async function state(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._clover_state())));
}

export function object(s, path) {
  const o = s.objects.find((x) => x.path === path);
  if (!o) throw new Error(`no object ${path} in the scene ${s.scene}`);
  return o;
}

// An object's (or a world point's) place on the page, in CSS pixels.
export async function onPage(page, at) {
  return page.evaluate(([x, y]) => {
    const [px, py] = JSON.parse(UTF8ToString(Module._clover_to_screen(x, y)));
    return [px / devicePixelRatio, py / devicePixelRatio];
  }, at);
}

export async function waitForScene(page, scene, timeout = 20000) {
  await page.waitForFunction((name) => JSON.parse(UTF8ToString(Module._clover_state())).scene === name,
    {timeout, polling: 100}, scene);
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Touches: each finger's place in CSS pixels; `fingers` is the whole set down after the event.
export async function touches(cdp, type, fingers) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: fingers.map(([x, y], i) => ({x, y, id: i + 1, radiusX: 8, radiusY: 8})),
  });
}

export async function tap(cdp, [x, y]) {
  await touches(cdp, 'touchStart', [[x, y]]);
  await sleep(80);
  await touches(cdp, 'touchEnd', []);
}

// One finger from `from` to `to` in `steps` moves, a frame or so apart.
export async function drag(cdp, from, to, steps = 12) {
  await touches(cdp, 'touchStart', [from]);
  await sleep(100);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touches(cdp, 'touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
    await sleep(30);
  }
  await sleep(100);
  await touches(cdp, 'touchEnd', []);
}
