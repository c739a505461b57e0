// The page in headless Chromium, opened from file:// as a user opens it,
// against the native storage-plan: the calculator over a table of inputs and
// refusals, the example workbook's totals, an edit and its undo, a saved
// workbook read back by storage-plan batch, and not one network request.
// Usage: node test-page.mjs PAGE STORAGE-PLAN WORKBOOK SCREENSHOT-DIR
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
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
    permissions: ['clipboard-read', 'clipboard-write'],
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

// It opens as the calculator window does: a 4M stream, 36 channels, 30 days,
// no CBR; 2T disks, 16 bays, RAID5 with a hot spare/RAID6, storage servers;
// and the arrays bought are those that plan needs.
for (const [selector, want] of [['#out-tb', '44.4946'], ['#out-whole', '45'], ['#out-disks', '29'],
    ['#out-arrays', '2'], ['#calc-raid', 'raid6'], ['#calc-disk', '2T'], ['#calc-cbr', '100'],
    ['#calc-arrays', '2']])
    equal(`opening ${selector}`, selector.startsWith('#calc-')
        ? await page.locator(selector).inputValue() : await shown(selector), want);
const opening = plan('retention', '--rate', '4M', '--channels', '36', '--disk', '2T', '--bays', '16',
    '--raid', 'raid6', '--arrays', '2', '--json');
equal('opening retention', await shown('#out-retention'), JSON.parse(opening.stdout).days);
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

// Opens a file as a user chooses it. Where the page asks first, the plan
// having edits, the test gives them up: the choice that is not the default.
async function openFile(file) {
    await page.setInputFiles('#open-file', file);
    const state = () => page.waitForFunction(() => document.querySelector('#ask').open ? 'asked'
        : document.querySelector('#open-file').value === '' ? 'done' : null).then((h) => h.jsonValue());
    if (await state() === 'asked') {
        await page.click('#ask-discard');
        await state();
    }
}

// The example workbook: its totals as storage-plan batch gives them.
await page.click('#tab-planner');
const totals = async () => ({
    tb: await page.locator('#total-tb').innerText(),
    disks: await page.locator('#total-disks').innerText(),
    heads: await page.locator('#total-heads').innerText(),
    shelves: await page.locator('#total-shelves').innerText(),
    cameras: await page.locator('#total-cameras').innerText(),
});
await openFile(workbook);
await page.waitForSelector('#total-tb');
const want = batchTotal(workbook);
const opened = await totals();
equal('workbook capacity', Number(opened.tb), want.capacity_tb);
equal('workbook disks', opened.disks, want.disks);
equal('workbook heads', opened.heads, want.heads);
equal('workbook shelves', opened.shelves, want.shelves);
equal('workbook servers', await page.locator('#total-servers').innerText(), want.arrays);

