// A small static file server for the browser build, on 127.0.0.1 only.
//   node tests/web/serve.mjs <site folder> [port]      (port 0: any free port; the address is printed)
// Used by the browser tests and by `scripts/web-build --serve`. It serves files below the folder and
// nothing else, with the types browsers insist on (application/wasm lets them compile while loading),
// brotli or gzip when the browser asks for it (brotli first), and an ETag that the browser must check
// on every use (no-cache), so a rebuilt page is always what gets tested and an unchanged file is not
// sent twice. The server's `root` may be changed while it runs (the tests put a new build in place).
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {brotliCompressSync, constants as zlib, gzipSync} from 'node:zlib';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.css': 'text/css; charset=utf-8', '.otf': 'font/otf',
  '.webmanifest': 'application/manifest+json',
};

// How each encoding is made; the best one the browser accepts is sent.
export const ENCODINGS = {
  br: body => brotliCompressSync(body, {params: {[zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length}}),
  gzip: body => gzipSync(body, {level: 9}),
};

export function pickEncoding(acceptEncoding) {
  const accepted = String(acceptEncoding || '').split(',').map(s => s.trim().split(';'))
    .filter(([, q]) => !q || !/^q=0(\.0*)?$/.test(q.trim())).map(([name]) => name.toLowerCase());
  return Object.keys(ENCODINGS).find(name => accepted.includes(name)) || null;
}

export function startServer(root, port = 0) {
  const packed = new Map();  // file + encoding -> {version, body}: a rebuilt file is compressed again
  const server = createServer(async (req, res) => {
    try {
      const base = resolve(server.root);
      const url = new URL(req.url, 'http://127.0.0.1');
      let rel = decodeURIComponent(url.pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = normalize(join(base, rel));
      if (file !== base && !file.startsWith(base + sep)) throw Object.assign(new Error('outside'), {code: 'ENOENT'});
      const info = await stat(file);
      if (!info.isFile()) throw Object.assign(new Error('not a file'), {code: 'ENOENT'});
      const encoding = pickEncoding(req.headers['accept-encoding']);
      const version = `${info.ino}-${info.size}-${info.mtimeMs}`;
      const etag = `"${version}${encoding ? '-' + encoding : ''}"`;
      const headers = {'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                       'ETag': etag, 'Vary': 'Accept-Encoding'};
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      let body;
      if (encoding) {
        const key = file + ' ' + encoding;
        let z = packed.get(key);
        if (!z || z.version !== version) packed.set(key, z = {version, body: ENCODINGS[encoding](await readFile(file))});
        body = z.body;
        headers['Content-Encoding'] = encoding;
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
  server.root = root;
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
