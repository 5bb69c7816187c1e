#!/usr/bin/env node
// Serves a folder of static files (the web build) over HTTP, with the types browsers need
// for WebAssembly. Only files inside the folder are served; nothing is listed or written.
//   node scripts/web-server.js DIR [--port N] [--host H]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon',
};

// Resolves an address's path inside `root`, or null for one that leaves it.
function fileFor(root, urlPath) {
  let p;
  try { p = decodeURIComponent(urlPath.split('?')[0]); } catch { return null; }
  if (p.includes('\0')) return null;
  if (p.endsWith('/')) p += 'index.html';
  const full = path.resolve(root, '.' + path.posix.normalize('/' + p));
  return full === root || full.startsWith(root + path.sep) ? full : null;
}

function createServer(dir) {
  const root = path.resolve(dir);
  return http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = fileFor(root, req.url || '/');
    fs.stat(file || '', (err, st) => {
      if (!file || err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',   // a new build is picked up at once; the service worker keeps a copy
      });
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(file).pipe(res);
    });
  });
}

module.exports = { createServer, fileFor };

if (require.main === module) {
  const args = process.argv.slice(2);
  let dir = null, port = 8080, host = '0.0.0.0';
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--host') host = args[++i];
    else dir = args[i];
  }
  if (!dir || !Number.isInteger(port) || port < 1 || port > 65535) {
    console.error('usage: web-server.js DIR [--port 1-65535] [--host ADDRESS]');
    process.exit(2);
  }
  const server = createServer(dir);
  server.on('error', (e) => { console.error(`web-server: ${e.message}`); process.exit(1); });
  server.listen(port, host, () => {
    console.log(`Brickrise is served on http://localhost:${port}/`);
    if (host === '0.0.0.0' || host === '::') {
      for (const list of Object.values(require('os').networkInterfaces()))
        for (const a of list || [])
          if (a.family === 'IPv4' && !a.internal) console.log(`  from a phone on the same network: http://${a.address}:${port}/`);
    }
    console.log('Ctrl+C stops it.');
  });
}
