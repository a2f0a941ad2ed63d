// Figures of the browser build in headless Chromium (no GPU): time from
// navigation to the first picture, frames per second and the CPU of all the
// browser's processes while the game idles in play, beside a blank page and a
// page that only puts a 320x200 picture on a canvas of the same size on the
// page at the same rate (what any game shown this way costs the browser), and
// the download size gzipped.
//   node web_bench.mjs SITE NODE_MODULES [SECONDS]
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { cpuByProcess, openPage, passStartUp, sleep, startBrowser } from '../../tests/web/browser.mjs';

const [site, modules, seconds = '20'] = process.argv.slice(2);
if (!modules) {
  console.error('usage: node web_bench.mjs SITE NODE_MODULES [SECONDS]');
  process.exit(2);
}
const span = Number(seconds) * 1000;

// Share of one core the browser's processes use over the span: those there at
// its start and end (a page closed before it leaves its process for a while).
async function cpuShare(pid, during = () => sleep(span)) {
  const c0 = cpuByProcess(pid), t0 = performance.now();
  await during();
  const c1 = cpuByProcess(pid);
  let used = 0;
  for (const [p, t] of c1) if (c0.has(p)) used += t - c0.get(p);
  return used / ((performance.now() - t0) / 1000) * 100;
}

// The bare picture page: 18.2 pictures a second, scaled as the game's page scales.
const picturePage = `<!doctype html><style>html,body{margin:0;height:100%;background:#000;overflow:hidden}
#s{position:fixed;inset:0;display:flex;align-items:center;justify-content:center}
canvas{display:block;width:min(100vw,calc(100vh*4/3));height:min(100vh,calc(100vw*3/4));image-rendering:pixelated}</style>
<div id="s"><canvas id="c" width="320" height="200"></canvas></div><script>
const ctx = document.getElementById('c').getContext('2d', { alpha: false, desynchronized: true });
const img = new ImageData(320, 200), start = performance.now(), period = 65536 / 1193181 * 1000;
let n = 0;
(function frame() {
  n++;
  for (let i = 0; i < img.data.length; i += 4) { img.data[i] = (i + n) & 255; img.data[i + 3] = 255; }
  ctx.putImageData(img, 0, 0);
  setTimeout(frame, Math.max(0, start + (n + 1) * period - performance.now()));
})();
</script>`;

let total = 0;
console.log('download, gzipped -9:');
for (const name of readdirSync(site).sort()) {
  const raw = readFileSync(join(site, name));
  const z = gzipSync(raw, { level: 9 }).length;
  total += z;
  console.log(`  ${name.padEnd(20)} ${String(raw.length).padStart(9)} bytes, ${String(z).padStart(8)} gzipped`);
}
console.log(`  total ${(total / 1048576).toFixed(2)} MB gzipped`);
const goal = (what, value, ok) => console.log(`goal ${what}: ${value} (${ok ? 'met' : 'missed'})`);
goal('download <= 2 MB gzipped, with the sounds', `${(total / 1048576).toFixed(2)} MB`, total <= 2 * 1048576);

const env = await startBrowser(site, modules);
try {
  const pid = env.browser.process().pid;
  const blank = await env.browser.newPage();
  await blank.goto('about:blank');
  await sleep(1000);
  const blankCpu = await cpuShare(pid);
  await blank.close();

  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const p = await openPage(env.browser, env.url);
    await p.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
    firsts.push(await p.evaluate(() => Module.vx.firstPicture));
    await p.close();
  }
  await sleep(2000);

  // The bare page and the game in turn, three times: the machine's own noise
  // shows in the spread, and the goal is judged on the medians.
  const bare = [], play = [], rates = [];
  for (let round = 0; round < 3; round++) {
    const pictures = await env.browser.newPage();
    await pictures.setViewport({ width: 640, height: 480 });
    await pictures.setContent(picturePage);
    await sleep(1000);
    bare.push(await cpuShare(pid));
    await pictures.close();
    await sleep(2000);

    const page = await openPage(env.browser, env.url + '?new');
    await page.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
    await passStartUp(page);
    await page.waitForFunction(() => Module.vx.frames > 0, { timeout: 30000 });
    await page.mouse.click(320, 240);
    await sleep(2000);
    play.push(await cpuShare(pid, async () => {
      const [t0, f0] = await page.evaluate(() => [performance.now(), Module.vx.frames]);
      await sleep(span);
      const [t1, f1] = await page.evaluate(() => [performance.now(), Module.vx.frames]);
      rates.push((f1 - f0) / ((t1 - t0) / 1000));
    }));
    await page.close();
    await sleep(2000);
  }
  const median = v => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  const list = v => v.map(x => x.toFixed(1)).join(', ');
  firsts.sort((a, b) => a - b);
  console.log(`time from navigation to the first picture: ${firsts.map(t => t.toFixed(0)).join(', ')} ms ` +
              '(3 loads)');
  console.log(`frames per second in play: ${list(rates)} over ${seconds} s each (the timer: 18.21)`);
  console.log(`browser CPU, share of one core: blank page ${blankCpu.toFixed(1)}%; ` +
              `a bare 320x200 picture at 18.2 Hz ${list(bare)}% (median ${median(bare).toFixed(1)}); ` +
              `game idling in play ${list(play)}% (median ${median(play).toFixed(1)})`);
  goal('first picture <= 2000 ms', `${firsts.at(-1).toFixed(0)} ms at worst of 3`, firsts.at(-1) <= 2000);
  goal('idle in play <= a bare 320x200 picture at 18.2 Hz + 0.5 % of a core',
       `${median(play).toFixed(1)}% against ${median(bare).toFixed(1)}% (medians of 3)`,
       median(play) <= median(bare) + 0.5);
} finally {
  await env.close();
}
