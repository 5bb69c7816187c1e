// The web build under Node runs the same races as the native build: the same seed gives the
// same race report, key for key, once keys that measure the machine (CPU times) are removed.
'use strict';
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { paths } = require('./support');

// Keys whose values are the machine's (times measured on the CPU), not the game's.
const MACHINE_KEY = /^(frames|cpu.*|.*(Ms|Micros|Nanos|CpuSeconds|WallSeconds))$/;
function withoutMachineKeys(value) {
  if (Array.isArray(value)) return value.map(withoutMachineKeys);
  if (value && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) if (!MACHINE_KEY.test(k)) out[k] = withoutMachineKeys(v);
    return out;
  }
  return value;
}

function race(command, args, dir) {
  // The report's folder must exist: the game refuses a report it could not write.
  fs.mkdirSync(dir, { recursive: true });
  const report = path.join(dir, 'report.json');
  execFileSync(command, [...args, '--headless', '--autoplay', '--data-dir', path.join(dir, 'data'), '--report', report],
               { stdio: ['ignore', 'ignore', 'inherit'], timeout: 300000 });
  return withoutMachineKeys(JSON.parse(fs.readFileSync(report, 'utf8')));
}

const { native, nodeBuild } = paths();
const cases = [
  { layout: 1, seed: 1, extra: [] },
  { layout: 30, seed: 1, extra: [] },
  { layout: 60, seed: 1, extra: [] },
  // Races in a row: the bot's shopping, chests and the save carry from race to race, and
  // bricks knocked loose tumble (Bullet's sinf/cosf), where the two C libraries once parted.
  { layout: 1, seed: 5, extra: ['--races', '3'] },
  { layout: 30, seed: 2, extra: ['--races', '3'] },
];
for (const c of cases) {
  test(`layout ${c.layout}, seed ${c.seed}${c.extra.length ? ' ' + c.extra.join(' ') : ''}: Node and native agree`,
       { skip: !fs.existsSync(native) && `no native build at ${native}` }, () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'br-web-report-'));
    try {
      const args = ['--level', String(c.layout), '--seed', String(c.seed), ...c.extra];
      const fromNative = race(native, args, path.join(dir, 'native'));
      const fromNode = race(process.execPath, ['--no-experimental-fetch', nodeBuild, ...args], path.join(dir, 'node'));
      assert.ok(fromNative.races.length >= 1, 'the native run raced');
      assert.deepStrictEqual(fromNode, fromNative);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}

test('the Node build refuses a layout that does not exist, as the native one does', () => {
  let failure = null;
  try {
    execFileSync(process.execPath, ['--no-experimental-fetch', nodeBuild, '--headless', '--level', '61'],
                 { stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (e) {
    failure = e;
  }
  assert.ok(failure, 'the run failed');
  assert.strictEqual(failure.status, 2);
  assert.match(String(failure.stderr), /--level 61: level layout 61 does not exist/);
});
