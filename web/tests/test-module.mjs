// The module alone, in node: its number texts (built without to_chars for
// doubles) against the native digits of the same code, over a table of
// doubles of every magnitude. Usage: node test-module.mjs MODULE NATIVE-DIGITS
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const [modulePath, native] = process.argv.slice(2);
const createPlanner = createRequire(import.meta.url)(modulePath);
const planner = await createPlanner();

const view = new DataView(new ArrayBuffer(8));
const hexOf = (value) => {
    view.setFloat64(0, value);
    return view.getBigUint64(0).toString(16).padStart(16, '0');
};
const values = [0, 0.1, 1.1, 2.5, 0.00005, 0.00015, 0.12345, 44.49462890625, 44.4946, 1e-5, 1e-7,
    123.456, 1e15 + 0.5, 2 ** 53, 2 ** 53 + 2, 1e20, 1e21, 1e22, 1e23, 1.7976931348623157e308,
    5e-324, 2e-300, 0.30000000000000004, 1 / 3, 2 / 3, 12345.6789, 99999.99995, 4.35e15, -0.3];
let seed = 0x9e3779b97f4a7c15n;
for (let i = 0; i < 3000; ++i) {
    seed = (seed * 6364136223846793005n + 1442695040888963407n) & 0xffffffffffffffffn;
    view.setBigUint64(0, seed);
    const value = view.getFloat64(0);
    if (Number.isFinite(value)) values.push(value);
    // Capacities as plans have them: Mbit over 2^23.
    values.push(Number(seed >> 30n) / 8388608);
}
const lines = execFileSync(native, { input: values.map(hexOf).join('\n') + '\n' })
    .toString().trim().split('\n');
let passed = 0, failed = 0;
lines.forEach((line, i) => {
    const [, four, plain, percent] = line.split('\t');
    const value = values[i];
    const got = [planner.fourDecimals(value), planner.numberText(value, false),
        planner.numberText(value, true)];
    for (const [name, want, have] of [['four decimals', four, got[0]],
        ['number', plain, got[1]], ['percent', percent, got[2]]]) {
        if (want === have) ++passed;
        else {
            ++failed;
            if (failed < 20) console.log(`FAIL ${name} of ${value}: native ${want}, module ${have}`);
        }
    }
});
// The totals the plan keeps up to date edit by edit, against the plan read
// afresh from its own CSV, which sums every group again: after each of a
// seeded run of edits, undos and redos over a plan of many sites.
const planLines = ['site,group,rate,channels,days,disk,bays,raid,head,shelves'];
for (let i = 0; i < 3000; ++i)
    planLines.push(`s${Math.floor(i / 7)},g${i},${['4M', '2M', '1M', '512K'][i % 4]},${(i % 40) + 1},${30 + i % 60},` +
        (i % 7 ? ',,,,' : `${['4T', '8T', '16T'][i % 3]},${[12, 16, 24][i % 3]},raid5,${i % 2 ? 'ipsan' : 'server'},3`));
planner.openText(planLines.join('\n') + '\n', false);
let editSeed = 7;
const random = (n) => {
    editSeed = (editSeed * 1103515245 + 12345) % 2147483648;
    return Math.floor(editSeed / 65536) % n;
};
const totalOf = (answer) => JSON.stringify(JSON.parse(answer).total);
const afresh = await createPlanner();
for (let step = 0; step < 120; ++step) {
    const rows = JSON.parse(planner.summary()).shown;
    const row = random(rows);
    const actions = [
        () => planner.setText(row, 3, String(random(200))),
        () => planner.setText(row, 0, `s${random(500)}`),
        () => planner.setText(row, 2, ['4M', '8M', 'x', ''][random(4)] + '\t' + random(90)),
        () => planner.setText(rows - 1, 1, 'a\t4M\t9\nb\t2M\t8'),
        () => planner.removeRows(row, 1 + random(20)),
        () => planner.duplicateRows(row, 1 + random(5)),
        () => planner.insertRows(row, 1 + random(3), random(2) === 1),
        () => planner.setHardware(random(JSON.parse(planner.summary()).sites), ['disk', 'bays', 'raid', 'head', 'shelves'][random(5)],
            ['8T', '24', 'raid6', 'ipsan', '2', ''][random(6)]),
        () => planner.renameSite(random(JSON.parse(planner.summary()).sites), `s${random(500)}`),
        () => planner.undo(),
        () => planner.redo(),
    ];
    const kept = totalOf(actions[random(actions.length)]());
    const csv = new TextDecoder().decode(planner.saveCsv(false).slice());
    afresh.openText(csv, false);
    const again = totalOf(afresh.summary());
    if (kept === again) ++passed;
    else {
        ++failed;
        console.log(`FAIL totals after edit ${step}: kept ${kept}, read afresh ${again}`);
    }
}
// Reading the file again with another choice, as the reading panel asks
// it: read at once when the plan has no edits since it was read; with
// edits, only when told to, the answer first asking the page to ask the
// user. Either way it is one step: undo gives back the plan before it,
// edits and all, with its reading, and redo the plan read again. A reading
// refused changes nothing.
const check = (name, ok, detail = '') => {
    if (ok) ++passed;
    else {
        ++failed;
        console.log(`FAIL ${name} ${detail}`);
    }
};
const shiftFile = 'site,group,rate,channels,days,shift\nA,g1,4M,10,30,12\nA,g2,2M,5,30,8\nB,g3,4M,1,7,24\n';
const again = await createPlanner();
const planOf = () => JSON.stringify([JSON.parse(again.summary()).columns, JSON.parse(again.rows(0, 100)),
    JSON.parse(again.summary()).total]);
