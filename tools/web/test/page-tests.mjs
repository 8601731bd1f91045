// The browser build played in a real browser: Debian's Chromium, headless, software WebGL 2.
// Real touches, mouse clicks and keys go to the page's canvas; where to aim them and what
// they did is read from the page's probe (app/web_probe.cpp) and from its localStorage.
// Every test fails on any console error or warning, WebGL message, failed request or
// request off the page server, and on a set GL error flag.
//
//   node tools/web/test/page-tests.mjs BUILD_DIR [NAME_PART]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, openGame, pictureDistance, pictureSpread, serve, sleep } from './page.mjs';

const [dir, only = ''] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node page-tests.mjs BUILD_DIR [NAME_PART]');
  process.exit(2);
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

// The game in a fresh browser profile (empty localStorage, no service worker).
async function fresh(browser, server, options) {
  const context = await browser.createBrowserContext();
  const game = await openGame(browser, server.origin, { ...options, context });
  game.context = context;
  return game;
}

async function noFaults(game) {
  const { glError } = await game.state();
  check(glError === 0, `GL error flag ${glError}`);
  check(game.problems.length === 0, `the page reported:\n  ${game.problems.join('\n  ')}`);
}

// Slides the ball through the level the probe solves, by arrow keys or by touch swipes.
async function playPathLevel(game, by) {
  const path = await game.probe('path');
  check(path.found && path.moves.length > 0, `a solvable level: ${JSON.stringify(path)}`);
  const keys = { up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' };
  const { screen } = await game.state();
  const dpr = await game.page.evaluate(() => window.devicePixelRatio);
  // From the middle of the grid, a fifth of the screen's short side.
  const cx = screen[0] / 2 / dpr, cy = screen[1] / 2 / dpr;
  const reach = Math.min(screen[0], screen[1]) / 5 / dpr;
  const along = { up: [0, -1], down: [0, 1], left: [-1, 0], right: [1, 0] };
  for (const move of path.moves) {
    if (by === 'keys') {
      await game.page.keyboard.press(keys[move], { delay: 40 });
    } else {
      const [dx, dy] = along[move];
      await game.page.touchscreen.touchStart(cx, cy);
      for (let i = 1; i <= 4; ++i) {
        await game.page.touchscreen.touchMove(cx + dx * reach * i / 4, cy + dy * reach * i / 4);
        await game.frames(1);
      }
      await game.page.touchscreen.touchEnd();
    }
    await game.frames(3);
    await game.waitFor((p) => !p.moving || p.completed, `the ball to stop after ${move}`, 20000, 'path');
  }
  const done = await game.waitFor((p) => p.completed, 'the level to be complete', 10000, 'path');
  // The level's end may bring a full-screen test ad up over the completion panel.
  await sleep(1200);
  await game.closeAdIfShown(by === 'keys' ? 'mouse' : 'touch');
  return done;
}

async function startTowerMatch(game, by) {
  await game.waitFor((e) => e.found && e.active, 'the setup screen', 20000, 'element Start');
  const tap = by === 'touch' ? (n) => game.tap(n) : (n) => game.click(n);
  await tap('Play alone');
  await tap('Start');
  await game.waitFor((t) => t.found && t.status === 1, 'the match to start', 20000, 'tower');
  await sleep(1500);  // the camera settles at its height
  // A first match opens with the one-time tutorial.
  if ((await game.probe('element Got it')).active) {
    await tap('Got it');
    await sleep(1500);  // the panel has gone and the camera stands still
  }
}

// Presses the block the probe names, holds it until it is picked up, drags it out along its
// length until it turns green, and lets go there.
async function pullBlock(game, by) {
  const tower = await game.probe('tower');
  check(tower.block, `a block to pull: ${JSON.stringify(tower)}`);
  const at = await game.toPage(tower.block.at);
  const pull = [];
  for (const p of tower.block.pull) pull.push(await game.toPage(p));
  const input = by === 'touch' ? game.page.touchscreen : game.page.mouse;
  const down = by === 'touch' ? () => input.touchStart(at.x, at.y) : async () => {
    await input.move(at.x, at.y);
    await input.down();
  };
  const move = by === 'touch' ? (p) => input.touchMove(p.x, p.y) : (p) => input.move(p.x, p.y);
  const up = by === 'touch' ? () => input.touchEnd() : () => input.up();
  await down();
  await game.waitFor((t) => t.block.pickedUp, 'the held block to be picked up', 5000, 'tower');
  let look = '';
  for (const p of pull) {
    await move(p);
    await game.frames(2);
    look = (await game.probe('tower')).block.look;
    if (look === 'green') break;
  }
  check(look === 'green', `the block turned green out of the tower, not ${look}`);
  await up();
}

const tests = {
  async 'the launcher opens each game with a click and a tap'(browser, server) {
    const byMouse = await fresh(browser, server, {});
    check((await byMouse.state()).scene === 'launcher', 'the launcher first');
    await byMouse.click('Tower');
    await byMouse.waitFor((s) => s.scene === 'tower', 'the tower game');
    await noFaults(byMouse);
    const byTouch = await fresh(browser, server, { touch: true });
    await byTouch.tap('Path');
    await byTouch.waitFor((s) => s.scene === 'path', 'the path game');
    await noFaults(byTouch);
  },

  async 'path level 1 played with the arrow keys, kept over a reload'(browser, server) {
    const game = await fresh(browser, server, { query: '?game=path&seed=5' });
    check((await game.probe('element Level caption')).text === 'Level 1', 'level 1 first');
    await playPathLevel(game, 'keys');
    const next = await game.waitFor((e) => e.active, 'the completion panel', 10000, 'element Next level');
    check(next.active, 'the completion panel with its Next level button');
    const points = await game.stored('POINTS');
    check(points > 0, `points earned and kept in localStorage: ${points}`);
    await game.click('Next level');
    await game.waitFor((e) => e.text === 'Level 2', 'level 2', 10000, 'element Level caption');
    await noFaults(game);
    await game.page.reload({ waitUntil: 'load' });
    await game.waitFor((s) => s.framesDrawn > 0, 'the first frame after the reload', 60000);
    const caption = await game.probe('element Level caption');
    check(caption.text === 'Level 2', `the level kept over the reload: ${caption.text}`);
    check((await game.stored('POINTS')) === points, 'the points kept over the reload');
    await noFaults(game);
  },

  async 'path level 1 played with touch swipes'(browser, server) {
    const game = await fresh(browser, server, { query: '?game=path&seed=9', touch: true, scale: 2,
                                                width: 412, height: 860 });
    await playPathLevel(game, 'swipes');
    await game.waitFor((e) => e.active, 'the completion panel', 10000, 'element Next level');
    check((await game.stored('POINTS')) > 0, 'points earned');
    await noFaults(game);
  },

  async 'tower: a block held, dragged out green and let go by touch pays coins, kept over a reload'(browser, server) {
    const game = await fresh(browser, server, { query: '?game=tower&seed=3', touch: true, scale: 2,
                                                width: 412, height: 860 });
    await startTowerMatch(game, 'touch');
    const before = (await game.stored('COINS')) || 0;
    await pullBlock(game, 'touch');
    await game.waitFor((t) => t.blocksDiscard === 1, 'the turn to count the block', 10000, 'tower');
    const after = await game.stored('COINS');
    check(after === before + 2, `2 coins for the block: ${before} -> ${after}`);
    await game.waitFor((t) => t.coinsShown === String(after), 'the coins shown', 5000, 'tower');
    await noFaults(game);
    await game.page.reload({ waitUntil: 'load' });
    await game.waitFor((s) => s.framesDrawn > 0, 'the first frame after the reload', 60000);
    const shown = await game.waitFor((t) => t.found && t.coinsShown !== undefined, 'the tower', 20000, 'tower');
    check(shown.coinsShown === String(after), `the coins kept over the reload: ${shown.coinsShown}`);
    await noFaults(game);
  },

  async 'tower: the same pull with the mouse, and two fingers pinch the camera'(browser, server) {
    const game = await fresh(browser, server, { query: '?game=tower&seed=4' });
    await startTowerMatch(game, 'mouse');
    await pullBlock(game, 'mouse');
    await game.waitFor((t) => t.blocksDiscard === 1, 'the turn to count the block', 10000, 'tower');
    check((await game.stored('COINS')) === 2, '2 coins');
    await noFaults(game);

    const touch = await fresh(browser, server, { query: '?game=tower&seed=4', touch: true });
    await startTowerMatch(touch, 'touch');
    const fov = (await touch.probe('tower')).fov;
    // Two fingers on the sky, spread apart: zoom in (a narrower view).
    const a = await touch.page.touchscreen.touchStart(250, 120);
    const b = await touch.page.touchscreen.touchStart(290, 120);
    for (let i = 1; i <= 10; ++i) {
      await a.move(250 - i * 12, 120);
      await b.move(290 + i * 12, 120);
      await touch.frames(2);
    }
    await a.end();
    await b.end();
    await touch.frames(10);
    const zoomed = (await touch.probe('tower')).fov;
    check(zoomed < fov - 1, `the pinch narrowed the view: ${fov} -> ${zoomed}`);
    await noFaults(touch);
  },

  async 'the canvas fills the page at its pixel ratio and follows a turn of the phone'(browser, server) {
    const game = await fresh(browser, server, { query: '?game=path', scale: 3, width: 360, height: 740, touch: true });
    const sized = async () => game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight,
               innerW: innerWidth, innerH: innerHeight };
    });
    let s = await sized();
    check(s.cssW === s.innerW && s.cssH === s.innerH, `the canvas fills the page: ${JSON.stringify(s)}`);
    check(s.w === s.innerW * 3 && s.h === s.innerH * 3, `drawn at the pixel ratio: ${JSON.stringify(s)}`);
    check(JSON.stringify((await game.state()).screen) === JSON.stringify([s.w, s.h]), 'the game sees the canvas');
    await game.page.setViewport({ width: 740, height: 360, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await game.waitFor((st) => st.screen[0] === 2220 && st.screen[1] === 1080, 'the turned screen', 10000);
    s = await sized();
    check(s.w === 2220 && s.h === 1080 && s.cssW === 740, `the canvas turned with the page: ${JSON.stringify(s)}`);
    const drawn = (await game.state()).framesDrawn;
    await game.waitFor((st) => st.framesDrawn > drawn, 'a frame at the new size', 10000);
    await noFaults(game);
  },

  async 'game time stands still while the page is hidden'(browser, server) {
    const game = await fresh(browser, server, { query: '?game=tower' });
    // As a browser hides a page: its visibility changes, and it gets no animation frames
    // until it is shown again.
    const setHidden = (hidden) => game.page.evaluate((h) => {
      if (!window.realAnimationFrame) {
        window.realAnimationFrame = window.requestAnimationFrame;
        window.heldFrames = [];
        window.requestAnimationFrame = (f) => (window.pageHidden ? window.heldFrames.push(f)
                                                                 : window.realAnimationFrame(f));
      }
      window.pageHidden = h;
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
      if (!h) for (const f of window.heldFrames.splice(0)) window.realAnimationFrame(f);
    }, hidden);
    await sleep(500);
    const before = await game.state();
    await setHidden(true);
    await sleep(1500);
    const still = await game.state();
    check(still.steps <= before.steps + 2, `no frames while hidden: ${before.steps} -> ${still.steps}`);
    const shown = Date.now();
    await setHidden(false);
    await game.waitFor((s) => s.steps > still.steps + 2, 'frames again');
    const back = await game.state();
    // The frames after the pause carry the time since it was shown, not the second and a half
    // it was hidden (nor the 0.1 s a long frame is cut to).
    const real = back.realSeconds - still.realSeconds, wall = (Date.now() - shown) / 1000;
    check(real < wall + 0.05, `its clock went on from where it stood: ${real} s of frames in ${wall} s`);
    await noFaults(game);
  },

  async 'a lost WebGL context is restored and the match goes on'(browser, server) {
    const game = await fresh(browser, server, { query: '?game=tower&seed=3' });
    await startTowerMatch(game, 'mouse');
    await pullBlock(game, 'mouse');
    await game.waitFor((t) => t.blocksDiscard === 1, 'the turn to count the block', 10000, 'tower');
    await sleep(2500);  // the new block has landed on top and the picture stands still
    const before = await game.picture();
    check(pictureSpread(before) > 20, 'a picture to compare with');
    await game.page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await game.waitFor((s) => s.contextLost, 'the page to see the context lost');
    await sleep(300);
    await game.page.evaluate(() => window.loseContext.restoreContext());
    const restored = await game.waitFor((s) => s.contextsRestored === 1 && !s.contextLost, 'the context back');
    await game.waitFor((s) => s.framesDrawn > restored.framesDrawn, 'a frame drawn again');
    const tower = await game.probe('tower');
    check(tower.status === 1 && tower.blocksDiscard === 1 && tower.coinsShown === '2',
          `the same match: ${JSON.stringify(tower)}`);
    // The same picture is there again.
    await sleep(500);
    const after = await game.picture();
    check(pictureDistance(before, after) < 8, `the restored picture is the one before: ${pictureDistance(before, after)} apart`);
    await noFaults(game);
  },

  async 'sound starts at the first touch, and a store link opens a new tab'(browser, server) {
    const game = await fresh(browser, server, { query: '?game=path', touch: true });
    await sleep(300);
    check(!(await game.state()).audio, 'silent before any touch');
    const opened = new Promise((resolve) => {
      game.context.on('targetcreated', (t) => resolve(t.url()));
      setTimeout(() => resolve(null), 15000);
    });
    // The promotion card of the completion panel is not up yet: skip the level by playing it.
    await playPathLevel(game, 'swipes');
    await game.waitFor((s) => s.audio, 'the sound device open after the touches');
    const audio = await game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                 Module.SDL2.audioContext.state);
    check(audio === 'running', `the page's audio running: ${audio}`);
    await game.waitFor((e) => e.active, 'the completion panel', 10000, 'element Next level');
    const carousel = await game.waitFor((e) => e.found && e.active, 'the promotion card', 10000,
                                        'element Carousel');
    const p = await game.toPage(carousel.centre);
    await game.page.touchscreen.tap(p.x, p.y);
    const url = await opened;
    check(url && url.startsWith('https://store.example/apps/details?id='), `the store page in a new tab: ${url}`);
    await noFaults(game);
  },

  async 'installable and offline: the manifest, and the service worker keeps every file'(browser, server) {
    const manifest = JSON.parse(readFileSync(join(dir, 'manifest.webmanifest'), 'utf8'));
    check(manifest.name === 'Teeter & Glide' && manifest.display === 'fullscreen' &&
          manifest.orientation === 'portrait', `the manifest: ${JSON.stringify(manifest)}`);
    check(manifest.icons.some((i) => i.sizes === '512x512') && manifest.icons.some((i) => i.sizes === '192x192'),
          'icons for a home screen');
    // Its own server, stopped once the worker has kept the files.
    const own = await serve(dir);
    const context = await browser.createBrowserContext();
    const game = await openGame(browser, own.origin, { query: '?game=path', context });
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    // Chromium's own verdict on whether the page can be installed (manifest, icons, worker).
    const session = await game.page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    // (The test's throwaway profile counts as a private window, which installs nothing.)
    const errors = installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
    check(errors.length === 0, `installable: ${JSON.stringify(errors)}`);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 })
      .catch(async () => { await game.page.reload({ waitUntil: 'load' }); });
    await game.page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('teeterglide-')));
      return (await cache.keys()).length;
    }).then((n) => check(n >= 9, `every file kept: ${n}`));
    own.close();
    await sleep(300);
    game.problems.length = 0;
    const offline = await openGame(browser, own.origin, { query: '?game=tower', context });
    check((await offline.state()).scene === 'tower', 'the game plays with the server gone');
    await noFaults(offline);
  },

  async 'a first visit downloads at most 1.2 MB gzipped'() {
    const files = ['index.html', 'teeterglide.js', 'teeterglide.wasm', 'teeterglide.data', 'manifest.webmanifest',
                   'sw.js', 'icon.svg'];
    let total = 0;
    const sizes = [];
    for (const f of files) {
      const n = gzipSync(readFileSync(join(dir, f)), { level: 9 }).length;
      sizes.push(`${f} ${n}`);
      total += n;
    }
    console.log(`  first visit, gzipped: ${total} bytes (${sizes.join(', ')})`);
    check(total <= 1200000, `${total} bytes gzipped`);
  },
};

const server = await serve(dir);
const browser = await launchBrowser();
let passed = 0, failed = 0;
try {
  for (const [name, test] of Object.entries(tests)) {
    if (only && !name.includes(only)) continue;
    const started = Date.now();
    try {
      await test(browser, server);
      ++passed;
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)\n  ${error.stack || error}`);
    }
    for (const c of browser.browserContexts()) if (c !== browser.defaultBrowserContext()) await c.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`web-test: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
