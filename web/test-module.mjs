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
console.log(`module digits: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