const choiceOf = () => JSON.parse(again.reading()).columns.map((note) => `${note.column}/${JSON.stringify(note.how)}`).join();
const readAgainCases = [
    { name: 'a column mapped, no edits', edit: [], read: (d) => again.readColumnAs('F', 'hours', d), asks: false },
    { name: 'a column mapped over an edit', edit: [() => again.setText(0, 3, '20')],
        read: (d) => again.readColumnAs('F', 'hours', d), asks: true },
    { name: 'a column made the own over an added row', edit: [() => again.insertRows(2, 1, true)],
        read: (d) => again.readColumnAs('B', '', d), asks: true },
    { name: 'hidden rows left out over an edit', edit: [() => again.setText(1, 0, 'C')],
        read: (d) => again.readHiddenRows(true, d), asks: true },
    { name: 'an edit undone is no edit', edit: [() => again.setText(0, 3, '20'), () => again.undo()],
        read: (d) => again.readColumnAs('F', 'hours', d), asks: false },
    { name: 'an edit after a reading again', edit: [() => again.readColumnAs('F', 'hours', true),
        () => again.setText(0, 3, '20')], read: (d) => again.readColumnAs('F', '', d), asks: true },
];
for (const { name, edit, read, asks } of readAgainCases) {
    again.openText(shiftFile, true);
    edit.forEach((step) => step());
    const before = planOf(), choiceBefore = choiceOf(), readingBefore = JSON.parse(again.summary()).reading;
    const first = JSON.parse(read(false));
    check(`${name}: asks first`, (first.ask === 'reread') === asks, JSON.stringify(first));
    if (asks)
        check(`${name}: asking leaves the plan`, planOf() === before && choiceOf() === choiceBefore);
    const answer = JSON.parse(asks ? read(true) : JSON.stringify(first));
    const after = planOf();
    check(`${name}: read again`, after !== before && answer.canUndo && answer.reading !== readingBefore,
        JSON.stringify(answer));
    const undone = JSON.parse(again.undo());
    check(`${name}: one undo gives the plan back`, planOf() === before, `${planOf()} / ${before}`);
    check(`${name}: and its reading`, choiceOf() === choiceBefore && undone.reading !== answer.reading,
        `${choiceOf()} / ${choiceBefore}`);
    again.redo();
    check(`${name}: redo reads it again`, planOf() === after, `${planOf()} / ${after}`);
}
// A reading refused (no rate column left) keeps the plan, its reading and
// its undo.
again.openText(shiftFile, true);
again.setText(0, 3, '20');
const keptPlan = planOf(), keptChoice = choiceOf();
const refused = JSON.parse(again.readColumnAs('C', '', true));
check('a refused reading again says why', refused.error === 'read', JSON.stringify(refused));
check('and keeps the plan', planOf() === keptPlan && choiceOf() === keptChoice);
again.undo();
check('and its undo', JSON.parse(again.rows(0, 1))[0].cells[3] === '10', again.rows(0, 1));
// Another file over changes not saved: asked first; opened when told to,
// or once the plan is saved.
again.setText(0, 3, '20');
const otherFile = 'site,rate,channels,days\nZ,1M,2,3\n';
check('opening over changes asks first', JSON.parse(again.openText(otherFile, false)).ask === 'open');
check('and leaves the plan', JSON.parse(again.rows(0, 1))[0].cells[3] === '20', again.rows(0, 1));
const told = JSON.parse(again.openText(otherFile, true));
check('opened when told to, with no undo', told.rows === 1 && !told.canUndo && !told.modified,
    JSON.stringify(told));
again.setText(0, 2, '5');
again.saveCsv(false);
check('a saved plan is replaced without asking', JSON.parse(again.openText(shiftFile, false)).rows === 3);

console.log(`module: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
