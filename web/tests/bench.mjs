// Figures of the page in headless Chromium, not a test: how soon the
// calculator shows its first result, how long a CSV of N groups takes to
// open and show, and how long an edit takes to show its totals.
// Usage: node bench.mjs PAGE [GROUPS]
import { writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const page_ = resolve(process.argv[2]);
const groups = Number(process.argv[3] ?? 100000);
const rows = ['site,group,rate,channels,days,disk,bays,raid'];
for (let i = 0; i < groups; ++i)
    rows.push(`site ${Math.floor(i / 10)},g${i},4M,${(i % 50) + 1},30,${i % 10 ? '' : '4T,16,raid5'}`);
const file = join(mkdtempSync(join(tmpdir(), 'bench-')), 'groups.csv');
writeFileSync(file, rows.join('\n') + '\n');

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [] });
const page = await browser.newPage();
let started = Date.now();
await page.goto(pathToFileURL(page_).href);
await page.waitForSelector('#out-tb');
console.log(`ready: ${Date.now() - started} ms`);
await page.click('#tab-planner');
started = Date.now();
await page.setInputFiles('#open-file', file);
await page.waitForFunction((n) => document.querySelector('#file-note').textContent.endsWith('.csv') &&
    document.querySelector('#total-groups, #total-cameras'), groups);
console.log(`${groups} groups opened and shown: ${Date.now() - started} ms`);
// Edits of one cell after another, each with its totals shown: the median.
const edits = await page.evaluate(() => {
    const times = [];
    for (let i = 0; i < 21; ++i) {
        const t0 = performance.now();
        document.querySelector('#groups').dispatchEvent(new KeyboardEvent('keydown',
            { key: i % 2 ? 'Delete' : 'ArrowDown', bubbles: true }));
        document.querySelector('#groups').dispatchEvent(new KeyboardEvent('keydown', { key: 'Delete', bubbles: true }));
        // The page laid out with the new totals, as the next frame shows it.
        void document.querySelector('#totals').offsetWidth;
        times.push(performance.now() - t0);
    }
    return times.sort((a, b) => a - b);
});
console.log(`an edit with its totals shown: median ${edits[10].toFixed(1)} ms, most ${edits[20].toFixed(1)} ms`);
await browser.close();