// The sites table of the example workbook: each site's capacity and
// hardware as storage-plan batch gives its site row, servers being its
// arrays; none where a site buys none. Beside them, the RAID arrays.
const siteRowsOf = (file) => execFileSync(storagePlan, ['batch', file, '--format', 'jsonl', '--lang', 'en'],
    { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim().split('\n').map((line) => JSON.parse(line))
    .filter((row) => row.kind === 'site');
const shownSites = await page.evaluate(() => {
    const heads = [...document.querySelectorAll('#site-head th')].map((th) => th.textContent);
    return [...document.querySelectorAll('#sites tr[data-site]')].map((tr) => Object.fromEntries([...tr.cells]
        .map((td, i) => [heads[i], td.querySelector('input, select')?.value ?? td.textContent])));
});
const wantSites = siteRowsOf(workbook);
equal('the sites table shows every site', shownSites.length, wantSites.length);
for (const site of wantSites) {
    const have = shownSites.find((shown) => shown.Site === site.site) ?? {};
    equal(`site ${site.site}: capacity`, Number(have['Capacity TB']), site.capacity_tb);
    equal(`site ${site.site}: disks`, have.Disks, site.disks);
    equal(`site ${site.site}: servers`, have.Servers, site.arrays ?? 0);
    equal(`site ${site.site}: heads`, have['IP SAN heads'], site.heads ?? 0);
    equal(`site ${site.site}: shelves`, have.Shelves, site.shelves ?? 0);
    check(`site ${site.site}: RAID arrays`, /^[1-9][0-9]*$/.test(have.Arrays), JSON.stringify(have));
}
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
// A refused row's reasons in a workbook the page saves are storage-plan's
// words for them, in English and in Chinese. storage-plan batch, writing the
// same file's plan, also names the cell of each field, which the page's
// plan, edited in place, leaves out.
const refusedPlan = join(folder, 'refused-rows.csv');
writeFileSync(refusedPlan, 'site,group,rate,channels,days,cbr\nA,g1,4X,10,30,\nA,g2,4M,0,30,\n' +
    'B,g3,2.3M,5,7,90\nB,g4,4M,5,7,,9\nC,g5,4M,0,0,\nC,g6,4M,2,2,\n');
await openFile(refusedPlan);
const errorsOf = (file) => JSON.parse(execFileSync('/usr/bin/python3', ['-c', `
import json, sys, openpyxl
rows = openpyxl.load_workbook(sys.argv[1]).worksheets[0].iter_rows(min_row=2, values_only=True)
print(json.dumps([row[-1] for row in rows]))`, file]).toString());
// rate (line 2, column 3) '4X' as rate '4X'; 码流（rate，第 2 行第 3 列） '4X' as 码流 '4X'.
const cellsLeftOut = (text) => text &&
    text.replace(/(^|; |；)([^ (（;；]+) ?[(（][^)）]*\d[^)）]*[)）](?= )/g, '$1$2');
for (const lang of ['en', 'zh']) {
    if (lang === 'zh') await page.click('#language');
    const saved = join(folder, `refused-rows-${lang}.xlsx`), wanted = join(folder, `refused-rows-plan-${lang}.xlsx`);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-xlsx')]);
    await download.saveAs(saved);
    if (lang === 'zh') await page.click('#language');
    spawnSync(storagePlan, ['batch', refusedPlan, '--output', wanted, '--lang', lang],
        { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    const have = errorsOf(saved), want = errorsOf(wanted).map(cellsLeftOut);
    check(`refused rows saved in ${lang}`, have.filter(Boolean).length === 5, JSON.stringify(have));
    equal(`refused rows' reasons saved in ${lang}, as storage-plan words them`, JSON.stringify(have),
        JSON.stringify(want));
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
await openFile(designers);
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
await page.click('#reading button');
check('the reading plan closes', await page.locator('#reading').isHidden());
await page.click('#show-reading');
check('and opens again', await page.locator('#reading').isVisible());
await page.click('#language');
check('the reading plan in Chinese', (await page.locator('#reading').innerText()).includes('隐藏'),
    await page.locator('#reading').innerText());
await page.screenshot({ path: join(screens, 'reading-zh.png'), fullPage: true });
await page.click('#language');

// Before an action puts something else in place of a plan with edits, the
// page asks in plain words, starting on the choice that keeps the edits,
// which Enter and Escape take too: the edit stays, and so do the file and
// the reading's choices. Each such action: a file opened or dropped, and
// the file read again with a column chosen otherwise or hidden rows planned.
const groupCell = (row, column) => page.locator(`#groups tr[data-row="${row}"] td[data-column="${column}"]`);
const groupGrid = () => page.evaluate(() => [...document.querySelectorAll('#groups tr[data-row]')].map((tr) =>
    [...tr.querySelectorAll('td[data-column]')].map((td) => td.textContent)));
const designersRead = await groupGrid();
const designersChannels = await page.evaluate(() =>
    [...document.querySelectorAll('#group-head th')].findIndex((th) => /channels/i.test(th.textContent)) - 1);
await groupCell(0, designersChannels).click();
await page.keyboard.type('99');
await page.keyboard.press('Enter');
const designersEdited = await groupGrid();
const designersEditedTotals = await totals();
check('the designers\' plan edited', JSON.stringify(designersEdited) !== JSON.stringify(designersRead));
const other = join(folder, 'other.csv');
writeFileSync(other, 'site,rate,channels,days\nA,4M,1,30\n');
const dropFile = (name, bytes) => page.evaluate(([name, bytes]) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
}, [name, [...bytes]]);
const asking = () => page.waitForFunction(() => document.querySelector('#ask').open);
// Once the dialog is answered: its close event and what the page does on it
// come as tasks, before a timer queued after them.
const answered = async () => {
    await page.waitForFunction(() => !document.querySelector('#ask').open);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
};
const askText = () => page.locator('#ask').innerText();
const replacing = [
    { name: 'a file opened', key: 'Enter', act: () => page.setInputFiles('#open-file', other),
        says: ['not saved', 'Opening other.csv replaces the plan', 'lost unless you save them first',
            'Save as .xlsx, then open', 'Discard the changes and open', 'Cancel: keep editing'] },
    { name: 'a file dropped', key: 'Escape', act: () => dropFile('other.csv', readFileSync(other)),
        says: ['Opening other.csv replaces the plan', 'Discard the changes and open', 'Cancel: keep editing'] },
    { name: 'a column chosen otherwise', key: 'Enter',
        act: () => page.locator('#reading-columns select[data-letters="F"]').selectOption(''),
        says: ['Reading designers.xlsx again', 'edits you made in the table', 'left out',
            'Undo brings them back', 'Read again without my edits', 'Cancel: keep my edits'] },
    { name: 'hidden rows planned', key: 'Escape', act: () => page.uncheck('#skip-hidden'),
        says: ['Reading designers.xlsx again', 'Read again without my edits', 'Cancel: keep my edits'] },
];
for (const { name, key, act, says } of replacing) {
    await act();
    await asking();
    const text = await askText();
    for (const part of says)
        check(`${name}: the question says '${part}'`, text.includes(part), text);
    check(`${name}: saving is offered only for another file`,
        await page.locator('#ask-save').isVisible() === name.startsWith('a file'));
    equal(`${name}: the dialog starts on keeping the edits`,
        await page.evaluate(() => document.activeElement.id), 'ask-keep');
    await page.keyboard.press(key);
    await answered();
    await page.waitForFunction(() => document.querySelector('#open-file').value === '');
    equal(`${name}: ${key} keeps the edit`, JSON.stringify(await groupGrid()), JSON.stringify(designersEdited));
    equal(`${name}: and the file`, await page.locator('#file-note').innerText(), 'designers.xlsx');
    equal(`${name}: and the column's choice`,
        await page.locator('#reading-columns select[data-letters="F"]').inputValue(), 'hours');
    check(`${name}: and hidden rows left out`, await page.isChecked('#skip-hidden'));
}
await page.click('#language');
await page.setInputFiles('#open-file', other);
await asking();
const askedInChinese = await askText();
for (const part of ['规划有未保存的修改', '打开 other.csv 会替换当前规划', '先另存为 .xlsx，再打开', '放弃修改并打开', '取消，继续编辑'])
    check(`the question in Chinese says '${part}'`, askedInChinese.includes(part), askedInChinese);
await page.screenshot({ path: join(screens, 'ask-zh.png') });
await page.keyboard.press('Enter');
await page.waitForFunction(() => document.querySelector('#open-file').value === '');
await page.locator('#reading-columns select[data-letters="F"]').selectOption('');
await asking();
check('the question to read again in Chinese', (await askText()).includes('重新读取 designers.xlsx') &&
    (await askText()).includes('可用“撤销”找回') && (await askText()).includes('放弃修改并重新读取'), await askText());
await page.keyboard.press('Enter');
await answered();
await page.click('#language');
equal('the edit kept through the Chinese questions', JSON.stringify(await groupGrid()), JSON.stringify(designersEdited));

// Read again when the user gives the edits up: one step, which Undo takes
// back to the plan as it was, edit, totals and the reading's choices; Redo
// reads it again.
await page.locator('#reading-columns select[data-letters="F"]').selectOption('');
await asking();
await page.click('#ask-discard');
await page.waitForFunction(() => document.querySelector('#reading-columns select[data-letters="F"]').value === '');
await totalsMatch('read again without the edit, column F the own', '--skip-hidden');
check('read again without the edit', !(await groupGrid()).some((row) => row.includes('99')),
    JSON.stringify(await groupGrid()));
const rereadGrid = await groupGrid();
await page.click('#undo');
await page.waitForFunction(() => document.querySelector('#reading-columns select[data-letters="F"]').value === 'hours');
equal('Undo gives back the edited plan', JSON.stringify(await groupGrid()), JSON.stringify(designersEdited));
equal('and its totals', JSON.stringify(await totals()), JSON.stringify(designersEditedTotals));
check('and its reading', (await page.locator('#reading').innerText()).includes('your choice'));
await page.click('#redo');
await page.waitForFunction(() => document.querySelector('#reading-columns select[data-letters="F"]').value === '');
equal('Redo reads it again', JSON.stringify(await groupGrid()), JSON.stringify(rereadGrid));
// Without edits since it was read, the file is read again at once, still
// one step.
await page.locator('#reading-columns select[data-letters="F"]').selectOption('hours');
await page.waitForFunction(() => document.querySelector('#reading-columns select[data-letters="F"]').value === 'hours' &&
    document.querySelector('#reading').innerText.includes('your choice'));
check('no question without edits', !(await page.evaluate(() => document.querySelector('#ask').open)));
await totalsMatch('read again at once', '--map', 'F=hours', '--skip-hidden');
await page.uncheck('#skip-hidden');
await page.waitForFunction(() => document.querySelector('#reading').innerText.includes('hidden in the sheet, planned'));
await totalsMatch('hidden rows planned again', '--map', 'F=hours');
await page.click('#undo');
await page.waitForFunction(() => document.querySelector('#skip-hidden').checked);
await totalsMatch('Undo leaves hidden rows out again', '--map', 'F=hours', '--skip-hidden');

// Saving first, then opening: the download keeps the edit, and the file
// opens.
await groupCell(0, designersChannels).click();
await page.keyboard.type('77');
await page.keyboard.press('Enter');
const savedFirstTotals = await totals();
await page.setInputFiles('#open-file', other);
await asking();
const [savedFirst] = await Promise.all([page.waitForEvent('download'), page.click('#ask-save')]);
await savedFirst.saveAs(join(folder, 'saved-first.xlsx'));
await page.waitForFunction(() => document.querySelector('#file-note').textContent === 'other.csv');
equal('saved before the file opened', batchTotal(join(folder, 'saved-first.xlsx')).capacity_tb,
    Number(savedFirstTotals.tb));
await page.waitForFunction(() => document.querySelector('#open-file').value === '');

// The lines a text file's notes name, as storage-plan batch counts them:
// line breaks as CR LF, blank lines, and a line break inside a quoted cell.
const sums = join(folder, 'sums.csv');
writeFileSync(sums, '二期项目\r\n\r\nsite,group,rate,channels,days,备注\r\n东区,大门,4M,10,30,"两行\r\n备注"\r\n' +
    '\r\n东区,走廊,2M,20,30,\r\n合计,,,30,,\r\n');
const sumsNote = spawnSync(storagePlan, ['batch', sums, '--lang', 'en'], { encoding: 'utf8' }).stderr;
await openFile(sums);
await page.waitForFunction(() => document.querySelector('#file-note').textContent === 'sums.csv');
const sumsReading = await page.locator('#reading').innerText();
const sumLine = sumsNote.match(/line (\d+): skipped '合计'/)?.[1];
check('the line of a row of sums, as storage-plan batch names it',
    sumLine && sumsReading.includes(`line ${sumLine}: a row of sums ('合计')`), `${sumsReading} / ${sumsNote}`);
check('the header line', sumsReading.includes('the header is on line 3'), sumsReading);
// A row labelled as a sum that adds up nothing above it is no row of sums,
// for the page as for storage-plan batch: it stays a group of its site.
const notSums = join(folder, 'not-sums.csv');
writeFileSync(notSums, 'site,group,rate,channels,days\n东区,大门,4M,10,30\n小计,,4M,99,30\n东区,走廊,2M,20,30\n合计,,,129,,\n');
const notSumsNote = spawnSync(storagePlan, ['batch', notSums, '--lang', 'en'], { encoding: 'utf8' }).stderr;
await openFile(notSums);
await page.waitForFunction(() => document.querySelector('#file-note').textContent === 'not-sums.csv');
const notSumsReading = await page.locator('#reading').innerText();
check('a labelled row that is no sum is not skipped', !notSumsReading.includes("('小计')") &&
    !notSumsNote.includes("'小计'"), `${notSumsReading} / ${notSumsNote}`);
check('the sum of all rows is skipped', notSumsReading.includes("line 5: a row of sums ('合计')") &&
    notSumsNote.includes("line 5: skipped '合计'"), `${notSumsReading} / ${notSumsNote}`);
equal('the labelled row planned in the site above', JSON.stringify((await page.evaluate(() =>
    [...document.querySelectorAll('#groups tr[data-row]')].map((tr) => tr.textContent))).length), '3');

// Files as designers keep them give the page the total storage-plan batch
// gives, or are refused by both: sums named after their site, a sum that
// disagrees, hardware on a subtotal row, months, a row of units, "none"
// written in optional cells, a row longer than the header, a count of a dot
// and three zeros where the dot may separate thousands and where it may not.
const designerFiles = [
    ['named-sums.csv', 'site,rate,channels,days\nA区,4M,10,30\nA区小计,4M,10,30\nB区,4M,5,30\n' +
        '小计（B区）,4M,5,30\nC区 合计,4M,15,30\n'],
    ['wrong-sum.csv', 'site,rate,channels,days\nA,4M,10,30\nB,4M,5,30\n合计,4M,99,30\n'],
    ['subtotal-hardware.csv', 'site,rate,channels,days,disk,bays,raid\nA,4M,10,30\nA,4M,6,30\n' +
        'A小计,,16,,4T,16,raid5\n'],
    ['months.csv', 'site,rate,channels,存储时间(月)\nA,4M,10,1\nB,4M,5,3\n'],
    ['units-row.csv', 'site,rate,channels,days\n,Mbps,路,天\nA,4,10,30\n'],
    ['none-written.csv', 'site,rate,channels,days,cbr,hours,disk,bays,raid\nA,4M,10,30,/,无,N/A,—,-\n'],
    ['long-row.csv', 'site,rate,channels,days\nA,4M,10,30\nB,4M,5,30,x\n'],
    ['dot-thousands.csv', 'site;rate;channels;days\nA;4M;1.000;30\nB;4M;5;30\n'],
    ['dot-decimal.csv', 'site,rate,channels,days\nA,4M,1.000,30\nB,4M,5,30\n'],
];
for (const [name, text] of designerFiles) {
    const file = join(folder, name);
    writeFileSync(file, text);
    await openFile(file);
    await page.waitForFunction((n) => document.querySelector('#file-note').textContent === n, name);
    // The total row, also when storage-plan refuses rows (exit status 1).
    const want = JSON.parse(spawnSync(storagePlan, ['batch', file, '--format', 'jsonl', '--lang', 'en'],
        { encoding: 'utf8' }).stdout.trim().split('\n').pop());
    const have = await page.evaluate(() => Object.fromEntries(['tb', 'disks', 'refused'].map((id) =>
        [id, document.querySelector(`#total-${id}`)?.textContent ?? null])));
    if (want.capacity_tb === null) {
        check(`${name}: refused as storage-plan refuses it`, have.refused !== null, JSON.stringify(have));
    } else {
        equal(`${name}: the capacity storage-plan gives`, Number(have.tb), want.capacity_tb);
        equal(`${name}: the disks storage-plan gives`, Number(have.disks), want.disks ?? 0);
    }
}

// Bytes that are valid UTF-8 and GB18030 alike are read as storage-plan
// reads them, and the reading names the encoding and why in its words.
const twoWays = [
    ['hospital.csv', Buffer.from([...Buffer.from('site,rate,channels,days\n'), 0xd2, 0xbd, 0xd4, 0xba,
        ...Buffer.from(',4M,36,30\n')]), '医院'],
    ['hours.csv', Buffer.from([...Buffer.from('site,rate,channels,days,'), 0xd0, 0xa1, 0xca, 0xb1,
        ...Buffer.from('\nA,4M,36,30,12\n')]), 'A'],
    ['gate.csv', 'site,rate,channels,days\n“East”Gate—North…Hall ·°×2,4M,36,30\n', '“East”Gate—North…Hall ·°×2'],
    ['east.csv', 'site,rate,channels,days\n东门,4M,36,30\n', '东门'],
];
for (const [name, bytes, site] of twoWays) {
    const file = join(folder, name);
    writeFileSync(file, bytes);
    await openFile(file);
    await page.waitForFunction((n) => document.querySelector('#file-note').textContent === n, name);
    equal(`${name}: the encoding and why`, (await page.locator('#reading-notes').innerText()).split('\n')[0],
        plan('columns', file).stdout.split('\n')[0]);
    check(`${name}: the site as the file meant it`, (await page.locator('#groups tr[data-row="0"]').innerText())
        .includes(site), await page.locator('#groups tr[data-row="0"]').innerText());
}

// Editing as in a spreadsheet, on a plan of six groups in three sites with
// a column of the user's own.
const six = join(folder, 'six.csv');
writeFileSync(six, ['site,group,rate,channels,days,disk,bays,raid,备注',
    '东区,大门,4M,10,30,4T,16,raid5,周界', '东区,走廊,2M,20,30,,,,',
    '西区,库房,4M,30,30,8T,24,raid6,仓储', '西区,装卸,2M,40,30,,,,周界',
    '南区,停车,4M,50,30,4T,12,raid5,', '南区,入口,1M,60,30,,,,'].join('\n') + '\n');
await openFile(six);
await page.waitForFunction(() => document.querySelector('#file-note').textContent === 'six.csv');
const grid = () => page.evaluate(() => [...document.querySelectorAll('#groups tr[data-row]')].map((tr) =>
    [...tr.querySelectorAll('td[data-column]')].map((td) => td.textContent)));
const td = (row, column) => page.locator(`#groups tr[data-row="${row}"] td[data-column="${column}"]`);
const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
// A paste of text as a spreadsheet puts it on the clipboard.
const pasteEvent = (text) => page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.querySelector('#groups').dispatchEvent(new ClipboardEvent('paste',
        { clipboardData: data, bubbles: true, cancelable: true }));
}, text);
const sixOpened = await totals();
const sixRows = await grid();

// Copy and cut of a block of cells by the keyboard, a paste of it, and undo.
await td(0, 2).click();
await td(1, 3).click({ modifiers: ['Shift'] });
await page.keyboard.press('Control+c');
equal('Ctrl+C copies the cells as tab-separated text', await clipboard(), '4M\t10\n2M\t20');
await td(4, 2).click();
await page.keyboard.press('Control+v');
equal('Ctrl+V pastes them from the cell on', JSON.stringify((await grid()).slice(4).map((r) => r.slice(2, 4))),
    JSON.stringify([['4M', '10'], ['2M', '20']]));
await page.keyboard.press('Control+z');
equal('one undo takes the paste back', JSON.stringify(await grid()), JSON.stringify(sixRows));
await td(2, 3).click();
await td(3, 4).click({ modifiers: ['Shift'] });
await page.keyboard.press('Control+x');
equal('Ctrl+X copies the cells', await clipboard(), '30\t30\n40\t30');
equal('and empties them', JSON.stringify((await grid()).slice(2, 4).map((r) => r.slice(3, 5))),
    JSON.stringify([['', ''], ['', '']]));
await page.keyboard.press('Control+z');
equal('undo gives the cut cells back', JSON.stringify(await grid()), JSON.stringify(sixRows));
equal('and the totals', JSON.stringify(await totals()), JSON.stringify(sixOpened));

// A paste past the last row adds rows; its undo takes them out again.
await td(5, 1).click();
await pasteEvent('新一\t4M\t5\n新二\t4M\t6\n新三\t4M\t7\n');
const appended = await grid();
equal('a paste past the end adds rows', appended.length, 8);
equal('the rows added', JSON.stringify(appended.slice(5).map((r) => r.slice(0, 4))),
    JSON.stringify([['南区', '新一', '4M', '5'], ['', '新二', '4M', '6'], ['', '新三', '4M', '7']]));
await page.keyboard.press('Control+z');
equal('its undo takes the added rows out', JSON.stringify(await grid()), JSON.stringify(sixRows));
equal('and gives the totals back', JSON.stringify(await totals()), JSON.stringify(sixOpened));
await page.keyboard.press('Control+y');
equal('redo adds them again', JSON.stringify(await grid()), JSON.stringify(appended));
await page.keyboard.press('Control+z');

// Cells that hold a tab, a line break or a quote are copied quoted, and a
// paste gives each back as one cell.
const awkward = ['x\ty', 'p\r\nq', 'say "hi"'];
await td(0, 1).click();
await pasteEvent('"x\ty"\n"p\r\nq"\r\n"say ""hi"""\n');
equal('quoted cells paste as one cell each', JSON.stringify((await grid()).slice(0, 4).map((r) => r[1])),
    JSON.stringify([...awkward, sixRows[3][1]]));
await td(0, 1).click();
await td(2, 1).click({ modifiers: ['Shift'] });
await page.keyboard.press('Control+c');
equal('such cells copy quoted', await clipboard(), '"x\ty"\n"p\r\nq"\n"say ""hi"""');
await td(3, 1).click();
await page.keyboard.press('Control+v');
equal('and paste back as they were', JSON.stringify((await grid()).map((r) => r[1])),
    JSON.stringify([...awkward, ...awkward]));
check('nothing else moved', (await grid()).every((r, i) => JSON.stringify(r.slice(2)) === JSON.stringify(sixRows[i].slice(2))),
    JSON.stringify(await grid()));
await page.keyboard.press('Control+z');
await page.keyboard.press('Control+z');
equal('two undos take both pastes back', JSON.stringify(await grid()), JSON.stringify(sixRows));

// The right-click menu: rows put in, copied and taken out, each undone as one.
const menu = async (row, item) => {
    await td(row, 1).click({ button: 'right' });
    await page.click(item);
};
for (const [name, row, item, check_] of [
    ['insert below', 1, '#menu-insert-below', (rows) => rows.length === 7 &&
        JSON.stringify(rows[2].slice(0, 5)) === JSON.stringify(['东区', '', '4M', '36', '30']) && rows[3][1] === '库房'],
    ['insert above', 2, '#menu-insert-above', (rows) => rows.length === 7 &&
        rows[2][0] === '西区' && rows[2][3] === '36' && rows[3][1] === '库房'],
    ['duplicate', 0, '#menu-duplicate', (rows) => rows.length === 7 &&
        JSON.stringify(rows[1]) === JSON.stringify(sixRows[0]) && rows[2][1] === '走廊'],
    ['delete', 4, '#menu-delete', (rows) => rows.length === 5 && rows[4][1] === '入口'],
]) {
    await menu(row, item);
    const after = await grid();
    check(`right-click ${name}`, check_(after), JSON.stringify(after));
    check(`right-click ${name} changes the totals`, JSON.stringify(await totals()) !== JSON.stringify(sixOpened));
    await page.keyboard.press('Control+z');
    equal(`right-click ${name} undone`, JSON.stringify(await grid()), JSON.stringify(sixRows));
    equal(`right-click ${name} undone: totals`, JSON.stringify(await totals()), JSON.stringify(sixOpened));
}
// Two rows selected by their numbers, deleted at once and back in one undo.
await page.click('#groups tr[data-row="1"] th');
await page.click('#groups tr[data-row="3"] th', { modifiers: ['Shift'] });
await page.click('#groups tr[data-row="2"] td[data-column="1"]', { button: 'right' });
await page.screenshot({ path: join(screens, 'menu.png') });
await page.click('#menu-delete');
equal('three rows deleted', JSON.stringify((await grid()).map((r) => r[1])), JSON.stringify(['大门', '停车', '入口']));
await page.keyboard.press('Control+z');
equal('and back in one undo', JSON.stringify(await grid()), JSON.stringify(sixRows));
await td(0, 0).click({ button: 'right' });
await page.click('#menu-copy');
equal('the menu copies', await clipboard(), '东区');
await td(5, 0).click({ button: 'right' });
await page.click('#menu-paste');
await page.waitForFunction(() => document.querySelector('#groups tr[data-row="5"] td[data-column="0"]').textContent === '东区');
check('the menu pastes: the group joins the site', (await totals()).sites === sixOpened.sites, JSON.stringify(await totals()));
await page.keyboard.press('Control+z');

// The filter narrows the rows shown by site, group or the user's own
// columns; an edit on a row shown lands on its group.
await page.fill('#filter', '周界');
equal('the filter shows the rows that hold its text', JSON.stringify((await grid()).map((r) => r[1])),
    JSON.stringify(['大门', '装卸']));
equal('the filter changes no total', JSON.stringify(await totals()), JSON.stringify(sixOpened));
await page.screenshot({ path: join(screens, 'filter.png') });
await td(1, 3).click();
await page.keyboard.type('44');
await page.keyboard.press('Enter');
await page.fill('#filter', '西区');
equal('a site filters too', JSON.stringify((await grid()).map((r) => r[1])), JSON.stringify(['库房', '装卸']));
await page.fill('#filter', '');
await page.focus('#groups');
const filteredEdit = await grid();
equal('the edit on the filtered row lands on its group', filteredEdit[3][3], '44');
equal('and on no other', JSON.stringify(filteredEdit.filter((_, i) => i !== 3)),
    JSON.stringify(sixRows.filter((_, i) => i !== 3)));
await page.keyboard.press('Control+z');

// A paste onto a narrowed view goes row by row onto the rows shown; the
// lines left over go after the last row and stay shown, though they do not
// match, until the filter changes. One undo takes it all back.
const pasteOnto = (text) => page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.querySelector('#groups').dispatchEvent(new ClipboardEvent('paste',
        { clipboardData: data, bubbles: true, cancelable: true }));
}, text);
await page.fill('#filter', '西区');
await td(0, 3).click();
await pasteOnto('11\n22\n33\n');
equal('a paste onto filtered rows adds the lines left over, shown',
    JSON.stringify((await grid()).map((r) => [r[1], r[3]])), JSON.stringify([['库房', '11'], ['装卸', '22'], ['', '33']]));
