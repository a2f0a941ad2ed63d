// Serves a folder of the browser build on 127.0.0.1 for ./play --web and the
// browser test: static files only, nothing outside the folder, on a port the
// system picks (or the one given). Prints the address once listening.
//   node scripts/web-serve.mjs DIR [PORT]
// A name is served only when its real path (links resolved) lies inside the
// folder and is a regular file; FIFOs, devices and folders are not found. Files
// are streamed with their length, so no request holds a whole file in memory.
import { createServer } from 'node:http';
import { constants, realpathSync } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { join, normalize, extname, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// The open regular file that a request's path names inside base, or null.
async function openInside(base, path) {
  const real = await realpath(normalize(join(base, path)));
  if (!real.startsWith(base)) return null;
  // Non-blocking, so that opening a FIFO swapped in meanwhile never waits for a
  // writer; not following a link, so the file opened is the one resolved.
  const file = await open(real, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
  const info = await file.stat();
  if (!info.isFile()) {
    await file.close();
    return null;
  }
  return { file, size: info.size, type: types[extname(real)] || 'application/octet-stream' };
}

export function serve(root, port = 0) {
  const base = realpathSync(root) + sep;
  const server = createServer(async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    let found = null;
    try {
      found = await openInside(base, path);
    } catch {
      found = null;
    }
    if (!found) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': found.type, 'Content-Length': found.size, 'Cache-Control': 'no-cache' });
    if (req.method === 'HEAD' || found.size === 0) {
      await found.file.close();
      res.end();
      return;
    }
    // The length sent is the length read: a file that grows meanwhile is cut
    // there; one that shrinks ends the connection short, which the client sees.
    const body = found.file.createReadStream({ start: 0, end: found.size - 1 });
    body.on('error', () => res.destroy());
    res.on('close', () => body.destroy());
    body.pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node scripts/web-serve.mjs DIR [PORT]');
    process.exit(2);
  }
  const server = await serve(root, Number(port || 0));
  console.log(`Vantorix is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
