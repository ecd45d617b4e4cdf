// The last step of the web build: fills the build's identity into the page and the service
// worker, writes a gzipped copy beside each file a server may send compressed, and prints the
// download sizes. sizes.json lists what a host serves (`served`), for scripts/web --dist.
// Usage: node finish.mjs PAGE_SOURCE_DIR BUILD_DIR
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, statSync, existsSync, unlinkSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync, constants } from 'node:zlib';

const [pageDir, out] = process.argv.slice(2);
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const read = (name) => readFileSync(join(out, name));

// The build is named by the digest of everything it is made of but the page that names it.
const program = ['skylock.js', 'skylock.wasm', 'skylock.data'];
const assets = ['manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png'];
// The page's script is served without its comment lines, a third of its bytes; the build is
// named by the script as it is written.
const pageScript = readFileSync(join(pageDir, 'skylock-page.js'), 'utf8');
writeFileSync(join(out, 'skylock-page.js'), pageScript.split('\n').filter((line) => !/^\s*\/\//.test(line)).join('\n'));
const identity = createHash('sha256');
for (const name of [...program, ...assets]) identity.update(name).update(sha256(read(name)));
identity.update('skylock-page.js').update(sha256(pageScript));
identity.update(readFileSync(join(pageDir, 'index.html'))).update(readFileSync(join(pageDir, 'sw.js')));
const build = identity.digest('hex').slice(0, 16);

// The page checks that each program file it gets is this build's (a host in the middle of a
// deploy may send one of the next build): by digest, or by size where the browser offers no
// digests (a page not from HTTPS or localhost).
const programFiles = Object.fromEntries(program.map((name) => [name, { bytes: statSync(join(out, name)).size, sha256: sha256(read(name)) }]));
const index = readFileSync(join(pageDir, 'index.html'), 'utf8')
  .replaceAll('@BUILD@', build)
  .replace('@WASM_BYTES@', statSync(join(out, 'skylock.wasm')).size)
  .replace('@DATA_BYTES@', statSync(join(out, 'skylock.data')).size)
  .replace('@FILES@', JSON.stringify(programFiles).replaceAll('"', '&quot;'));
writeFileSync(join(out, 'index.html'), index);

// The files the offline copy keeps, by the addresses the page asks for them at. The maskable
// icon is not among them: only a launcher installing the game reads it, online, and it would
// add a tenth of a megabyte to every first visit.
const versioned = new Set([...program, 'skylock-page.js']);
const offline = assets.filter((name) => name !== 'icons/icon-maskable-512.png');
const cached = ['index.html', 'skylock-page.js', ...program, ...offline].map((name) => ({
  url: versioned.has(name) ? `${name}?v=${build}` : name,
  sha256: sha256(read(name)),
}));
const worker = readFileSync(join(pageDir, 'sw.js'), 'utf8')
  .replace('@BUILD@', build)
  .replace('@FILES@', JSON.stringify(cached, null, 2));
writeFileSync(join(out, 'sw.js'), worker);

// Precompressed copies, for a server to send as they are (the PNGs are compressed already).
const compressed = ['index.html', 'skylock-page.js', 'sw.js', 'manifest.webmanifest', ...program];
const sizes = {};
for (const name of compressed) {
  const gz = gzipSync(read(name), { level: constants.Z_BEST_COMPRESSION });
  writeFileSync(join(out, name + '.gz'), gz);
  sizes[name] = gz.length;
}

const kib = (n) => (n / 1024).toFixed(0).padStart(5) + ' KiB';
const total = [...program, 'index.html', 'skylock-page.js'].reduce((sum, name) => sum + sizes[name], 0);
const report = [`web: build ${build}; the download, gzipped:`];
for (const name of [...program, 'index.html', 'skylock-page.js']) {
  report.push(`web:   ${name.padEnd(16)} ${kib(sizes[name])}  (${kib(statSync(join(out, name)).size).trim()} as is)`);
}
report.push(`web:   in all           ${kib(total)}  = ${(total / 1048576).toFixed(2)} MiB`);
console.log(report.join('\n'));
// What a host serves: the files the page and its worker ask for, with their gzipped copies.
// The page and the worker come last, so that a copy made in this order shows the new page
// only once its files are there.
const served = [...program, ...assets, 'skylock-page.js', 'index.html', 'sw.js']
  .flatMap((name) => (compressed.includes(name) ? [name + '.gz', name] : [name]));
writeFileSync(join(out, 'sizes.json'), JSON.stringify({ build, gzipped: sizes, total, report, served }, null, 2) + '\n');
