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
export const setKbpsAround = (f) => { kbpsAround = f; };

const Misread = { NotOfForm: 0, TooLarge: 1, BelowStream: 2, NotWholeKbps: 3 };

export function misreadMessage(field, text, why) {
    if (why === Misread.NotOfForm && text.trim() === '')
        return tr('%1: empty; expected %2', fieldTitle(field), accepted(field));
    const given = `${fieldTitle(field)} '${text}'`;
    if (why === Misread.TooLarge)
        return tr('%1: too large; the largest number is 18446744073709551615', given);
    if (why === Misread.BelowStream)
        return tr('%1: below 100; the CBR redundancy is the share of the stream that is stored, ' +
                  'in percent: 100 stores the stream as it is, 110 adds 10 % headroom', given);
    if (why === Misread.NotWholeKbps) {
        const around = kbpsAround(text);
        if (around)
            return tr('%1: not a whole number of Kbit/s; did you mean %2K or %3K?', given, around[0],
                      around[1]);
    }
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
    }
    return '';
}

export const sitesRefused = (count) =>
    count === 1 ? tr('1 site refused') : tr('%1 sites refused', count);