await page.fill('#filter', '');
await page.fill('#filter', '西区');
equal('a new filter shows the matching rows only', (await grid()).length, 2);
await page.fill('#filter', '');
await page.focus('#groups');
const afterFilteredPaste = await grid();
equal('the plan has the line left over as its last row', JSON.stringify(afterFilteredPaste.map((r) => r[3])),
    JSON.stringify([...sixRows.map((r) => (r[1] === '库房' ? '11' : r[1] === '装卸' ? '22' : r[3])), '33']));
await page.keyboard.press('Control+z');
equal('one undo takes the filtered paste back', JSON.stringify(await grid()), JSON.stringify(sixRows));

// The filter folds case as site names are compared: accented capitals and
// full-width letters too.
await td(1, 1).click();
await pasteOnto('École Nord');
for (const text of ['ÉCOLE', 'ｎｏｒｄ', 'école NORD']) {
    await page.fill('#filter', text);
    equal(`the filter ${text} matches whatever the case`, JSON.stringify((await grid()).map((r) => r[1])),
        JSON.stringify(['École Nord']));
}
await page.fill('#filter', '');
await page.focus('#groups');
await page.keyboard.press('Control+z');
equal('the group named back', JSON.stringify(await grid()), JSON.stringify(sixRows));

// The sites' hardware edited in the sites table, saved and read back by
// storage-plan batch; shelves only for a head that takes them.
const siteInput = (site, field) => page.locator(`#sites tr[data-site="${site}"] [data-field="${field}"]`);
check('shelves greyed for a storage server', await siteInput(1, 'shelves').isDisabled());
await siteInput(1, 'disk').fill('16T');
await siteInput(1, 'disk').press('Enter');
const biggerDisks = await totals();
check('a bigger disk needs fewer disks', Number(biggerDisks.disks) < Number(sixOpened.disks),
    JSON.stringify({ sixOpened, biggerDisks }));
