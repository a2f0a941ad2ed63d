// What the browser test and the benchmark share: headless Chromium with
// puppeteer-core (from the folder npm ci filled), the page served on 127.0.0.1,
// the canvas read back, and the CPU time of the browser's processes.
import { createRequire } from 'node:module';
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { serve } from '../../scripts/web-serve.mjs';

export const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// modules: the node_modules folder that holds puppeteer-core.
export async function startBrowser(site, modules) {
  const puppeteer = createRequire(resolve(modules) + '/')('puppeteer-core');
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic'];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.VX_CHROMIUM || '/usr/bin/chromium', headless: true, args });
  return { browser, server, url, async close() { await browser.close(); server.close(); } };
}

// A page of 640x480, so that one game pixel is 2 page pixels wide and 2.4 high,
// in the browser or in one of its contexts.
export async function openPage(browser, url, log = () => {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 480 });
  page.on('console', m => log(`console: ${m.text()}`));
  page.on('pageerror', e => log(`page error: ${e.message}`));
  await page.goto(url);
  return page;
}

// The game's own picture (layer 0 as last shown, without the shell and the
// overlay drawn over it on the canvas) as 320x200 RGBA bytes.
export async function gamePixels(page) {
  const base64 = await page.evaluate(() => {
    const d = Module.vx.picture();
    let s = '';
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s);
  });
  return Buffer.from(base64, 'base64');
}

// The canvas at its own size: { width, height, data } with data RGBA bytes.
export async function canvasImage(page) {
  const [width, height, base64] = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return [c.width, c.height, btoa(s)];
  });
  return { width, height, data: Buffer.from(base64, 'base64') };
}

// Pixels of one colour [r, g, b] of a canvas image inside [x0, x1) x [y0, y1).
export function countCanvasColour({ width, height, data }, [r, g, b], [x0, y0, x1, y1] = [0, 0, width, height]) {
  let n = 0;
  for (let y = Math.max(0, y0); y < Math.min(height, y1); y++)
    for (let x = Math.max(0, x0); x < Math.min(width, x1); x++) {
      const o = 4 * (y * width + x);
      if (data[o] === r && data[o + 1] === g && data[o + 2] === b) n++;
    }
  return n;
}

// An 8-bit BMP (as the game writes them) as 320x200 RGBA bytes.
export function bmpPixels(file) {
  const b = readFileSync(file);
  const offset = b.readUInt32LE(10), header = b.readUInt32LE(14);
  const w = b.readInt32LE(18), h = b.readInt32LE(22), bits = b.readUInt16LE(28);
  if (bits !== 8 || w !== 320 || Math.abs(h) !== 200) throw new Error(`${file}: not a 320x200 8-bit BMP`);
  const palette = 14 + header;
  const out = Buffer.alloc(320 * 200 * 4);
  for (let y = 0; y < 200; y++) {
    const row = offset + (h > 0 ? 199 - y : y) * 320;
    for (let x = 0; x < 320; x++) {
      const p = palette + 4 * b[row + x], o = 4 * (y * 320 + x);
      out[o] = b[p + 2]; out[o + 1] = b[p + 1]; out[o + 2] = b[p]; out[o + 3] = 255;
    }
  }
  return out;
}

// Pixels of one colour [r, g, b] inside [x0, x1) x [y0, y1).
export function countColour(rgba, [r, g, b], [x0, y0, x1, y1] = [0, 0, 320, 200]) {
  let n = 0;
  for (let y = Math.max(0, y0); y < Math.min(200, y1); y++)
    for (let x = Math.max(0, x0); x < Math.min(320, x1); x++) {
      const o = 4 * (y * 320 + x);
      if (rgba[o] === r && rgba[o + 1] === g && rgba[o + 2] === b) n++;
    }
  return n;
}

// User + system CPU time, in seconds, of each process of the tree under pid
// (pid and its descendants), by process id.
export function cpuByProcess(pid) {
  const parent = new Map(), time = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      time.set(Number(name), (Number(f[11]) + Number(f[12])) / 100);  // USER_HZ
    } catch { /* the process has gone */ }
  }
  const inTree = p => { for (let q = p; q > 1; q = parent.get(q) ?? 0) if (q === pid) return true; return false; };
  return new Map([...time].filter(([p]) => inTree(p)));
}

// User + system CPU time, in seconds, of the process pid and all its descendants.
export function cpuSeconds(pid) {
  let seconds = 0;
  for (const t of cpuByProcess(pid).values()) seconds += t;
  return seconds;
}

// The three start-up waits (instructions, title, loading log), each passed by a key.
export async function passStartUp(page, pause = 700) {
  for (let i = 0; i < 3; i++) {
    await sleep(pause);
    await page.keyboard.press('a');
  }
}
