// The messages of the planning library's codes, in the words of the desktop
// programs (src/planning/messages.cpp) and from their catalogues: English,
// or Chinese when the page speaks Chinese.
import catalogue from '../../build-web/catalogue.json';

let chinese = false;
export const setChinese = (on) => { chinese = on; };
export const isChinese = () => chinese;

// A text of a catalogue's context (or of the first of several contexts
// that has it) in the page's language, with %1, %2, ... filled in.
export function translate(context, text, ...args) {
    const contexts = Array.isArray(context) ? context : [context];
    const found = chinese && contexts.map((name) => catalogue[name]?.[text]).find(Boolean);
    const shown = found || text;
    return shown.replace(/%L?(\d)/g, (_, n) => String(args[n - 1] ?? ''));
}
const tr = (text, ...args) => translate('storage-plan', text, ...args);

export const fields = ['rate', 'channels', 'days', 'cbr', 'capacity', 'disk', 'bays', 'raid',
    'head', 'shelves', 'arrays', 'hours'];
export const Field = Object.fromEntries(fields.map((name, i) => [name, i]));

export const fieldTitle = (field) => translate('planning::Column', fields[field]);

function accepted(field) {
    switch (fields[field]) {
    case 'rate':
        return tr('a stream rate: 512K, 1.5M, a number of Mbit/s such as 4M or 2.5M, ' +
                  'or a whole number of Kbit/s such as 300K');
    case 'disk': return tr('a disk size in TB such as 2T or 2.4T, or in GB such as 4000G');
    case 'raid':
        return tr('a RAID level: raid0, raid10, raid5, raid6 or raid6+1 ' +
                  '(raid1, raid3 and raid5+1 are taken as raid10, raid5 and raid6)');
    case 'head': return tr('a kind of head: server (单机头) or ipsan (带扩展机头)');
    case 'cbr': return tr('a whole percentage such as 110 or 110%');
    case 'hours': return tr('whole hours from 1 to 24');
    }
    return tr('a whole number such as 1200 or 1,200');
}

// The whole Kbit/s on either side of a decimal Mbit/s rate, as kbpsAround
// finds them; the page asks the module.
let kbpsAround = () => null;
// The limits the messages name, as the module holds them.
let limits = {};
export const setLimits = (given) => { limits = given; };
export const setKbpsAround = (f) => { kbpsAround = f; };

const Misread = { NotOfForm: 0, TooLarge: 1, BelowStream: 2, NotWholeKbps: 3 };

export function misreadMessage(field, text, why) {
    if (why === Misread.NotOfForm && text.trim() === '')
        return tr('%1: empty; expected %2', fieldTitle(field), accepted(field));
    const given = `${fieldTitle(field)} '${text}'`;
    if (why === Misread.TooLarge)
        return tr('%1: too large; the largest number is %2', given, limits.largestCount);
    if (why === Misread.BelowStream)
        return tr('%1: below 100; the CBR redundancy is the share of the stream that is stored, ' +
                  'in percent: 100 stores the stream as it is, 110 adds 10 % headroom', given);
    if (why === Misread.NotWholeKbps) {
        const around = kbpsAround(text);
        if (around)
            return tr('%1: not a whole number of Kbit/s; did you mean %2K or %3K?', given, around[0],
                      around[1]);
    }
    if (field === Field.cbr)
        return tr('%1: not accepted; expected %2, or an empty cell for 100 (no redundancy)', given,
            accepted(field));
    if (field === Field.hours)
        return tr('%1: not accepted; expected %2, or an empty cell for 24 hours', given,
            accepted(field));
    return tr('%1: not accepted; expected %2', given, accepted(field));
}