await siteInput(1, 'head').selectOption('ipsan');
check('shelves open for an IP SAN head', !(await siteInput(1, 'shelves').isDisabled()));
await siteInput(1, 'shelves').fill('2');
await siteInput(1, 'shelves').press('Enter');
equal('the head chosen by its label', await siteInput(1, 'head').evaluate((s) => s.selectedOptions[0].textContent),
    'ipsan');
await siteInput(1, 'raid').selectOption('raid10');
await siteInput(0, 'site').fill('东区一期');
await siteInput(0, 'site').press('Enter');
equal('a site renamed renames its groups', (await grid())[1][0], '东区一期');
await page.screenshot({ path: join(screens, 'sites.png') });
const [sitesDownload] = await Promise.all([page.waitForEvent('download'), page.click('#save-xlsx')]);
await sitesDownload.saveAs(join(folder, 'sites.xlsx'));
const sitesBack = batchTotal(join(folder, 'sites.xlsx'));
const sitesEdited = await totals();
equal('site hardware read back: capacity', Number(sitesEdited.tb), sitesBack.capacity_tb);
equal('site hardware read back: disks', sitesEdited.disks, sitesBack.disks);
equal('site hardware read back: heads', sitesEdited.heads, sitesBack.heads);
await page.focus('#groups');
for (let i = 0; i < 5; ++i) await page.keyboard.press('Control+z');
equal('the hardware edits undone', JSON.stringify(await totals()), JSON.stringify(sixOpened));
await page.click('#language');
equal('the choices in the window\'s Chinese words', await siteInput(1, 'raid').evaluate((s) => s.selectedOptions[0].textContent),
    'RAID5+1热备盘/RAID6');
