// The browser build's figures for docs/PERFORMANCE.md, from headless Chromium on this machine
// (software WebGL 2 through SwiftShader): what a first visit downloads, the time from
// navigation to the first drawn frame, and the program's time per animation frame at rest and
// while a tower block is dragged.
//
//   node tools/web/test/figures.mjs BUILD_DIR [LOADS]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, openGame, serve, sleep } from './page.mjs';

const [dir, loadsText = '5'] = process.argv.slice(2);
const loads = Number(loadsText);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fixed = (x, n = 1) => Number(x).toFixed(n);

console.log('## Download (a first visit)\n');
console.log('| file | bytes | gzipped |\n|---|---|---|');
let raw = 0, packed = 0;
for (const f of ['index.html', 'teeterglide.js', 'teeterglide.wasm', 'teeterglide.data', 'manifest.webmanifest',
                 'sw.js', 'icon.svg']) {
  const bytes = readFileSync(join(dir, f));
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`| ${f} | ${bytes.length} | ${gz} |`);
}
console.log(`| all | ${raw} | ${packed} |\n`);

const server = await serve(dir);
const browser = await launchBrowser();
try {
  console.log('## Navigation to the first drawn frame\n');
  console.log(`| page | median of ${loads} loads | range |\n|---|---|---|`);
  for (const [name, query] of [['launcher', ''], ['tower', '?game=tower'], ['path', '?game=path']]) {
    const times = [];
    for (let i = 0; i < loads; ++i) {
      const context = await browser.createBrowserContext();
      const game = await openGame(browser, server.origin, { query, context });
      times.push((await game.state()).firstFrameMs);
      await context.close();
    }
    console.log(`| ${name} | ${fixed(median(times), 0)} ms | ${fixed(Math.min(...times), 0)} to ${fixed(Math.max(...times), 0)} ms |`);
  }

  // A tower match at rest, then with a block held and swung out and back inside the tower;
  // at the phone-like size and at a small one, where the software rasteriser's share is small.
  const rows = [];
  for (const [width, height] of [[540, 960], [180, 320]]) {
    const context = await browser.createBrowserContext();
    const game = await openGame(browser, server.origin, { query: '?game=tower&seed=3', context, width, height });
    await game.waitFor((e) => e.found && e.active, 'the setup screen', 20000, 'element Start');
    await game.click('Play alone');
    await game.click('Start');
    await game.waitFor((t) => t.found && t.status === 1, 'the match', 20000, 'tower');
    await sleep(1500);
    if ((await game.probe('element Got it')).active) {
      await game.click('Got it');
      await sleep(1500);
    }
    const measure = async (seconds, during = async () => sleep(seconds * 1000)) => {
      const a = await game.state();
      const t0 = Date.now();
      await during();
      const b = await game.state();
      const wall = (Date.now() - t0) / 1000;
      const steps = b.steps - a.steps, drawn = b.framesDrawn - a.framesDrawn;
      return { stepsPerSecond: steps / wall, drawnPerSecond: drawn / wall,
               msPerStep: (b.totalStepMs - a.totalStepMs) / Math.max(steps, 1),
               physicsMs: (b.totalPhysicsMs - a.totalPhysicsMs) / Math.max(steps, 1),
               renderMs: (b.totalRenderMs - a.totalRenderMs) / Math.max(steps, 1),
               msPerDrawn: drawn ? (b.totalDrawnStepMs - a.totalDrawnStepMs) / drawn : 0 };
    };
    await sleep(3000);  // the tower at rest
    const rest = await measure(5);
    const tower = await game.probe('tower');
    const at = await game.toPage(tower.block.at);
    const pull = [];
    for (const p of tower.block.pull) pull.push(await game.toPage(p));
    await game.page.mouse.move(at.x, at.y);
    await game.page.mouse.down();
    await game.waitFor((t) => t.block.pickedUp, 'the block picked up', 5000, 'tower');
    const drag = await measure(5, async () => {
      const end = Date.now() + 5000;
      for (let i = 0; Date.now() < end; ++i) {
        const p = pull[2 + (i % 12 < 6 ? i % 6 : 6 - (i % 6))];  // out and back, still in the tower
        await game.page.mouse.move(p.x, p.y);
        await game.frames(1);
      }
    });
    await game.page.mouse.up();
    rows.push([`${width} x ${height}, at rest`, rest], [`${width} x ${height}, a block dragged`, drag]);
    if (game.problems.length) console.log(`\nproblems: ${game.problems.join('; ')}`);
    await context.close();
  }
  console.log('\n## Frames of a tower match (12 floors, pixel ratio 1)\n');
  console.log('| | animation frames a second | frames drawn a second | program per frame | of it physics | of it drawing |');
  console.log('|---|---|---|---|---|---|');
  for (const [name, w] of rows) {
    console.log(`| ${name} | ${fixed(w.stepsPerSecond)} | ${fixed(w.drawnPerSecond)} | ${fixed(w.msPerStep, 2)} ms | ${fixed(w.physicsMs, 2)} ms | ${fixed(w.renderMs, 2)} ms |`);
  }
  console.log(`\n${await browser.version()}`);
} finally {
  await browser.close();
  server.close();
}
