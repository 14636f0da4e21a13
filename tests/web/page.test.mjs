// The game in a real headless Chromium, played with touches as a child would: the way in, a drag
// in the house with a second finger down, a reload and a lost network that keep what was made,
// and the browser's own reactions to pinches and long presses kept off.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {drag, folder, launch, object, onPage, openPage, sleep, startServer, state, tap, touches,
  waitForScene} from './browser.mjs';

let browser, server;

before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// An item (anything with an item body) by name: a drop may give it a new parent.
function item(s, name) {
  const o = s.objects.find((x) => x.name === name && x.components.GroundDetect);
  if (!o) throw new Error(`no item ${name} in the scene ${s.scene}`);
  return o;
}

// An item of the house well inside the page, and its place on the page.
async function itemInSight(page) {
  const s = await state(page);
  const view = await page.evaluate(() => [innerWidth, innerHeight]);
  for (const o of s.objects.filter((x) => x.components.GroundDetect && x.activeInHierarchy)) {
    const at = await onPage(page, o.position);
    if (at[0] > 300 && at[0] < view[0] - 100 && at[1] > 150 && at[1] < view[1] - 150) return {o, at};
  }
  throw new Error('no item of the house in sight');
}

test('the way in by touch: splash, menu, play, the bus stop, with no console error', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems, touch} = await openPage(context, server.url);
  assert.equal((await state(page)).scene, 'splash');
  assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [2048, 1280],
    'the canvas has the device\'s own pixels');
  // The splash's first tap opens the sound.
  await tap(touch, await onPage(page, [0, 0]));
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', {timeout: 10000});
  await waitForScene(page, 'menu');
  await sleep(500);
  const play = object(await state(page), 'Canvas/PlayBtn');
  await tap(touch, await onPage(page, play.position));
  await waitForScene(page, 'busstop', 20000);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a touch drag moves an item in the house, a second finger leaves it whole, and a reload ' +
     'and a lost network keep it where it was left', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems, touch} = await openPage(context, server.url + '?scene=house');
  await sleep(1500);
  const {o, at} = await itemInSight(page);
  const name = o.name;

  // The first finger takes the item; a second comes down elsewhere and wanders while the first
  // goes on 150 pixels to the left, where it lets go.
  const other = [60, 60];
  await touches(touch, 'touchStart', [at]);
  await sleep(100);
  await touches(touch, 'touchMove', [[at[0] - 30, at[1]]]);
  await sleep(50);
  await touches(touch, 'touchStart', [[at[0] - 30, at[1]], other]);
  for (let i = 1; i <= 12; ++i) {
    await touches(touch, 'touchMove', [[at[0] - 30 - 10 * i, at[1]], [other[0] + 30 * i, other[1] + 15 * i]]);
    await sleep(30);
  }
  await sleep(100);
  const held = await onPage(page, item(await state(page), name).position);
  assert.ok(Math.abs(held[0] - (at[0] - 150)) < 12 && Math.abs(held[1] - at[1]) < 12,
    `the item follows the first finger alone: at ${held}, the first finger at ${[at[0] - 150, at[1]]}`);
  await touches(touch, 'touchEnd', []);
  await sleep(2500);  // it falls and comes to rest; the place is written within a second
  const moved = item(await state(page), name);
  const movedAt = await onPage(page, moved.position);
  assert.ok(at[0] - movedAt[0] > 60, `the item stays where it was let go: x ${movedAt[0]}, from ${at[0]}`);

  // A reload: the same place, the item where it was left.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction('window.cloverFirstPicture > 0', {timeout: 30000});
  await sleep(500);
  const reloaded = item(await state(page), name);
  assert.ok(Math.abs(reloaded.position[0] - moved.position[0]) < 0.05,
    `kept over a reload: x ${reloaded.position[0]}, left at ${moved.position[0]}`);

  // No network at all: the page still opens and plays from what the service worker kept.
  await server.stop();
  await page.reload();
  await page.waitForFunction('window.cloverFirstPicture > 0', {timeout: 30000});
  await sleep(500);
  const offline = await state(page);
  assert.equal(offline.scene, 'house');
  assert.ok(Math.abs(item(offline, name).position[0] - moved.position[0]) < 0.05);
  const again = await itemInSight(page);
  await drag(touch, again.at, [again.at[0] - 150, again.at[1]]);
  await sleep(1500);
  assert.notDeepEqual(item(await state(page), again.o.name).position, again.o.position,
    'offline, an item still moves');
  assert.deepEqual(problems.filter((p) => !/ERR_CONNECTION_REFUSED|Failed to load resource/.test(p)), []);
  server = await startServer();  // for the tests after this one
  await context.close();
});