// The column titles in the planner window's Chinese, with what each column
// holds as its header's tooltip: a group's column and a site's hardware.
const header = (table, title) => page.locator(`#${table}-head th`).getByText(title, { exact: true });
equal('a group column titled in Chinese', await header('group', '码流').count(), 1);
equal('and its help as the tooltip', await header('group', '码流').getAttribute('title'),
    '单路码流：4M、4Mbps、4兆、512K、1.5M。纯数字按文件表头中的单位读取，如“码流(Mbps)”。');
equal('a hardware column titled in Chinese', await header('site', '盘位').count(), 1);
equal('and its help as the tooltip', await header('site', '盘位').getAttribute('title'), '单台盘阵的盘位数：16、24。');
await page.screenshot({ path: join(screens, 'sites-zh.png') });
await td(1, 1).click({ button: 'right' });
check('the menu in Chinese', (await page.locator('#menu').innerText()).includes('在下方插入分组'),
    await page.locator('#menu').innerText());
await page.screenshot({ path: join(screens, 'menu-zh.png') });
await page.keyboard.press('Escape');
await page.click('#language');

// A workbook that counts its dates from 1904 shows them as the sheet does,
// and the project a workbook keeps stays in the one the page saves.
const dated = join(folder, 'dated.xlsx');
execFileSync('/usr/bin/python3', ['-c', `
import sys, datetime, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
book = openpyxl.Workbook()
book.epoch = CALENDAR_MAC_1904
sheet = book.active
sheet.append(["site", "rate", "channels", "days", "开通日期"])
sheet.append(["东区", "4M", 10, 30, datetime.date(2025, 5, 1)])
sheet["E2"].number_format = "yyyy-mm-dd"
book.save(sys.argv[1])
`, dated]);
const titled = join(folder, 'titled.xlsx');
execFileSync(storagePlan, ['batch', dated, '--output', titled, '--title', '二期', '--customer', '市轨道交通']);
for (const [file, name] of [[dated, 'dated.xlsx'], [titled, 'titled.xlsx']]) {
    await openFile(file);
    await page.waitForFunction((n) => document.querySelector('#file-note').textContent === n, name);
    equal(`${name}: the date as the sheet shows it`, (await grid())[0].at(-1), '2025-05-01');
}
const [titledDownload] = await Promise.all([page.waitForEvent('download'), page.click('#save-xlsx')]);
await titledDownload.saveAs(join(folder, 'titled-saved.xlsx'));
equal('the project kept in the saved workbook',
    plan('columns', join(folder, 'titled-saved.xlsx')).stdout.split('\n').slice(0, 2).join('; '),
    'project: 二期; customer: 市轨道交通');

