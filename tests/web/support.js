// Where the builds are, the browser, and a served copy of the web build for the tests.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { createServer } = require('../../scripts/web-server.js');

const root = path.resolve(__dirname, '..', '..');

function paths() {
  const web = process.env.BR_WEB_BUILD || path.join(root, 'build', 'web');
  const candidates = [process.env.BR_NATIVE_BIN, path.join(root, 'build', 'ci', 'app', 'brickrise'),
                      path.join(root, 'build', 'release', 'app', 'brickrise')].filter(Boolean);
  const native = candidates.find((p) => fs.existsSync(p)) || candidates[0];
  return { web, native, nodeBuild: path.join(web, 'brickrise.js') };
}

// Chromium from the setting, else the first on PATH.
function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return null;
}

async function serve(dir) {
  const server = createServer(dir);
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

module.exports = { paths, chromium, serve, root };
