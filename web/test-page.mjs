// The page in headless Chromium, opened from file:// as a user opens it,
// against the native storage-plan: the calculator over a table of inputs and
// refusals, the example workbook's totals, an edit and its undo, a saved
// workbook read back by storage-plan batch, and not one network request.
// Usage: node test-page.mjs PAGE STORAGE-PLAN WORKBOOK SCREENSHOT-DIR
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [pagePath, storagePlan, workbook, screens] = process.argv.slice(2).map((p) => resolve(p));
const pageUrl = pathToFileURL(pagePath).href;
let passed = 0, failed = 0;
const check = (name, ok, detail = '') => {
    if (ok) ++passed;
    else {
        ++failed;
        console.log(`FAIL ${name} ${detail}`);
    }
};
const equal = (name, have, want) => check(name, String(have) === String(want),
    `: page ${JSON.stringify(have)}, storage-plan ${JSON.stringify(want)}`);

const plan = (...args) => spawnSync(storagePlan, [...args, '--lang', 'en'],
    { encoding: 'utf8', env: { ...process.env, LANG: 'C.UTF-8', QT_QPA_PLATFORM: 'offscreen' } });
// A refusal without what it names first (--rate '4X' on the command line,
// rate '4X' on the page).
const reason = (text) => text.split('\n').find((line) => line.startsWith('storage-plan: '))
    .replace(/^storage-plan: [^:]*: /, '');
// The totals of storage-plan batch over a file.
const batchTotal = (file, ...args) => JSON.parse(execFileSync(storagePlan,
    ['batch', file, ...args, '--format', 'jsonl', '--lang', 'en'], { stdio: ['ignore', 'pipe', 'ignore'] })
    .toString().trim().split('\n').pop());

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [] });
const context = await browser.newContext({ acceptDownloads: true, locale: 'en-US',
    viewport: { width: 1280, height: 800 } });
const requests = [];
context.on('request', (request) => {
    const url = request.url();
    if (url !== pageUrl && !url.startsWith('blob:') && !url.startsWith('data:'))
        requests.push(url);
});
const page = await context.newPage();
const errors = [];
page.on('pageerror', (error) => errors.push(String(error)));
const started = Date.now();
await page.goto(pageUrl);
await page.waitForSelector('#out-tb', { timeout: 10000 });
console.log(`page ready in ${Date.now() - started} ms`);

