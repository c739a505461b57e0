// The line of a text file's first bytes that are not text in the encoding
// chosen for it, counting LF, CR and CR LF as storage-plan does.
export function undecodableLine(bytes, encoding) {
    const unit = encoding.startsWith('UTF-16') ? 2 : 1;
    const little = encoding === 'UTF-16LE';
    const at = (i) => unit === 1 ? bytes[i]
        : little ? bytes[i] | bytes[i + 1] << 8 : bytes[i] << 8 | bytes[i + 1];
    const decoder = new TextDecoder(encoding.toLowerCase(), { fatal: true });
    let line = 1, start = 0;
    for (let i = 0; i + unit <= bytes.length; i += unit) {
        const c = at(i);
        if (c !== 0x0a && c !== 0x0d) continue;
        try {
            decoder.decode(bytes.subarray(start, i));
        } catch {
            break;
        }
        if (!(c === 0x0d && i + 2 * unit <= bytes.length && at(i + unit) === 0x0a)) ++line;
        start = i + unit;
    }
    return line;
}