test('a pinch, a long press and a double tap neither zoom nor scroll nor open a menu', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems, touch} = await openPage(context, server.url + '?scene=house');
  await page.evaluate(() => {
    window.menus = 0;
    // Seen after the page's own handlers: a menu the page let through.
    window.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) ++window.menus; });
  });
  const centre = [512, 320];
  await touch.send('Input.synthesizePinchGesture',
    {x: centre[0], y: centre[1], scaleFactor: 2.5, relativeSpeed: 800, gestureSourceType: 'touch'});
  await touches(touch, 'touchStart', [[400, 300], [600, 300]]);
  for (let i = 1; i <= 8; ++i) {
    await touches(touch, 'touchMove', [[400 - 20 * i, 300 - 10 * i], [600 + 20 * i, 300 + 10 * i]]);
    await sleep(30);
  }
  await touches(touch, 'touchEnd', []);
  await touch.send('Input.synthesizeScrollGesture',
    {x: centre[0], y: centre[1], yDistance: -300, xDistance: -200, gestureSourceType: 'touch'});
  await touches(touch, 'touchStart', [[200, 200]]);
  await sleep(1500);  // a long press
  await touches(touch, 'touchEnd', []);
  await touch.send('Input.synthesizeTapGesture', {x: 300, y: 200, tapCount: 2, gestureSourceType: 'touch'});
  await sleep(300);
  const view = await page.evaluate(() => ({
    scale: visualViewport.scale, x: scrollX + visualViewport.offsetLeft,
    y: scrollY + visualViewport.offsetTop, menus: window.menus, selected: String(getSelection()),
  }));
  assert.deepEqual(view, {scale: 1, x: 0, y: 0, menus: 0, selected: ''});
  assert.deepEqual(problems, []);
  await context.close();
});

test('storage the browser refuses is one error line, and the game plays on', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems, touch} = await openPage(context, server.url + '?scene=house', {
    before: (p) => p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('refused', 'SecurityError'); }});
    }),
  });
  await sleep(1000);
  const {o, at} = await itemInSight(page);
  await drag(touch, at, [at[0] - 150, at[1]]);
  await sleep(2500);  // written (into memory only) at least once
  assert.notDeepEqual(item(await state(page), o.name).position, o.position, 'the game plays on');
  assert.equal(problems.length, 1, problems.join('\n'));
  assert.match(problems[0], /storage/);
  await context.close();
});

test('a hidden page runs no frames and its sound is suspended until it is shown again', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems, touch} = await openPage(context, server.url + '?scene=house');
  await tap(touch, [30, 600]);  // opens the sound
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', {timeout: 10000});
  const other = await context.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, {timeout: 10000});
  await sleep(300);
  const hidden = (await state(page)).frame;
  await sleep(1500);
  assert.equal((await state(page)).frame, hidden, 'no frames while hidden');
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
  await page.bringToFront();
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', {timeout: 10000});
  await sleep(500);
  assert.ok((await state(page)).frame > hidden, 'frames again once shown');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a damaged settings file in the browser\'s storage is set aside with one error line', async () => {
  const context = await browser.createBrowserContext();
  const first = await openPage(context, server.url + '?scene=house');
  await first.page.evaluate(() => new Promise((done) => {
    FS.writeFile('/data/settings.json', '{"ConsentSet": ');
    FS.syncfs(false, done);
  }));
  await first.page.close();
  const {page, problems} = await openPage(context, server.url + '?scene=house');
  await sleep(1000);
  assert.equal(problems.length, 1, problems.join('\n'));
  assert.match(problems[0], /settings/);
  const kept = await page.evaluate(() => FS.readdir('/data').filter((f) => f.includes('damaged')));
  assert.equal(kept.length, 1, 'the damaged file is kept aside, not lost');
  await context.close();
});

test('a new build served replaces the one the service worker kept', async () => {
  const copy = mkdtempSync(join(tmpdir(), 'clover-web-'));
  cpSync(folder, copy, {recursive: true});
  const site = await startServer(copy);
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context, site.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller, {timeout: 10000});
  // The next build: another page and another name in its service worker.
  writeFileSync(join(copy, 'index.html'),
    readFileSync(join(copy, 'index.html'), 'utf8').replace('<title>', '<meta name="build" content="next"><title>'));
  writeFileSync(join(copy, 'sw.js'),
    readFileSync(join(copy, 'sw.js'), 'utf8').replace(/const BUILD = "[^"]*"/, 'const BUILD = "next"'));
  await page.reload();  // finds the new service worker, which fetches the new build and takes over
  await page.waitForFunction(async () => (await caches.keys()).join() === 'clover-farm-next',
    {timeout: 20000, polling: 200});
  await page.reload();
  await page.waitForFunction('window.cloverFirstPicture > 0', {timeout: 30000});
  assert.equal(await page.evaluate(() => document.querySelector('meta[name=build]')?.content), 'next');
  await context.close();
  await site.stop();
  rmSync(copy, {recursive: true, force: true});
});
