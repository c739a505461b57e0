// The page's words in its language: the planning module's messages, as its
// wording table gives them ({c: context, t: template, a: arguments}, or
// {c, t: separator, j: parts}, or plain text), and the page's own texts,
// from the desktop programs' catalogues in Chinese.
import catalogue from '../../build-web/catalogue.json';

let chinese = false;
export const setChinese = (on) => { chinese = on; };
export const isChinese = () => chinese;

const translated = (contexts, text) =>
    (chinese && contexts.map((name) => catalogue[name]?.[text]).find(Boolean)) || text;

// %1, %2, ... filled in one pass, so that no marker an argument holds is
// taken for one of the text's.
const filled = (text, args) => text.replace(/%L?(\d{1,2})/g,
    (marker, n) => (n >= 1 && n <= args.length ? String(args[n - 1]) : marker));

// A text of a catalogue's context (or of the first of several contexts
// that has it) in the page's language, with %1, %2, ... filled in.
export const translate = (context, text, ...args) =>
    filled(translated(Array.isArray(context) ? context : [context], text), args);

// A message of the module in the page's language.
export function say(words) {
    if (typeof words === 'string') return words;
    const text = words.c ? translated([words.c], words.t) : words.t;
    return words.j ? words.j.map(say).join(text) : filled(text, words.a.map(say));
}

// Hands the module the Chinese texts of the contexts it words, for what it
// writes itself.
export function teach(planner) {
    for (const context of planner.wordContexts())
        for (const [source, text] of Object.entries(catalogue[context] ?? {}))
            planner.translation(context, source, text);
}
