// Draws the page's PNG icons (web/icon-192.png, web/icon-512.png) from web/icon.svg with
// Debian's Chromium, for the web app manifest and a phone's home screen. Run again when the
// icon changes:  node tools/web/test/make-icons.mjs
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from './page.mjs';

const web = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'web');
const svg = readFileSync(join(web, 'icon.svg'), 'utf8');
const browser = await launchBrowser();
try {
  for (const size of [192, 512]) {
    const page = await browser.newPage();
    await page.setViewport({ width: size, height: size });
    await page.setContent(`<html><body style="margin:0;background:transparent">
      <img width="${size}" height="${size}" style="display:block"
           src="data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}"></body></html>`);
    await page.screenshot({ path: join(web, `icon-${size}.png`), omitBackground: true });
    await page.close();
  }
} finally {
  await browser.close();
}
