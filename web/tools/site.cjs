// Makes the web build's site from what the build wrote: every file of the
// code and the packs is copied under a name made of its content
// (escape.js -> escape.<hash>.js, title-ja.pack -> title-ja.<hash>.pack), so
// a page only ever asks for the files of its own build and any host may cache
// them forever; the page and the service worker keep their names and are
// stamped with the build (a hash of every file) and the list of its files.
// The page's headers go into _headers: the caching rules
// and the content security policy, whose script and style hashes are those of
// the page's own inline scripts and style.
//
//   node web/tools/site.cjs WEB_SOURCE_DIR BUILD_OUT_DIR SITE_DIR [BOOT_JSON]
//
// BUILD_OUT_DIR holds escape.js, escape.wasm, the packs and the icons under
// their own names. SITE_DIR is emptied first: an older build's files never
// linger beside the new one's. BOOT_JSON (web_assets.cjs --boot): the first
// scenes' files, their clips' lengths and their pictures' sizes, put into the page.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [src, out, site, bootFile] = process.argv.slice(2);
if (!src || !out || !site) {
  console.error('usage: site.cjs WEB_SOURCE_DIR BUILD_OUT_DIR SITE_DIR [BOOT_JSON]');
  process.exit(2);
}
const boot = bootFile ? fs.readFileSync(bootFile, 'utf8') : '{}';
// Named by their content; each language's own packs too (title-ja.pack, game-ja.pack, ...).
const LANGUAGE_PACKS = fs.readdirSync(out).filter((f) => /^(title|game)-[a-z]{2}\.pack$/.test(f)).sort();
const HASHED = ['escape.js', 'escape.wasm', 'title.pack', 'game.pack', ...LANGUAGE_PACKS];
// Named as ever (the manifest names the icons), and revalidated.
const PLAIN = ['icon-192.png', 'icon-512.png'];

const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const sri = (text) => "'sha256-" + crypto.createHash('sha256').update(text).digest('base64') + "'";
const hashedName = (f, bytes) => f.replace(/\.[^.]+$/, (ext) => '.' + sha(bytes).slice(0, 16) + ext);

// The page is downloaded before anything else: its comment lines and
// indentation go (the script has no multi-line strings).
const lean = (html) => html.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('//') && !/^\/\*.*\*\/$/.test(l)).join('\n') + '\n';

const page = lean(fs.readFileSync(path.join(src, 'index.html'), 'utf8'));

// The languages the game speaks and how a locale picks one, as the engine has
// them (engine/language.h's kLanguages, engine/language.cpp's
// languageForLocale: Chinese is the game's unless its script or region is a
// Traditional one), for the page's head, which picks the language before the
// code is there.
function localeRule() {
  const engine = path.join(__dirname, '..', '..', 'engine');  // (beside web/ in the source tree)
  const header = fs.readFileSync(path.join(engine, 'language.h'), 'utf8');
  const source = fs.readFileSync(path.join(engine, 'language.cpp'), 'utf8');
  const list = /kLanguages\s*=\s*\{([^}]*)\}/.exec(header);
  const chinese = /if \(lang == "zh"\) \{([\s\S]*?)\n    \}/.exec(source);
  const marks = (result) => chinese ? [...chinese[1].matchAll(/if \(([^)]*)\) return "(zh)?";/g)]
    .filter((m) => (m[2] || '') === result).flatMap((m) => [...m[1].matchAll(/parts\[i\] == "([a-z]+)"/g)].map((x) => x[1])) : [];
  const rule = {languages: list ? [...list[1].matchAll(/"([a-z]{2})"/g)].map((m) => m[1]) : [], simplified: marks('zh'), traditional: marks('')};
  if (!rule.languages.includes('en') || !rule.languages.includes('zh') || !rule.simplified.length || !rule.traditional.length) {
    console.error('site.cjs: cannot read the languages and the locale rule from engine/language.h and engine/language.cpp: ' + JSON.stringify(rule));
    process.exit(1);
  }
  return rule;
}
const LOCALE_RULE = localeRule();
const worker = fs.readFileSync(path.join(src, 'sw.js'), 'utf8');
const manifest = fs.readFileSync(path.join(src, 'manifest.webmanifest'));

// The policy refuses inline event handlers and style attributes (only the
// page's own <script> and <style> elements are let through, by their hashes).
const refused = /<[^>]*\s(on[a-z]+|style)\s*=/i.exec(page.replace(/(<script\b[^>]*>)[\s\S]*?<\/script>/g, '$1'));
if (refused) {
  console.error(`site.cjs: web/index.html has an inline ${refused[1]}= attribute, which the content security policy refuses: ` +
                'set it from the page\'s script or its style sheet');
  process.exit(1);
}