export function refusalMessage(refusal, valueOf) {
    const given = (field) => `${fieldTitle(field)} ${valueOf(field)}`;
    const F = Field;
    switch (refusal) {
    case 0: return tr('%1: the number of channels must be greater than 0', given(F.channels));
    case 1: return tr('%1: the days to keep must be greater than 0', given(F.days));
    case 2: return tr('%1: the CBR redundancy must be greater than 0', given(F.cbr));
    case 3: return tr('%1: the stream rate must be greater than 0', given(F.rate));
    case 4: return tr('%1: the disk size must be greater than 0', given(F.disk));
    case 5: return tr('%1: the shelves per IP SAN head must be greater than 0', given(F.shelves));
    case 6: return tr('%1: the bays of one array must be greater than 0', given(F.bays));
    case 7: return tr('%1: the number of arrays must be greater than 0', given(F.arrays));
    case 8:
        return tr('%1, %2: the bays do not fit the RAID level; no data disk is left',
                  given(F.bays), given(F.raid));
    }
    return tr('the numbers are too large to compute');
}

export function problemMessage(problem, valueOf) {
    switch (problem.kind) {
    case 1: return misreadMessage(problem.field, valueOf(problem.field), problem.why);
    case 2: return refusalMessage(problem.refusal, valueOf);
    case 3: return tr('disk, bays and raid come together; give all three or none');
    case 4: return tr('head and shelves need disk, bays and raid');
    case 5: return tr('a camera group of the site is refused');
    case 6: return tr('the total capacity is too large to compute');
    case 7: return problem.held ? problem.held.map(readingReasonMessage).join(tr('; '))
        : tr('refused as the file gives the row; edit the row to plan it');
    }
    return '';
}

// A row of the file as the messages name it: line 12, lines 5–7.
export const lineName = (line) => tr('line %1', line);
export const linesName = (first, last) =>
    last > first ? tr('lines %1–%2', first, last) : lineName(first);

export const sitesRefused = (count) =>
    count === 1 ? tr('1 site refused') : tr('%1 sites refused', count);

// Why a file was not read as a plan: the reader's refusal of its rows.
export function readRefusalMessage(r) {
    const limit = limits.cellCharacters;
    switch (r.kind) {
    case 0: return tr('no header row; the columns are %1', r.columns);
    case 2: return tr("%1: --map names no column '%2'", lineName(r.line), r.text);
    case 3:
        return tr('%1: a name holds a NUL character, which no workbook or report can hold',
            lineName(r.line));
    case 4:
        return tr('%1: a name holds more than %2 characters, the most a spreadsheet cell holds',
            lineName(r.line), limit);
    case 5:
        return tr("%1, column '%2': a text holds more than %3 characters, the most a " +
                  'spreadsheet cell holds', lineName(r.line), r.text, limit);
    case 6: return tr('line %1: a quoted field begins here and is not closed', r.line);
    case 7: return tr("%1, named as the header's row, holds nothing", lineName(r.line));
    case 8: return tr("%1: --map '%2' and --map '%3' both name column %4; give one",
        lineName(r.line), r.text, r.other, r.letters);
    case 10: return tr('%1: more than %2 fields, the most columns a sheet has', lineName(r.line),
        limits.fieldLimit);
    case 11: return tr('%1 holds more than %2 MiB of text, with what merged cells repeat into it',
        lineName(r.line), r.limitMiB);
    case 12: return tr('%1: the rows read so far, with the text merged cells repeat down the ' +
        'rows they cover, hold more than %2 MiB, the most a workbook may hand out',
        lineName(r.line), r.limitMiB);
    }
    // A header as one line: line breaks and runs of white space as one space.
    const oneLine = (text) => text.replace(/\s+/g, ' ').trim();
    switch (r.problem) {
    case 2:
        return r.ownColumn
            ? tr("%1: columns %2 and %3 are both headed '%4'", lineName(r.line), r.otherLetters,
                r.letters, oneLine(r.text))
            : tr("%1: columns %2 '%3' and %4 '%5' are both %6 (%7): two tables side by side, " +
                'or two columns for one field', lineName(r.line), r.otherLetters, oneLine(r.other),
                r.letters, oneLine(r.text), r.column, r.chinese);
    case 3: return tr("%1: unknown column '%2'; did you mean %3 (%4)?", lineName(r.line), r.text,
        r.column, r.chinese);
    case 4:
        return tr("%1: column '%2' may mean %3 (%4)", lineName(r.line), oneLine(r.text), r.column,
            r.chinese);
    case 5:
        return tr("%1: column '%2' names %3 (%4) with a unit of another column", lineName(r.line),
            r.text, r.column, r.chinese);
    case 6:
        return tr("%1: column '%2' gives a rate in bytes; write Mbps or M for megabits",
            lineName(r.line), r.text);
    }
    const missing = tr("%1: the column '%2' is missing; the columns are %3", lineName(r.line),
        r.column, r.columns);
    return r.searched ? tr('%1 (the header was looked for in the first %2 rows that hold something)',
        missing, r.searched) : missing;
}

