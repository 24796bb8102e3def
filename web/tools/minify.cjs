// The page's code (Emscripten's loader, our EM_JS functions) minified in
// place: names shortened, what nothing calls dropped. Everything the page and
// the tests reach goes through `Module`'s properties or `window`'s, which keep
// their names; so does `Module` itself (the page makes it before this runs).
//
//   node web/tools/minify.cjs FILE.js
'use strict';

const fs = require('fs');
// Debian's node-terser, wherever this node looks for modules or in Debian's folder.
const terser = require(require.resolve('terser', {paths: [...module.paths, '/usr/share/nodejs']}));

async function main() {
  const file = process.argv[2];
  if (!file) {
    console.error('usage: minify.cjs FILE.js');
    process.exit(2);
  }
  const code = fs.readFileSync(file, 'utf8');
  const out = await terser.minify(code, {
    toplevel: true,
    compress: {passes: 2},
    mangle: {toplevel: true, reserved: ['Module']},
    format: {comments: false},
  });
  if (!out.code || !out.code.includes('Module')) throw new Error('terser gave back no code');
  fs.writeFileSync(file, out.code);
}

main().catch((e) => {
  console.error(`minify.cjs: ${process.argv[2]}: ${e.message}`);
  process.exit(1);
});