const content = Object.fromEntries([...HASHED, ...PLAIN].map((f) => [f, fs.readFileSync(path.join(out, f))]));
const names = Object.fromEntries(HASHED.map((f) => [f, hashedName(f, content[f])]));
const build = crypto.createHash('sha256');
for (const f of [...HASHED, ...PLAIN]) build.update(f + '\0').update(content[f]);
build.update(page).update(worker).update(manifest).update(boot).update(JSON.stringify(LOCALE_RULE));
const id = build.digest('hex').slice(0, 16);

const bytes = Object.fromEntries(HASHED.map((f) => [f, content[f].length]));
const languages = [...new Set(LANGUAGE_PACKS.map((f) => f.slice(-7, -5)))];
const siteJson = JSON.stringify({build: id, files: names, bytes, languages, boot: JSON.parse(boot)}).replace(/</g, '\\u003c');
const html = page.replace(/%BUILD%/g, id).replace(/%FILE:([\w.-]+)%/g, (m, f) => {
  if (!names[f]) throw new Error('site.cjs: the page names ' + f + ', which is no file of the build');
  return names[f];
}).replace('%SITE%', () => siteJson).replace('%LOCALE_RULE%', () => JSON.stringify(LOCALE_RULE));

// The content security policy: the page's inline scripts and style by their
// hashes, WebAssembly compiled from the build's own code, nothing from
// another origin (data: for the empty icon the page starts with).
const inline = (tag) => [...html.matchAll(new RegExp(`<${tag}\\b([^>]*)>([\\s\\S]*?)</${tag}>`, 'g'))]
  .filter((m) => !/\ssrc\s*=/i.test(m[1])).map((m) => sri(m[2]));
const policy = [
  "default-src 'self'",
  ["script-src 'self' 'wasm-unsafe-eval'", ...inline('script')].join(' '),
  ["style-src 'self'", ...inline('style')].join(' '),
  "img-src 'self' data: blob:",
  "media-src 'self' blob:",
  "connect-src 'self'",
  "worker-src 'self'",
  "manifest-src 'self'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
].join('; ');

// A fresh site: nothing of an older build stays.
fs.mkdirSync(site, {recursive: true});
for (const f of fs.readdirSync(site)) if (fs.statSync(path.join(site, f)).isFile()) fs.rmSync(path.join(site, f));
for (const f of HASHED) fs.writeFileSync(path.join(site, names[f]), content[f]);
for (const f of PLAIN) fs.writeFileSync(path.join(site, f), content[f]);
fs.writeFileSync(path.join(site, 'manifest.webmanifest'), manifest);
fs.writeFileSync(path.join(site, 'index.html'), html);

// The worker's list: every file of the build by the name it is asked for, with its SHA-256.
const files = {'index.html': sha(html), 'manifest.webmanifest': sha(manifest)};
for (const f of HASHED) files[names[f]] = sha(content[f]);
for (const f of PLAIN) files[f] = sha(content[f]);
const sw = worker.replace(/%BUILD%/g, id).replace('%FILES%', () => JSON.stringify(files, null, 1))
  .replace('%POLICY%', () => JSON.stringify(policy));
fs.writeFileSync(path.join(site, 'sw.js'), sw);

// The headers, for static hosts that read a _headers file (Netlify,
// Cloudflare Pages) and for web/serve.py: the files named by their content
// are kept for good, the rest asked again each time.
const FOREVER = 'Cache-Control: public, max-age=31536000, immutable';
const AGAIN = 'Cache-Control: no-cache';
// No preloads: the title's pack (the player's language, which only the page
// knows) goes first and alone, and the page asks for the code once it comes.
const rules = [
  ...['/', '/index.html'].map((p) => [p, AGAIN, 'Content-Security-Policy: ' + policy]),
  ['/sw.js', AGAIN, 'Content-Security-Policy: ' + policy],
  ...['manifest.webmanifest', ...PLAIN].map((f) => ['/' + f, AGAIN]),
  ...HASHED.map((f) => ['/' + names[f], FOREVER]),
];
fs.writeFileSync(path.join(site, '_headers'), rules.map(([p, ...h]) => [p, ...h.map((l) => '  ' + l)].join('\n')).join('\n') + '\n');
console.log('site: build ' + id);
