// The page as one file: the template with its style, the module and the
// bundled script put in. Usage: node assemble.mjs PAGE CSS MODULE SCRIPT OUT
import { readFileSync, writeFileSync } from 'node:fs';

const [page, css, module, script, out] = process.argv.slice(2).map((f, i, all) =>
    i === all.length - 1 ? f : readFileSync(f, 'utf8'));
// A script may not close its own tag.
const inline = (code) => code.replace(/<\/script/gi, '<\\/script');
writeFileSync(out, page
    .replace('/*STYLE*/', () => css)
    .replace('/*MODULE*/', () => inline(module))
    .replace('/*SCRIPT*/', () => inline(script)));