// Why a workbook was not read.
export function workbookRefusalMessage(r) {
    const damaged = (what) => tr('the workbook is damaged: %1 in %2', tr(what), r.part);
    switch (r.code) {
    case 1: return tr('an OpenDocument spreadsheet (.ods) is not read here; save it as an Excel ' +
                      'workbook (.xlsx)');
    case 2: return tr('an Excel binary workbook (.xlsb) is not read here; save it as an Excel ' +
                      'workbook (.xlsx)');
    case 3: return tr('an Excel 97-2003 or WPS workbook (.xls, .et) is not read here; save it as an ' +
                      'Excel workbook (.xlsx)');
    case 4: return tr('the workbook is saved with a password; save it without one and try again');
    case 5: return tr('the workbook is damaged: its part %1 cannot be read', r.part);
    case 6: return tr('the workbook inflates to more than %1 MiB; the largest is %1 MiB',
        r.limitMiB);
    case 7: return tr('the workbook holds no worksheet');
    case 9: return damaged('a tag longer than 1 MiB');
    case 10: return damaged('a row, cell or value where a sheet cannot have one');
    case 11: return damaged('a row number that is no number');
    case 12: return damaged('a row number that is 0 or out of order');
    case 13: return damaged('a cell reference not written as A1');
    case 14: return damaged('a cell reference out of range');
    case 15: return damaged('a cell out of order');
    case 16: return damaged('a shared string that is not there');
    case 17: return tr('the sheet holds more than %1 rows', r.limit);
    case 18: return tr('the workbook holds a text of more than %1 characters, the most a ' +
                       'spreadsheet cell holds', r.limit);
    case 19: return tr('%1: a cell holds more than %2 characters, the most a spreadsheet cell holds',
        lineName(r.row), r.limit);
    case 20: return tr('%1 holds more than %2 MiB of text', lineName(r.row),
        r.limitMiB);
    case 21: return tr('the sheet merges more than %1 ranges of cells', r.limit);
    case 22: return tr('the workbook is damaged: it has more than %1 cell styles or number ' +
                       'formats, the most Excel keeps', r.limit);
    }
    return tr('not an Excel workbook (.xlsx)');
}

// Why a workbook was not written, by the writer's code.
export function writeRefusalMessage(code) {
    switch (code) {
    case 0: return tr('a text holds more than %1 characters, the most a spreadsheet cell holds',
        limits.cellCharacters);
    case 1: return tr('a sheet holds at most %1 rows', limits.sheetRows);
    case 5: return tr('a workbook holds at most %1 camera groups', limits.sheetGroups);
    case 6: return tr('a text that is not valid UTF-8');
    case 7: return tr('the workbook written does not read back');
    case 8: return tr('a project text is not valid UTF-8');
    }
    return '';
}

// Cells that are formulas whose results the workbook does not hold.
const noResult = (cells) => tr(cells.length === 1
    ? '%1 is a formula without a saved result: the workbook was saved without the results of its ' +
      'formulas; open it in Excel or WPS and save it again'
    : '%1 are formulas without saved results: the workbook was saved without the results of its ' +
      'formulas; open it in Excel or WPS and save it again', cells.join(', '));