// A file the page cannot read says why, in the words storage-plan batch
// uses for it.
const refusedFiles = [
    ['no-days.csv', 'site,group,rate,channels\nA,g,4M,10\n'],
    ['near-miss.csv', 'site,group,rate,chanels,days\nA,g,4M,10,30\n'],
    ['twice.csv', 'site,group,rate,channels,days,路数\nA,g,4M,10,30,1\n'],
    ['old.xls', Buffer.concat([Buffer.from([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1]),
        Buffer.alloc(1024)])],
    ['broken.xlsx', Buffer.from('PK\x03\x04 not a zip archive at all')],
    ['bad-bytes.csv', Buffer.concat([Buffer.from('站点,分组,码流,路数,天数\r\n甲,东门,4M,1,1\r\r\n', 'utf8'),
        Buffer.from([0xe4, 0xb9]), Buffer.from(',4M,1,1\n')])],
    ['unclosed.csv', 'site,group,rate,channels,days\nA,g,4M,1,1\n"\n'],
    ['unclosed-mid.csv', 'site;group;rate;channels;days\nA;g;4M;1;1\nB;x;4;10;"30\nC;y;4M;1;1\n'],
    ['unclosed-header.csv', '站点,"分组,码流,路数,天数\nA,g,4M,1,1\n'],
    ['text-named.xlsx', 'site,group,rate,channels,days\nA,g,4M,1,1\n'],
    ['wide.csv', 'site,group,rate,channels,days\nA,g,4M,1,1' + ','.repeat(16380) + '\n'],
    ['gb18030.csv', Buffer.from([...Buffer.from('site,group,rate,channels,days\nA,'), 0xb6, 0xab,
        0x81, 0x0a, ...Buffer.from(',4M,1,1\n')])],
];
for (const [name, bytes] of refusedFiles) {
    const file = join(folder, name);
    writeFileSync(file, bytes);
    await openFile(file);
    await page.waitForFunction((n) => document.querySelector('#file-note').textContent.includes(n), name);
    const note = await page.locator('#file-note').innerText();
    const want = plan('batch', file).stderr.trim().replace(/^storage-plan: /, '')
        .replace(`${file}: `, '').replace("; name the file's encoding with --encoding", '')
        // storage-plan's own remedies, which name its options
        .replace('; --header-row names its row', '')
        .replace(/; (put the tables one under the other|give one another header), or --map .*$/, '');
    check(`${name}: the page says why, as storage-plan does`, note.endsWith(`: ${want}`),
        `: page ${JSON.stringify(note)}, storage-plan ${JSON.stringify(want)}`);
}
await page.screenshot({ path: join(screens, 'refused-file.png') });
// A workbook whose first sheet has no header names the sheets it has.
const sheets = join(folder, 'sheets.xlsx');
execFileSync('/usr/bin/python3', ['-c', `
import sys, openpyxl
book = openpyxl.Workbook()
book.active.title = "空白"
book.create_sheet("规划").append(["site", "rate", "channels", "days"])
book.save(sys.argv[1])
`, sheets]);
await openFile(sheets);
await page.waitForFunction(() => document.querySelector('#file-note').textContent.includes('sheets.xlsx'));
check('a workbook refused names its other sheets', (await page.locator('#file-note').innerText())
    .endsWith(" (in the sheet '空白'; the workbook's other sheets are 规划)"),
await page.locator('#file-note').innerText());

