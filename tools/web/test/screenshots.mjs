// Pictures of the browser build from headless Chromium: the launcher and both games, each in
// portrait and landscape, at a phone's pixel ratio of 2 (720 x 1280 and 1280 x 720 pixels).
//
//   node tools/web/test/screenshots.mjs BUILD_DIR OUT_DIR   (e.g. build-web docs/screenshots)
import { launchBrowser, openGame, serve, sleep } from './page.mjs';

const [dir, out] = process.argv.slice(2);
if (!dir || !out) {
  console.error('usage: node screenshots.mjs BUILD_DIR OUT_DIR');
  process.exit(2);
}

const shapes = [{ name: '720x1280', width: 360, height: 640 }, { name: '1280x720', width: 640, height: 360 }];

const server = await serve(dir);
const browser = await launchBrowser();
let failed = false;
try {
  for (const shape of shapes) {
    const open = async (query) => {
      const context = await browser.createBrowserContext();
      const game = await openGame(browser, server.origin, { query, width: shape.width, height: shape.height,
                                                            scale: 2, touch: true, context });
      return game;
    };
    const shoot = async (game, name) => {
      const file = `${out}/web-${name}-${shape.name}.png`;
      await game.screenshot(file);
      console.log(file);
      if (game.problems.length) {
        failed = true;
        console.error(game.problems.join('\n'));
      }
    };

    // The launcher once its pictures of the games are in.
    const launcher = await open('');
    await launcher.waitFor((e) => e.found, 'the launcher', 20000, 'element Tower');
    await sleep(4000);
    await shoot(launcher, 'launcher');

    // The path game's first level, the ball part-way through it.
    const path = await open('?game=path&seed=5');
    const { moves } = await path.probe('path');
    const keys = { up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' };
    for (const move of moves.slice(0, 3)) {
      await path.page.keyboard.press(keys[move], { delay: 40 });
      await path.frames(3);
      await path.waitFor((p) => !p.moving, 'the ball to stop', 20000, 'path');
    }
    await sleep(800);
    await shoot(path, 'path');

    // The tower game: a match, a block held out of the tower and green.
    const tower = await open('?game=tower&seed=3');
    await tower.waitFor((e) => e.found && e.active, 'the setup screen', 20000, 'element Start');
    await sleep(1500);
    await shoot(tower, 'tower-setup');
    await tower.tap('Play alone');
    await tower.tap('Start');
    await tower.waitFor((t) => t.found && t.status === 1, 'the match', 20000, 'tower');
    await sleep(1500);
    if ((await tower.probe('element Got it')).active) {
      await tower.tap('Got it');
      await sleep(1500);
    }
    const t = await tower.probe('tower');
    const at = await tower.toPage(t.block.at);
    await tower.page.touchscreen.touchStart(at.x, at.y);
    await tower.waitFor((s) => s.block.pickedUp, 'the block picked up', 5000, 'tower');
    for (const p of t.block.pull) {
      const q = await tower.toPage(p);
      await tower.page.touchscreen.touchMove(q.x, q.y);
      await tower.frames(2);
      if ((await tower.probe('tower')).block.look === 'green') break;
    }
    await sleep(300);
    await shoot(tower, 'tower');
    await tower.page.touchscreen.touchEnd();
  }
} catch (error) {
  failed = true;
  console.error(error);
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
