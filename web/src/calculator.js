// The page's calculator: one site's storage over the module's calculator
// operation. The form opens with the values the module gives (the
// calculator window's), and each change asks the module once.
import { say } from './words.js';

let module;
let page; // the page's helpers: $, el, localize

// The words for the RAID levels and heads the module offers, by their keys.
const choiceWords = {
    raid0: 'RAID0 or no RAID', raid10: 'RAID1/RAID10', raid5: 'RAID3/RAID5',
    raid6: 'RAID5 with a hot spare/RAID6', 'raid6+1': 'RAID6 with a hot spare',
    server: 'Storage server', ipsan: 'IP SAN head with expansion shelves',
};
// The fields in the order of the form, with their labels and the list of
// the module's opening answer that offers their choices: suggestions for a
// text field, the only choices for a select.
const calculatorFields = [
    ['rate', 'Stream rate', 'rates'],
    ['channels', 'Channels'], ['days', 'Days kept'],
    ['cbr', 'CBR redundancy %'], ['hours', 'Hours a day'],
    ['disk', 'Disk size', 'disks'], ['bays', 'Bays of one array', 'bays'],
    ['raid', 'RAID level', 'raids', true], ['head', 'Head', 'heads', true],
    ['shelves', 'Shelves per IP SAN head'], ['arrays', 'Arrays bought']];

export function buildCalculator(planner, helpers) {
    module = planner;
    page = helpers;
    const { $, el } = page;
    const opening = JSON.parse(module.calculatorOpening());
    const form = el('form', { id: 'calc-form', autocomplete: 'off' });
    for (const [name, label, offered, only] of calculatorFields) {
        const choices = offered ? opening[offered] : null;
        let input;
        if (only) {
            input = el('select', { id: 'calc-' + name });
            for (const key of choices)
                input.append(el('option', { value: key, dataset: { tr: choiceWords[key] ?? key } }));
        } else {
            input = el('input', { id: 'calc-' + name, type: 'text' });
            if (choices) {
                const list = el('datalist', { id: 'list-' + name });
                for (const choice of choices)
                    list.append(el('option', { value: choice }));
                form.append(list);
                input.setAttribute('list', list.id);
            }
        }
        input.value = opening.fields[name];
        form.append(el('label', { htmlFor: input.id }, el('span', { dataset: { tr: label } })), input);
    }
    form.addEventListener('input', calculate);
    form.addEventListener('submit', (event) => event.preventDefault());
    const results = el('div', { id: 'calc-results' });
    $('calculator').append(el('h2', { dataset: { tr: 'Storage for one site' } }), form, results);
}

export function calculate() {
    const { $, el, localize } = page;
    const resultLine = (id, label) =>
        el('div', { className: 'result' }, el('span', { dataset: { tr: label } }), el('output', { id }));
    const form = Object.fromEntries(calculatorFields.map(([name]) => [name, $('calc-' + name).value]));
    const answer = JSON.parse(module.calculate(JSON.stringify(form)));
    const results = $('calc-results');
    results.replaceChildren();
    const refusal = (problem) =>
        el('div', { className: 'refusal' }, say(problem.words));
    if (answer.capacity_tb !== undefined)
        results.append(resultLine('out-tb', 'Net capacity (TB)'),
            resultLine('out-whole', 'Rounded up (TB)'));
    if (answer.problem)
        results.append(refusal(answer.problem));
    if (answer.disks !== undefined) {
        results.append(resultLine('out-disks', 'Disks'));
        if (answer.arrays !== undefined)
            results.append(resultLine('out-arrays', 'Arrays'));
        else
            results.append(resultLine('out-heads', 'IP SAN heads'),
                resultLine('out-shelves', 'Expansion shelves'));
        results.append(resultLine('out-usable', 'The data disks hold (TB)'));
    }
    if (answer.retentionProblem) {
        const shown = [...results.querySelectorAll('.refusal')].map((node) => node.textContent);
        const message = refusal(answer.retentionProblem);
        if (!shown.includes(message.textContent)) results.append(message);
    } else {
        results.append(resultLine('out-retention', 'Days the arrays bought hold'));
    }
    localize(results);
    const show = (id, value) => { if ($(id) && value !== undefined) $(id).value = value; };
    show('out-tb', answer.capacity_tb);
    show('out-whole', answer.capacity_tb_whole);
    show('out-disks', answer.disks);
    show('out-arrays', answer.arrays);
    show('out-heads', answer.heads);
    show('out-shelves', answer.shelves);
    show('out-usable', answer.usable_tb);
    show('out-retention', answer.days);
}
