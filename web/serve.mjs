// Serves the web build: `node web/serve.mjs FOLDER [--host H] [--port P]`. As a static host
// would: a file's gzipped copy beside it (NAME.gz) goes to browsers that accept it, and every
// answer carries validators (ETag, Last-Modified), so a reload downloads only what changed.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.json': 'application/json',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// The gzipped copy beside `file`, when there is one as new as the file itself.
async function gzipped(file, info) {
  try {
    const gz = await stat(file + '.gz');
    return gz.isFile() && gz.mtimeMs >= info.mtimeMs ? { path: file + '.gz', info: gz } : null;
  } catch {
    return null;
  }
}

// Starts serving `root` and resolves to the running server once it listens.
export function startServer(root, host = '127.0.0.1', port = 0) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    try {
      let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw Object.assign(new Error(), { code: 'ENOENT' });
      let info = await stat(file);
      if (info.isDirectory()) {
        res.writeHead(301, { Location: new URL(req.url, 'http://x').pathname + '/' });
        return res.end();
      }
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      let send = file;
      const zipped = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && (await gzipped(file, info));
      if (zipped) {
        send = zipped.path;
        info = zipped.info;
        headers['Content-Encoding'] = 'gzip';
      }
      const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${zipped ? '-gz' : ''}"`;
      headers.ETag = etag;
      headers['Last-Modified'] = info.mtime.toUTCString();
      const since = Date.parse(req.headers['if-modified-since'] || '');
      const fresh = req.headers['if-none-match']
        ? req.headers['if-none-match'].split(/\s*,\s*/).includes(etag)
        : since >= Math.floor(info.mtimeMs / 1000) * 1000;
      if (fresh) {
        res.writeHead(304, headers);
        return res.end();
      }
      const body = await readFile(send);
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' || e.code === 'EISDIR' || e.code === 'ENOTDIR' ? 404 : 500);
      res.end();
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args.splice(i, 2)[1] : fallback;
  };
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  const root = args[0] || 'build-web';
  const server = await startServer(root, host, port);
  const shown = host === '0.0.0.0' ? '<this machine\'s address>' : host;
  console.log(`skylock: serving ${root} at http://${shown}:${server.address().port}/ (Ctrl+C stops)`);
}
