// The page as one file: the template with its style, the module and the
// bundled script put in. The module's WebAssembly goes in gzipped, as
// base64 in a block the browser does not run, which the page inflates as it
// compiles it: a page half the size, read and parsed sooner.
// Usage: node assemble.mjs PAGE CSS MODULE SCRIPT OUT
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

const [page, css, module, script, out] = process.argv.slice(2).map((f, i, all) =>
    i === all.length - 1 ? f : readFileSync(f, 'utf8'));
const prefix = 'wasmBinaryFile="data:application/octet-stream;base64,';
const start = module.indexOf(prefix) + prefix.length;
const end = module.indexOf('"', start);
if (start < prefix.length || end < 0)
    throw new Error('the module holds no WebAssembly to take out');
const wasm = gzipSync(Buffer.from(module.slice(start, end), 'base64'), { level: 9 }).toString('base64');
// A script may not close its own tag.
const inline = (code) => code.replace(/<\/script/gi, '<\\/script');
writeFileSync(out, page
    .replace('/*STYLE*/', () => css)
    .replace('/*WASM*/', () => wasm)
    .replace('/*MODULE*/', () => inline(module.slice(0, start) + module.slice(end)))
    .replace('/*SCRIPT*/', () => inline(script)));