// The calculator against storage-plan capacity, hardware and retention.
const shown = (selector) => page.locator(selector).innerText();
const table = [
    { rate: '4M', channels: '36', days: '30', cbr: '', hours: '', disk: '4T', bays: '16', raid: 'raid5', head: 'server', arrays: '2' },
    { rate: '2M', channels: '100', days: '90', cbr: '110', hours: '12', disk: '8T', bays: '24', raid: 'raid6', head: 'ipsan', shelves: '3', arrays: '5' },
    { rate: '512K', channels: '7', days: '15', cbr: '120%', hours: '24', disk: '2000G', bays: '8', raid: 'raid10', head: 'server', arrays: '1' },
    { rate: '1.5M', channels: '1,200', days: '365', cbr: '100', hours: '8', disk: '2.4T', bays: '48', raid: 'raid6+1', head: 'ipsan', shelves: '4', arrays: '30' },
    { rate: '300K', channels: '9', days: '7', cbr: '', hours: '', disk: '16T', bays: '12', raid: 'raid0', head: 'server', arrays: '3' },
    { rate: '2.5M', channels: '64', days: '60', cbr: '', hours: '', disk: '4T', bays: '3', raid: 'raid5', head: 'server', arrays: '1' },
    // Refusals, in the same words.
    { rate: '4M', channels: '0', days: '30', cbr: '', hours: '', disk: '4T', bays: '16', raid: 'raid5', head: 'server', arrays: '2' },
    { rate: '4X', channels: '36', days: '30', cbr: '', hours: '', disk: '4T', bays: '16', raid: 'raid5', head: 'server', arrays: '2' },
    { rate: '1.2M', channels: '36', days: '30', cbr: '', hours: '', disk: '4T', bays: '16', raid: 'raid5', head: 'server', arrays: '2' },
    { rate: '4M', channels: '36', days: '0', cbr: '', hours: '', disk: '4T', bays: '16', raid: 'raid5', head: 'server', arrays: '2' },
    { rate: '4M', channels: '36', days: '30', cbr: '50', hours: '', disk: '4T', bays: '16', raid: 'raid5', head: 'server', arrays: '2' },
    { rate: '4M', channels: '36', days: '30', cbr: '', hours: '25', disk: '4T', bays: '16', raid: 'raid5', head: 'server', arrays: '2' },
    { rate: '4M', channels: '36', days: '30', cbr: '', hours: '', disk: '4T', bays: '2', raid: 'raid6', head: 'server', arrays: '2' },
    { rate: '4M', channels: '36', days: '30', cbr: '', hours: '', disk: '0T', bays: '16', raid: 'raid5', head: 'server', arrays: '2' },
    { rate: '4M', channels: '99999999999999999999', days: '30', cbr: '', hours: '', disk: '4T', bays: '16', raid: 'raid5', head: 'server', arrays: '2' },
];
// The form filled at once, as a user leaves it, and its results against
// storage-plan capacity, hardware and retention.
async function compareCalculator(row) {
    const name = JSON.stringify(row);
    await page.evaluate((values) => {
        for (const [field, value] of Object.entries(values))
            document.querySelector('#calc-' + field).value = value;
        document.querySelector('#calc-form').dispatchEvent(new Event('input'));
    }, { cbr: '', hours: '', shelves: '3', ...row });
    const options = (...fields) => fields.flatMap((f) => row[f] ? ['--' + f, row[f]] : []);
    const capacity = plan('capacity', ...options('rate', 'channels', 'days', 'cbr', 'hours'));
    const results = await page.locator('#calc-results').innerText();
    if (capacity.status !== 0) {
        check(`capacity refused ${name}`, results.includes(reason(capacity.stderr)),
            `: page ${JSON.stringify(results)}, storage-plan ${JSON.stringify(capacity.stderr)}`);
    } else {
        equal(`capacity ${name}`, await shown('#out-tb'), capacity.stdout.match(/([\d.]+) TB/)[1]);
        const hardware = plan('hardware', ...options('rate', 'channels', 'days', 'cbr', 'hours', 'disk',
            'bays', 'raid', 'head', ...(row.head === 'ipsan' ? ['shelves'] : [])), '--json');
        if (hardware.status !== 0) {
            check(`hardware refused ${name}`, results.includes(reason(hardware.stderr)),
                `: page ${JSON.stringify(results)}, storage-plan ${JSON.stringify(hardware.stderr)}`);
        } else {
            const want = JSON.parse(hardware.stdout);
            equal(`disks ${name}`, await shown('#out-disks'), want.disks);
            if (row.head === 'ipsan') {
                equal(`heads ${name}`, await shown('#out-heads'), want.heads);
                equal(`shelves ${name}`, await shown('#out-shelves'), want.shelves);
            } else {
                equal(`arrays ${name}`, await shown('#out-arrays'), want.arrays);
            }
        }
    }
    const retention = plan('retention', ...options('rate', 'channels', 'cbr', 'hours', 'disk', 'bays',
        'raid', 'arrays'), '--json');
    if (retention.status !== 0)
        check(`retention refused ${name}`, results.includes(reason(retention.stderr)),
            `: page ${JSON.stringify(results)}, storage-plan ${JSON.stringify(retention.stderr)}`);
    else
        equal(`retention ${name}`, await shown('#out-retention'), JSON.parse(retention.stdout).days);
}
for (const row of table)
    await compareCalculator(row);

