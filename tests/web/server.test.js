// The static server of scripts/web serves files inside its folder only.
'use strict';
const assert = require('node:assert');
const path = require('node:path');
const test = require('node:test');
const { fileFor } = require('../../scripts/web-server.js');

const root = path.resolve('/srv/brickrise');
const cases = [
  ['the page for the folder', '/', path.join(root, 'index.html')],
  ['a file', '/game.wasm', path.join(root, 'game.wasm')],
  ['a query is not part of the file', '/?seed=1&level=30', path.join(root, 'index.html')],
  ['a sub-folder', '/a/b.js', path.join(root, 'a', 'b.js')],
  ['dots that stay inside', '/a/../game.js', path.join(root, 'game.js')],
  ['dots that climb out', '/../../etc/passwd', path.join(root, 'etc', 'passwd')],
  ['encoded dots that climb out', '/%2e%2e/%2e%2e/etc/passwd', path.join(root, 'etc', 'passwd')],
  ['an encoded NUL', '/game.js%00.png', null],
  ['a broken escape', '/%zz', null],
];
for (const [name, url, expected] of cases) {
  test(`serves ${name}`, () => assert.strictEqual(fileFor(root, url), expected));
}
