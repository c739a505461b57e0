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
planner.openText(planLines.join('\n') + '\n', '');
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
    afresh.openText(csv, '');
    const again = totalOf(afresh.summary());
    if (kept === again) ++passed;
    else {
        ++failed;
        console.log(`FAIL totals after edit ${step}: kept ${kept}, read afresh ${again}`);
    }
}
console.log(`module: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
