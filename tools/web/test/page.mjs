// What the browser tests share: the build served on 127.0.0.1, Debian's Chromium headless
// (software WebGL 2 through SwiftShader), the game's page opened with its console watched,
// and the page's probe (app/web_probe.cpp) read.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import net from 'node:net';
import puppeteer from 'puppeteer-core';

const host = '127.0.0.1';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, host, () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, deadline) {
  while (Date.now() < deadline) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, host);
      socket.once('connect', () => { socket.destroy(); resolve(true); });
      socket.once('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`the page server did not start on ${host}:${port}`);
}

// Serves `dir` on loopback only (Debian's python3 has http.server).
export async function serve(dir) {
  const port = await freePort();
  const python = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const server = spawn(python, ['-m', 'http.server', String(port), '--bind', host, '--directory', dir],
                       { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  server.stderr.on('data', (d) => { log += d; });
  await waitForPort(port, Date.now() + 10000);
  return { origin: `http://${host}:${port}`, close: () => server.kill(), log: () => log };
}

// Debian's Chromium, headless. `args` go after the common ones. Sound waits for a first
// gesture, as on a phone, unless `audioWithoutGesture`.
export async function launchBrowser({ args: extra = [], audioWithoutGesture = false } = {}) {
  const args = [
    '--headless=new',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    ...(audioWithoutGesture ? [] : ['--autoplay-policy=user-gesture-required']),
    ...extra,
  ];
  // Chromium's sandbox refuses to start as root; anywhere else it stays on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
                            protocolTimeout: 120000 });
}

// Messages the game may print that are no fault.
const harmless = [
  // The browser's notice about the kind of audio node SDL2 plays through; nothing fails.
  /^The ScriptProcessorNode is deprecated/,
];

// Opens the game's page. `query` is the page's query string (?game=path&seed=3).
// The returned object records the console and every request that left the page server.
export async function openGame(browser, origin, { query = '', width = 540, height = 960, scale = 1,
                                                  touch = false, context = null } = {}) {
  const page = await (context || browser).newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
  const messages = [];
  const problems = [];
  page.on('console', (m) => {
    const text = m.text();
    messages.push(`${m.type()}: ${text}`);
    if ((m.type() === 'error' || m.type() === 'warning' || /WebGL|GL_|GL ERROR/.test(text)) &&
        !harmless.some((h) => h.test(text))) {
      problems.push(`console ${m.type()}: ${text}`);
    }
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => {
    const reason = r.failure()?.errorText || '';
    if (!/ERR_ABORTED/.test(reason)) problems.push(`request failed: ${r.url()} ${reason}`);
  });
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    const url = r.url();
    if (url.startsWith(`${origin}/`) || url.startsWith('data:') || url.startsWith('blob:')) r.continue();
    else { problems.push(`request off the page server: ${url}`); r.abort(); }
  });
  const started = Date.now();
  await page.goto(`${origin}/${query}`, { waitUntil: 'load', timeout: 60000 });
  const game = new Game(page, messages, problems, started);
  await game.waitFor((s) => s.framesDrawn > 0, 'the first frame', 60000);
  return game;
}

export class Game {
  constructor(page, messages, problems, started) {
    this.page = page;
    this.messages = messages;
    this.problems = problems;
    this.started = started;
  }

  async probe(query) {
    const text = await this.page.evaluate((q) => {
      if (typeof Module === 'undefined' || !Module.calledRun) return '{"started":false}';
      return Module.ccall('tg_probe', 'string', ['string'], [q]);
    }, query);
    return JSON.parse(text);
  }
  state() { return this.probe('state'); }

  // Waits until `check(state)` holds (state: the probe's "state", or `query`'s answer).
  async waitFor(check, what, timeoutMs = 20000, query = 'state') {
    const end = Date.now() + timeoutMs;
    let last;
    while (Date.now() < end) {
      last = await this.probe(query);
      if (last.started !== false && check(last)) return last;
      await sleep(50);
    }
    throw new Error(`timed out waiting for ${what}; last ${query}: ${JSON.stringify(last)}`);
  }

  // Lets `n` animation frames pass.
  frames(n) {
    return this.page.evaluate((count) => new Promise((resolve) => {
      let left = count;
      const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }), n);
  }

  // A screen point of the game (drawable pixels, origin at the bottom left) in the page's
  // CSS pixels (origin at the top left).
  async toPage([x, y]) {
    const { screen } = await this.state();
    const dpr = await this.page.evaluate(() => window.devicePixelRatio);
    return { x: x / dpr, y: (screen[1] - y) / dpr };
  }

  async centreOf(name) {
    const e = await this.probe(`element ${name}`);
    if (!e.found) throw new Error(`no element named ${name}`);
    return this.toPage(e.centre);
  }

  // A full-screen test ad is closed with its Close button once that works, as a player does.
  async closeAdIfShown(by = 'mouse') {
    if (!(await this.state()).adShown) return false;
    const end = Date.now() + 20000;
    while ((await this.state()).adShown) {
      if (Date.now() > end) throw new Error('the test ad did not close');
      const close = await this.probe('element Close');
      if (close.found && close.overlay) {
        const p = await this.toPage(close.centre);
        if (by === 'touch') await this.page.touchscreen.tap(p.x, p.y);
        else await this.page.mouse.click(p.x, p.y, { delay: 40 });
      }
      await sleep(400);
    }
    await this.frames(4);
    return true;
  }

  async click(name) {
    const p = await this.centreOf(name);
    await this.page.mouse.click(p.x, p.y, { delay: 60 });
    await this.frames(6);
  }

  async tap(name) {
    const p = await this.centreOf(name);
    await this.page.touchscreen.tap(p.x, p.y);
    await this.frames(6);
  }

  // localStorage as the game keeps it: "teeterglide.KEY" = "i:N" or "s:TEXT".
  async stored(key) {
    const raw = await this.page.evaluate((k) => localStorage.getItem('teeterglide.' + k), key);
    if (raw === null) return undefined;
    return raw.startsWith('i:') ? Number(raw.slice(2)) : raw.slice(2);
  }

  // The page's picture as a person sees it (a screenshot), shrunk to 32 x 32 grey levels.
  async picture() {
    const png = await this.page.screenshot({ encoding: 'base64' });
    return this.page.evaluate(async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = 32;
      c.height = 32;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0, 32, 32);
      const px = g.getImageData(0, 0, 32, 32).data;
      const grey = [];
      for (let i = 0; i < px.length; i += 4) grey.push((px[i] + px[i + 1] + px[i + 2]) / 3);
      return grey;
    }, png);
  }

  async screenshot(path) {
    await this.page.screenshot({ path });
  }
}

// How far apart two pictures are: the mean difference of their grey levels (0 to 255).
export function pictureDistance(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; ++i) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
}

// How much a picture varies: the spread of its grey levels (a blank page has none).
export function pictureSpread(a) {
  const mean = a.reduce((x, y) => x + y, 0) / a.length;
  return Math.sqrt(a.reduce((x, y) => x + (y - mean) * (y - mean), 0) / a.length);
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}
