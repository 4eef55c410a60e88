// A small static file server for the browser build, on 127.0.0.1 only.
//   node tests/web/serve.mjs <site folder> [port]      (port 0: any free port; the address is printed)
// Used by the browser tests and by `scripts/web-build --serve`. It serves files below the folder and
// nothing else, with the types browsers insist on (application/wasm lets them compile while loading),
// gzip when the browser asks for it, and no caching, so a rebuilt page is always what gets tested.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {gzipSync} from 'node:zlib';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.css': 'text/css; charset=utf-8', '.otf': 'font/otf',
};

export function startServer(root, port = 0) {
  const base = resolve(root);
  const zipped = new Map();  // file -> {mtimeMs, body}: a rebuilt file is compressed again
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://127.0.0.1');
      let rel = decodeURIComponent(url.pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = normalize(join(base, rel));
      if (file !== base && !file.startsWith(base + sep)) throw Object.assign(new Error('outside'), {code: 'ENOENT'});
      const info = await stat(file);
      if (!info.isFile()) throw Object.assign(new Error('not a file'), {code: 'ENOENT'});
      let body;
      const headers = {'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store'};
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let z = zipped.get(file);
        if (!z || z.mtimeMs !== info.mtimeMs) zipped.set(file, z = {mtimeMs: info.mtimeMs, body: gzipSync(await readFile(file), {level: 9})});
        body = z.body;
        headers['Content-Encoding'] = 'gzip';
      } else {
        body = await readFile(file);
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' || e instanceof URIError ? 404 : 500, {'Content-Type': 'text/plain'});
      res.end('not found\n');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.mjs <site folder> [port]');
    process.exit(2);
  }
  const server = await startServer(root, Number(port || 8080));
  console.log(`serving ${resolve(root)} on http://127.0.0.1:${server.address().port}/`);
}