// Why the reader refused a row as the file gives it.
function readingReasonMessage(reason) {
    switch (reason.kind) {
    case 'noResult': return noResult([reason.text]);
    case 'shownRounded':
        return tr('%1: the cell holds %2, which the sheet shows as %3; write the whole number ' +
                  'you mean', fieldTitle(reason.field), reason.text, reason.other);
    case 'dotThousands':
        return tr('%1: the cell holds %2, where a dot may separate thousands (a file of ' +
                  'semicolons or tabs, or a number kept as text); write the whole number ' +
                  'without the dot',
                  fieldTitle(reason.field), reason.text);
    case 'labelNotSum':
        return tr("a row labelled '%1' that is no sum of the rows above it", reason.text);
    case 'disagrees':
        return tr("%1 '%2' on %3 disagrees with '%4' on %5", reason.column, reason.text,
            lineName(reason.first), reason.other, lineName(reason.second));
    case 'sumDisagrees':
        return tr("a row of sums '%1' with %2 channels, where the rows it closes have %3",
                  reason.text, reason.first, reason.second);
    }
    return tr('%1 fields where the header has %2', reason.first, reason.second);
}

// A refused row of a saved workbook, in the words of the desktop's: its
// problems, the cells of formulas without results in one message, numbers
// the sheet shows rounded, the line of a site's first refused group, the
// sites refused.
export function rowMessage(row) {
    const valueOf = (field) => row.values[field];
    const formulas = row.reasons.filter((reason) => reason.kind === 'noResult');
    return row.reasons.map((reason) => {
        switch (reason.kind) {
        case 'plan': return problemMessage(reason.problem, valueOf);
        case 'noResult':
            return reason === formulas[0] ? noResult(formulas.map((formula) => formula.text)) : '';
        case 'groupRefused': return tr('the group on %1 is refused', lineName(reason.first));
        case 'sitesRefused': return sitesRefused(reason.first);
        case 'labelNotSum': case 'sumDisagrees': case 'extraFields': case 'disagrees':
        case 'shownRounded': case 'dotThousands':
            return readingReasonMessage(reason);
        }
        return tr('the total capacity is too large to compute');
    }).filter(Boolean).join(tr('; '));
}

// The carried cells that are formulas without results, once for the
// sheet, as storage-plan notes them.
export function carriedNoResultNote(note) {
    return note.fields > 1
        ? tr('%1 and %2 more cells of your own columns: formulas without saved results, carried ' +
             'as empty; open the workbook in Excel or WPS and save it again', note.text, note.fields - 1)
        : tr('%1: a formula without a saved result in your own column, carried as empty; open ' +
             'the workbook in Excel or WPS and save it again', note.text);
}

// Numbers whose number format code is too long to keep, read as General.
export function longFormatNote(note) {
    return note.fields > 1
        ? tr('%1 and %2 more cells: their number format is longer than %3 characters, the most ' +
             'Excel keeps; read as General', note.text, note.fields - 1, limits.formatCharacters)
        : tr('%1: its number format is longer than %2 characters, the most Excel keeps; read ' +
             'as General', note.text, limits.formatCharacters);
}

// Why a text file is not read in the encoding chosen for it: the line of
// its first bytes that are not text in it, counting LF, CR and CR LF as
// storage-plan does, and why the encoding was chosen.
export function undecodableMessage(bytes, encoding, reason) {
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
    return tr('line %1 is not valid %2 text (%3)', line, encoding, encodingReason(reason));
}

// Why a text file's encoding was chosen, by the reason's code.
function encodingReason(reason) {
    return [tr('it begins with a byte-order mark'), tr('its first 64 KiB are valid UTF-8'),
        tr('its first 64 KiB are not valid UTF-8'),
        tr('its first 64 KiB are valid GB18030 too, but its header names more known columns as UTF-8'),
        tr('its first 64 KiB are valid UTF-8 too, but its header names more known columns as GB18030'),
        tr('its first 64 KiB are valid UTF-8 too, but as UTF-8 they hold letters a plan does not use ' +
            '(Cyrillic, Greek, Arabic, ...) where GB18030 reads Chinese'),
        tr('its first 64 KiB are valid GB18030 too, but as UTF-8 they read as Chinese, ' +
            'with no letters of other scripts'),
        tr('its first 64 KiB are valid GB18030 too, but neither the header nor the letters tell for GB18030'),
    ][reason];
}

// A text file's encoding as read, and why, as a line of the reading.
export const encodingNote = (encoding, reason) =>
    tr('encoding: %1 (%2)', encoding, encodingReason(reason));