// Sixty seeded input sets, plausible ones and edge ones mixed, digit for
// digit against storage-plan.
let seed = 20240611;
const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
};
const pick = (...choices) => choices[Math.floor(random() * choices.length)];
const between = (low, high) => String(low + Math.floor(random() * (high - low + 1)));
for (let i = 0; i < 60; ++i) {
    const edge = i % 4 === 3; // every fourth set takes an edge value somewhere
    const row = {
        rate: pick('512K', '1M', '1.5M', '2M', '3M', '4M', '6M', '8M', `${between(64, 9000)}K`,
            `${between(1, 16)}.${between(0, 9)}M`, ...(edge ? ['1.2M', '0M', '4 Mbps', '16384K', '4m'] : [])),
        channels: pick(between(1, 64), between(65, 2000), ...(edge ? ['0', '1,024', '4294967296', '-3', '2.5'] : [])),
        days: pick('7', '15', '30', '60', '90', between(1, 400), ...(edge ? ['0', '3650', '36500', 'x'] : [])),
        cbr: pick('', '100', '110', '120', `${between(100, 150)}%`, ...(edge ? ['99', '1000', '50%'] : [])),
        hours: pick('', '24', '12', '8', between(1, 24), ...(edge ? ['0', '25', '0.5'] : [])),
        disk: pick('2T', '4T', '6T', '8T', '12T', '16T', '18T', `${between(500, 4000)}G`, `${between(1, 24)}.${between(1, 9)}T`,
            ...(edge ? ['0T', '100000T', '4TB', '1G'] : [])),
        bays: pick('8', '12', '16', '24', '36', '48', between(2, 60), ...(edge ? ['1', '0', '1000'] : [])),
        raid: pick('raid0', 'raid10', 'raid5', 'raid6', 'raid6+1'),
        head: pick('server', 'ipsan'),
        shelves: pick(between(0, 8), ...(edge ? ['0', '100', ''] : [])),
        arrays: pick(between(1, 10), between(11, 200), ...(edge ? ['0', '100000'] : [])),
    };
    await compareCalculator(row);
}
await page.screenshot({ path: join(screens, 'calculator.png'), fullPage: true });

// Chinese on the switch, in the catalogue's words.
await page.fill('#calc-channels', '0');
await page.click('#language');
check('Chinese on the switch', (await page.locator('#calc-results').innerText()).includes('路数必须大于0'),
    await page.locator('#calc-results').innerText());
await page.screenshot({ path: join(screens, 'calculator-zh.png'), fullPage: true });
await page.click('#language');

// The example workbook: its totals as storage-plan batch gives them.
await page.click('#tab-planner');
const totals = async () => ({
    tb: await page.locator('#total-tb').innerText(),
    disks: await page.locator('#total-disks').innerText(),
    heads: await page.locator('#total-heads').innerText(),
    shelves: await page.locator('#total-shelves').innerText(),
    cameras: await page.locator('#total-cameras').innerText(),
});
await page.setInputFiles('#open-file', workbook);
await page.waitForSelector('#total-tb');
const want = batchTotal(workbook);
const opened = await totals();
equal('workbook capacity', Number(opened.tb), want.capacity_tb);
equal('workbook disks', opened.disks, want.disks);
equal('workbook heads', opened.heads, want.heads);
equal('workbook shelves', opened.shelves, want.shelves);
await page.screenshot({ path: join(screens, 'planner.png'), fullPage: true });

// An edit: the first group's channels doubled changes the total; undo
// takes it back.
const channelsColumn = await page.evaluate(() =>
    [...document.querySelectorAll('#group-head th')].findIndex((th) => /channels/i.test(th.textContent)) - 1);
const cell = page.locator(`#groups tr[data-row="0"] td[data-column="${channelsColumn}"]`);
const before = await cell.innerText();
await cell.click();
await page.keyboard.type(String(Number(before) * 2));
await page.keyboard.press('Enter');
const edited = await totals();
check('an edit changes the total', edited.tb !== opened.tb && Number(edited.cameras) === Number(opened.cameras) + Number(before),
    JSON.stringify({ opened, edited }));
equal('the edited cell', await cell.innerText(), String(Number(before) * 2));
await page.screenshot({ path: join(screens, 'edited.png') });
await page.keyboard.press('Control+z');
equal('undo gives the total back', JSON.stringify(await totals()), JSON.stringify(opened));
await page.keyboard.press('Control+y');
equal('redo gives the edit again', JSON.stringify(await totals()), JSON.stringify(edited));

// A paste from a spreadsheet: tab-separated cells from the selected one on.
await cell.click();
await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '8\t60\r\n');
    document.querySelector('#groups').dispatchEvent(new ClipboardEvent('paste',
        { clipboardData: data, bubbles: true, cancelable: true }));
});
equal('pasted channels', await cell.innerText(), '8');
equal('pasted days', await page.locator(`#groups tr[data-row="0"] td[data-column="${channelsColumn + 1}"]`).innerText(), '60');
const pasted = await totals();
check('a paste changes the total', pasted.tb !== edited.tb, JSON.stringify({ edited, pasted }));

