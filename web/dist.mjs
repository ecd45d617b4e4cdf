// Copies what a host serves of a web build into a folder to publish: the page, the program,
// the service worker, the manifest and the icons, with their gzipped copies, and nothing of
// the build tree around them (`node dist.mjs BUILD_DIR DIR`, run by scripts/web --dist DIR).
// Each file is written beside its place and renamed over it, so a visitor never gets half a
// file, and in the build's order, so the new page shows only once the files it names are in
// place. Other files in DIR are left as they are.
import { copyFileSync, mkdirSync, readFileSync, renameSync, statSync, utimesSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

// Copies the build in `buildDir` into `dir`; returns the names written.
export function writeDist(buildDir, dir) {
  const { served } = JSON.parse(readFileSync(join(buildDir, 'sizes.json'), 'utf8'));
  for (const name of served) {
    const from = join(buildDir, name), to = join(dir, name), part = `${to}.${process.pid}.part`;
    mkdirSync(dirname(to), { recursive: true });
    copyFileSync(from, part);
    // The build's times go along: a server's validators and its check that a gzipped copy is
    // as new as its file read them.
    const { atime, mtime } = statSync(from);
    utimesSync(part, atime, mtime);
    renameSync(part, to);
  }
  return served;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [buildDir, dir] = process.argv.slice(2);
  if (!buildDir || !dir) {
    console.error('usage: node web/dist.mjs BUILD_DIR DIR');
    process.exit(2);
  }
  const served = writeDist(buildDir, dir);
  console.log(`web: ${dir} holds the ${served.length} files a host serves`);
}