// Rows that storage-plan refuses as it reads them open with what the plan
// took, and the reading says so, as the planner's does.
const disagreeing = join(folder, 'disagreeing.csv');
writeFileSync(disagreeing, 'site,group,rate,channels,days,disk,bays,raid\n' +
    'A,g1,4M,36,30,4T,16,raid5\nA,g2,4M,10,30,,,,note\nA,g3,4M,5,30,4T,24,raid5\n');
await openFile(disagreeing);
await page.waitForFunction(() => document.querySelector('#file-note').textContent === 'disagreeing.csv');
equal('the reading names what the plan took otherwise', await page.locator('#reading-notes').innerText(),
    'encoding: UTF-8 (its first 64 KiB are valid UTF-8)\n' +
    "line 3: 9 fields where the header has 8; the row is refused until you edit it\n" +
    "line 4: Bays '24' disagrees with '16' on line 2; the site shows '16', refused until you set it");

// One site written three ways is one site with the hardware of its first
// row, as storage-plan plans it, and the reading names each other way.
const spelt = join(folder, 'spelt.csv');
writeFileSync(spelt, 'site,group,rate,channels,days,disk,bays,raid\n' +
    '1号楼,g1,4M,36,30,2T,16,raid6\n１号楼,g2,4M,36,30\n1 号楼,g3,4M,36,30\n');