// Saved as a workbook and as CSV, read back by storage-plan batch.
const folder = mkdtempSync(join(tmpdir(), 'page-'));
for (const [button, file] of [['#save-xlsx', 'saved.xlsx'], ['#save-csv', 'saved.csv']]) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
    await download.saveAs(join(folder, file));
    const back = batchTotal(join(folder, file));
    equal(`${file} read back: capacity`, Number(pasted.tb), back.capacity_tb);
    equal(`${file} read back: disks`, pasted.disks, back.disks);
    equal(`${file} read back: heads`, pasted.heads, back.heads);
    equal(`${file} read back: shelves`, pasted.shelves, back.shelves);
}
const csv = readFileSync(join(folder, 'saved.csv'));
check('saved CSV starts with a byte-order mark', csv[0] === 0xef && csv[1] === 0xbb && csv[2] === 0xbf,
    JSON.stringify(csv.subarray(0, 40).toString()));

// How a designer's workbook was read, made by openpyxl: a title above the
// header, a merged site cell, a hidden row and a row of sums; a column of
// hours that the header does not name, chosen in the panel; hidden rows
// left out on the check box. The totals follow each choice as storage-plan
// batch gives them with --map and --skip-hidden.
const designers = join(folder, 'designers.xlsx');
execFileSync('/usr/bin/python3', ['-c', `
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.append(["二期项目 存储规划"])
sheet.append(["站点", "分组", "码流", "路数", "天数", "班次", "硬盘", "盘位", "RAID级别"])
sheet.append(["北京园区", "大门", "4M", 36, 30, 12, "4T", 16, "raid5"])
sheet.append([None, "走廊", "2M", 48, 30, 8])
sheet.append(["上海仓库", "库区", "8M", 24, 90, 12, "8T", 24, "raid6"])
sheet.append(["上海仓库", "旧库", "4M", 10, 30, 6])
sheet.append(["合计", None, None, 118, None, None])
sheet.merge_cells("A3:A4")
sheet.row_dimensions[6].hidden = True
book.save(sys.argv[1])
`, designers]);
const totalsMatch = async (name, ...args) => {
    const want = batchTotal(designers, ...args);
    const have = await totals();
    equal(`${name}: capacity`, Number(have.tb), want.capacity_tb);
    equal(`${name}: disks`, have.disks, want.disks);
};
page.once('dialog', (dialog) => dialog.accept()); // the plan pasted into is not saved
await page.setInputFiles('#open-file', designers);
await page.waitForSelector('#reading-columns');
const readingText = await page.locator('#reading').innerText();
for (const part of ['line 2', 'line 7', "a row of sums ('合计')", 'line 6: hidden in the sheet, planned',
    'A3:A4: merged', 'your own column'])
    check(`the reading plan says ${part}`, readingText.includes(part), readingText);
check('hidden rows are planned unless told', !(await page.isChecked('#skip-hidden')));
await totalsMatch('as read');
const shiftChooser = page.locator('#reading-columns select[data-letters="F"]');
await shiftChooser.selectOption('hours');
await page.waitForFunction(() => document.querySelector('#reading').innerText.includes('your choice'));
await totalsMatch('column F read as hours', '--map', 'F=hours');
equal('the chooser keeps the choice', await shiftChooser.inputValue(), 'hours');
await page.check('#skip-hidden');
await page.waitForFunction(() => document.querySelector('#reading').innerText.includes('hidden in the sheet, left out'));
await totalsMatch('hidden rows left out', '--map', 'F=hours', '--skip-hidden');
await page.screenshot({ path: join(screens, 'reading.png'), fullPage: true });
await page.click('#language');
check('the reading plan in Chinese', (await page.locator('#reading').innerText()).includes('隐藏'),
    await page.locator('#reading').innerText());
await page.screenshot({ path: join(screens, 'reading-zh.png'), fullPage: true });
await page.click('#language');

check('no script errors', errors.length === 0, errors.join('; '));
check('no network request', requests.length === 0, requests.join(' '));
await browser.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
