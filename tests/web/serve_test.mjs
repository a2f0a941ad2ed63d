// The browser build's server (scripts/web-serve.mjs) on a folder that holds,
// beside its files, names that lead elsewhere: a link to a file outside the
// folder, a link to /dev/zero, a FIFO and a folder are not found; a link to a
// file inside is served; every file comes with its Content-Length, HEAD too.
// A flood of requests for the FIFO leaves the server answering, and the
// /dev/zero link leaves its memory as it was.
//   node serve_test.mjs
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const server = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'scripts', 'web-serve.mjs');
const work = mkdtempSync(join(tmpdir(), 'vx-serve-'));
const site = join(work, 'site');
mkdirSync(join(site, 'sub'), { recursive: true });
const page = '<!doctype html><title>game</title>\n';
const big = Buffer.alloc(3 << 20, 7);  // more than one read's worth
writeFileSync(join(site, 'index.html'), page);
writeFileSync(join(site, 'vantorix.data'), big);
writeFileSync(join(site, 'empty.js'), '');
writeFileSync(join(work, 'private.txt'), 'not for the web\n');
symlinkSync('index.html', join(site, 'again.html'));
symlinkSync(join(work, 'private.txt'), join(site, 'readme.txt'));
symlinkSync('/dev/zero', join(site, 'zero.data'));
execFileSync('mkfifo', [join(site, 'pipe.js')]);

const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

// One request; its status, headers and body, or null when no answer comes in time.
function fetchOnce(port, method, path, ms = 3000) {
  return new Promise(resolve => {
    const req = request({ host: '127.0.0.1', port, method, path }, res => {
      const parts = [];
      res.on('data', d => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
      res.on('error', () => resolve(null));
    });
    req.setTimeout(ms, () => { req.destroy(); resolve(null); });
    req.on('error', () => resolve(null));
    req.end();
  });
}

const rssKiB = pid => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);

const child = spawn(process.execPath, [server, site], { stdio: ['ignore', 'pipe', 'inherit'] });
try {
  const port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', d => {
      out += d;
      const m = /127\.0\.0\.1:(\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    child.on('exit', code => reject(new Error(`the server ended with status ${code}`)));
  });

  // Files: the whole body and its length; HEAD gives the length alone.
  const cases = [
    ['GET', '/', 200, Buffer.from(page)],
    ['GET', '/index.html', 200, Buffer.from(page)],
    ['GET', '/again.html', 200, Buffer.from(page)],
    ['GET', '/vantorix.data', 200, big],
    ['GET', '/empty.js', 200, Buffer.alloc(0)],
    ['HEAD', '/vantorix.data', 200, big],
    ['GET', '/readme.txt', 404],
    ['GET', '/%2e%2e/private.txt', 404],
    ['GET', '/sub', 404],
    ['GET', '/sub/', 404],
    ['GET', '/missing.js', 404],
    ['GET', '/index.html%00', 404],
  ];
  for (const [method, path, status, body] of cases) {
    const r = await fetchOnce(port, method, path);
    if (!r) { check(false, `${method} ${path}: no answer`); continue; }
    let ok = r.status === status;
    if (ok && body) {
      ok = Number(r.headers['content-length']) === body.length &&
           (method === 'HEAD' ? r.body.length === 0 : r.body.equals(body));
    }
    check(ok, `${method} ${path}: ${status}${body ? ` with Content-Length ${body.length}` : ''}` +
              ` (got ${r.status}, length ${r.headers['content-length']}, body ${r.body.length} bytes)`);
  }

  // More requests for the FIFO than the server has workers, then a file.
  const flood = await Promise.all(Array.from({ length: 8 }, () => fetchOnce(port, 'GET', '/pipe.js')));
  check(flood.every(r => r && r.status === 404), `8 requests for a FIFO are answered 404 (${flood.map(r => r?.status ?? 'none')})`);
  const after = await fetchOnce(port, 'GET', '/index.html');
  check(after?.status === 200, `the server still answers after them (${after?.status ?? 'no answer'})`);

  // The link to /dev/zero: not found, and nothing read from it.
  const before = rssKiB(child.pid);
  const zero = await fetchOnce(port, 'GET', '/zero.data');
  const grown = rssKiB(child.pid) - before;
  check(zero?.status === 404, `a link to /dev/zero is not found (${zero?.status ?? 'no answer'})`);
  check(grown < 64 * 1024, `the server's memory grew by ${grown} KiB for it (under 64 MiB)`);
} catch (e) {
  check(false, `the test ran to its end (${e.stack || e})`);
} finally {
  child.kill('SIGKILL');
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures.length ? 1 : 0);