await openFile(spelt);
await page.waitForFunction(() => document.querySelector('#file-note').textContent === 'spelt.csv');
equal('a site written three ways: the reading names the other two',
    await page.locator('#reading-notes').innerText(),
    'encoding: UTF-8 (its first 64 KiB are valid UTF-8)\n' +
    "line 3: site '１号楼' is the site '1号楼' of line 2 written another way; planned as one site\n" +
    "line 4: site '1 号楼' is the site '1号楼' of line 2 written another way; planned as one site");
const speltTotals = await totals(), speltBatch = batchTotal(spelt);
equal('a site written three ways: one site', await page.locator('#total-sites').innerText(), '1');
equal('a site written three ways: named as its first row writes it',
    await page.locator('#sites tr[data-site="0"] [data-field="site"]').inputValue(), '1号楼');
equal('a site written three ways: the disks of all its cameras', speltTotals.disks, speltBatch.disks);
equal('a site written three ways: cameras', speltTotals.cameras, '108');

// Title lines with CR LF ends above a header of semicolons: the delimiter is
// the header's, as storage-plan finds it within the first ten lines.
const titled5 = join(folder, 'titles.csv');
writeFileSync(titled5, '一期\r\n东区\r\n2025\r\n设计\r\n说明\r\n' +
    'site;group;rate;channels;days\r\nA;g;4M;10;30\r\n');
await openFile(titled5);
await page.waitForFunction(() => document.querySelector('#file-note').textContent.includes('titles.csv'));
equal('titles above a header of semicolons: read', await page.locator('#file-note').innerText(), 'titles.csv');
equal('titles above a header of semicolons: capacity', Number(await page.locator('#total-tb').innerText()),
    batchTotal(titled5).capacity_tb);

// The workbook the page saves is the one the desktop programs write for the
// same plan: every sheet cell by cell, in either language. storage-plan
// batch names the cell of a refused value in the file it reads; the plan's
// words, the page's and the planner's, name none.
const sheetsOf = (file) => JSON.parse(execFileSync('/usr/bin/python3', ['-c', `
import sys, json, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps([[ws.title, [[str(c) if c is not None else None for c in row]
    for row in ws.iter_rows(values_only=True)]] for ws in book.worksheets], ensure_ascii=False))
`, file]).toString());
const mixed = join(folder, 'mixed.csv');
writeFileSync(mixed, 'site,group,rate,channels,days,disk,bays,raid,head,shelves,编号\n' +
    '东区,大门,4M,36,30,8T,16,raid5,ipsan,2,007\n东区,车库,2x,10,30,,,,,,008\n' +
    '西区,办公,1M,120,90,4T,24,,,,009\n北区,机房,4M,8,30,8T,16,raid6,server,,010\n');
for (const lang of ['en', 'zh']) {
    if ((await page.evaluate(() => document.documentElement.lang)).startsWith('zh') !== (lang === 'zh'))
        await page.click('#language');
    await openFile(mixed);
    await page.waitForFunction(() => document.querySelector('#file-note').textContent === 'mixed.csv');
    const saves = {};
    for (const [button, file] of [['#save-xlsx', `page-${lang}.xlsx`], ['#save-csv', `page-${lang}.csv`]]) {
        const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
        await download.saveAs(saves[button] = join(folder, file));
    }
    const desktop = join(folder, `desktop-${lang}.xlsx`);
    spawnSync(storagePlan, ['batch', saves['#save-csv'], '--output', desktop, '--lang', lang]);
    const [have, wanted] = [sheetsOf(saves['#save-xlsx']), sheetsOf(desktop)];
    const cellless = (text) => text?.replace(
        / ?[(（][^()（）]*(?:line \d+, column \d+|第 \d+ 行第 \d+ 列|\b[A-Z]{1,3}\d+)[)）]/g, '') ?? text;
    for (const [, rows] of wanted)
        for (const row of rows) row[row.length - 1] = cellless(row[row.length - 1]);
    equal(`the saved workbook's sheets, ${lang}`, JSON.stringify(have.map(([title]) => title)),
        JSON.stringify(wanted.map(([title]) => title)));
    for (let sheet = 0; sheet < wanted.length; ++sheet)
        equal(`the saved workbook's ${wanted[sheet][0]}, ${lang}`, JSON.stringify(have[sheet]?.[1]),
            JSON.stringify(wanted[sheet][1]));
    check(`a refused row is worded in the saved workbook, ${lang}`,
        JSON.stringify(have).includes(lang === 'zh' ? '码流' : "rate '2x'"), JSON.stringify(have));
}
if (await page.evaluate(() => document.documentElement.lang.startsWith('zh')))
    await page.click('#language');

check('no script errors', errors.length === 0, errors.join('; '));
check('no network request', requests.length === 0, requests.join(' '));
await browser.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
