// Writes the page's Chinese texts from the desktop programs' catalogues:
// every translated message of resource/*_zh_CN.ts, by context and source,
// as JSON. Usage: node catalogue.mjs OUT.json resource/a_zh_CN.ts ...
import { readFileSync, writeFileSync } from 'node:fs';

const unescape = (text) =>
    text.replace(/&(lt|gt|quot|apos|amp|#(\d+)|#x([0-9a-f]+));/gi, (_, name, dec, hex) =>
        dec ? String.fromCodePoint(+dec) : hex ? String.fromCodePoint(parseInt(hex, 16))
            : { lt: '<', gt: '>', quot: '"', apos: "'", amp: '&' }[name]);

const [out, ...files] = process.argv.slice(2);
const catalogue = {};
for (const file of files) {
    const xml = readFileSync(file, 'utf8');
    for (const [, context] of xml.matchAll(/<context>([\s\S]*?)<\/context>/g)) {
        const name = unescape(context.match(/<name>([\s\S]*?)<\/name>/)[1]);
        const texts = (catalogue[name] ??= {});
        for (const [, message] of context.matchAll(/<message[^>]*>([\s\S]*?)<\/message>/g)) {
            const source = message.match(/<source>([\s\S]*?)<\/source>/);
            const translation = message.match(/<translation(?![^>]*type="(?:unfinished|obsolete|vanished)")[^>]*>([\s\S]*?)<\/translation>/);
            if (source && translation && translation[1])
                texts[unescape(source[1])] = unescape(translation[1]);
        }
    }
}
writeFileSync(out, JSON.stringify(catalogue));
