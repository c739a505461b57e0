// How a file was read, as the page notes it: the notes the planner window
// words itself in its reading view, the others in the module's words.
import { say, translate } from './words.js';

const readingText = (text, ...args) => translate('planner::ReadingView', text, ...args);

// The notes of a reading (the module's readingJson); fieldName titles a
// column as the tables do; encoding: the module's note of a text file's
// encoding, or none.
export function readingNotes(reading, fieldName, encoding) {
    const lines = (note) => note.last > note.line ? readingText('lines %1–%2', note.line, note.last)
        : readingText('line %1', note.line);
    const notes = reading.rows.map((note) => {
        switch (note.why) {
        case 0:
            return readingText("%1: a row of sums ('%2'), left out", lines(note), note.text);
        case 1:
            return readingText('%1: a site or total row of this program, left out', lines(note));
        case 2:
            return readingText('%1: hidden in the sheet, planned', lines(note));
        case 3:
            return readingText('%1: hidden in the sheet, left out', lines(note));
        case 4:
            return readingText("%1: %2 '%3' disagrees with '%4' on %5; the site shows '%4', " +
                "refused until you set it", lines(note), fieldName(note.column), note.text,
                note.other, translate('storage-plan', 'line %1', note.otherLine));
        case 5:
            return readingText("%1: one channels cell merged over the rows; the first row keeps " +
                "the count, write each other row's own", lines(note));
        case 6:
            return readingText('%1: %2 fields where the header has %3; the row is refused until ' +
                'you edit it', lines(note), note.fields, note.headerFields);
        case 11:
            return readingText("%1: site '%2' is the site '%3' of line %4 written another way; " +
                'planned as one site', lines(note), note.text, note.other, note.otherLine);
        case 12:
            return readingText('%1: formulas without saved results in column %2; the rows are ' +
                'refused until you edit them, or open the workbook in Excel or WPS and save it again',
                lines(note), note.text);
        }
        return say(note.words);
    });
    notes.push(...reading.merged.map(say));
    if (encoding) notes.unshift(say(encoding));
    return notes;
}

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
