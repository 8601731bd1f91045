// Serves a built page on 127.0.0.1, opens it in Debian's Chromium (headless,
// software WebGL through SwiftShader), waits for the page's verdict in
// window.smokeResult, prints the console and takes a screenshot.
//
//   node tools/web/test/smoke.mjs DIR [PAGE] [SCREENSHOT]
//     DIR         folder to serve (the smoke build's output)
//     PAGE        page in DIR (default smoke.html)
//     SCREENSHOT  PNG to write (default /tmp/web-smoke.png)
//
// Environment: CHROMIUM (default /usr/bin/chromium), SMOKE_TIMEOUT_MS
// (default 60000). Exits 0 only if the page reported no failed check and
// threw nothing.
import { launchBrowser, serve } from './page.mjs';

const [dir, page_name = 'smoke.html', screenshot = '/tmp/web-smoke.png'] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node smoke.mjs DIR [PAGE] [SCREENSHOT]');
  process.exit(2);
}
const timeout_ms = Number(process.env.SMOKE_TIMEOUT_MS || 60000);

const lines = [];
let failed = false;
let browser;
let server;
try {
  server = await serve(dir);
  const { origin } = server;
  // The smoke page opens the audio device at once, with no one there to tap.
  browser = await launchBrowser({ args: ['--window-size=700,460'], audioWithoutGesture: true });
  const page = await browser.newPage();
  await page.setViewport({ width: 680, height: 420 });
  // Nothing but the page server may be reached.
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    if (url.startsWith(`${origin}/`) || url.startsWith('data:') || url.startsWith('blob:')) {
      request.continue();
    } else {
      lines.push(`blocked request: ${url}`);
      request.abort();
    }
  });
  page.on('console', (message) => lines.push(`console.${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => { failed = true; lines.push(`page error: ${error.message}`); });
  page.on('requestfailed', (request) => lines.push(`request failed: ${request.url()}`));

  const started = Date.now();
  await page.goto(`${origin}/${page_name}`, { waitUntil: 'load', timeout: timeout_ms });
  let result;
  try {
    await page.waitForFunction(() => window.smokeResult !== undefined, { timeout: timeout_ms });
    result = await page.evaluate(() => window.smokeResult);
  } catch (error) {
    result = { ok: 0, failed: 1, error: `no verdict: ${error.message}` };
  }
  const elapsed = Date.now() - started;
  const gl = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    const context = canvas.getContext('webgl2');
    if (!context) return 'no WebGL2';
    const info = context.getExtension('WEBGL_debug_renderer_info');
    return info ? context.getParameter(info.UNMASKED_RENDERER_WEBGL) : context.getParameter(context.RENDERER);
  });
  await page.screenshot({ path: screenshot });
  for (const line of lines) console.log(line);
  console.log(`browser: ${await browser.version()}, WebGL2 renderer: ${gl}`);
  console.log(`verdict after ${elapsed} ms: ${JSON.stringify(result)}`);
  console.log(`screenshot: ${screenshot}`);
  if (!result || result.failed !== 0 || !(result.ok > 0)) failed = true;
} catch (error) {
  for (const line of lines) console.log(line);
  console.error(`smoke: ${error.stack || error}`);
  if (server?.log()) console.error(server.log());
  failed = true;
} finally {
  if (browser) await browser.close();
  server?.close();
}
console.log(failed ? 'smoke: 0 passed, 1 failed' : 'smoke: 1 passed, 0 failed');
process.exit(failed ? 1 : 0);
