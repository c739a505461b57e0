// The page: the calculator's form and the planner's tables over the planning
// module. Every number and every reading and writing of a file is the
// module's; this only shows and forwards, one module call per user action.
import { undecodableLine } from './decoding.js';
import { isChinese, say, setChinese, teach, translate } from './words.js';
import { buildCalculator, calculate } from './calculator.js';

// The page's own texts, and those it shares with the planner window and the report.
const t = (text, ...args) => translate(['web', 'planner::GroupTable', 'planner::SiteTable',
    'planner::PlannerWindow', 'report'], text, ...args);
const $ = (id) => document.getElementById(id);
const el = (tag, { dataset, ...props } = {}, ...children) => {
    const node = Object.assign(document.createElement(tag), props);
    Object.assign(node.dataset, dataset);
    node.append(...children);
    return node;
};
let planner; // the module

// ---- the planner

const rowHeight = 24;
let summary = null;
let columns = [];
// The cell in focus, and the other corner of the cells selected with it
// (null for the one cell), by row shown and table column.
let selected = { row: 0, column: 0 };
let anchor = null;
let editor = null;
let shownFile = 'plan';

// A table that keeps only the rows in view in the document: it fetches
// their data, and builds again only the rows whose data (with how they
// show, in their key) changed. It reads no layout when it shows rows, so
// that an edit lays out the rows it changed and no more.
class VirtualTable {
    constructor(container, fetch, build, key) {
        Object.assign(this, { container, fetch, build, key, top: 0, count: 0 });
        this.spacer = el('div', { className: 'spacer' });
        this.body = el('table', { className: 'rows' });
        container.append(this.spacer, this.body);
        container.addEventListener('scroll', () => {
            container.previousElementSibling.scrollLeft = container.scrollLeft;
            this.top = container.scrollTop;
            this.render();
        });
    }
    setCount(count) {
        if (count !== this.count) {
            this.count = count;
            this.spacer.style.height = `${count * rowHeight}px`;
        }
        this.render();
    }
    scrollTo(top) {
        this.top = top;
        this.container.scrollTop = top;
    }
    render() {
        // The height of the view is read again only when the page's
        // layout changes.
        this.height ??= this.container.clientHeight || 600;
        const first = Math.max(0, Math.min(Math.floor(this.top / rowHeight) - 1, this.count - 1));
        const count = Math.max(0, Math.min(Math.ceil(this.height / rowHeight) + 3, this.count - first));
        const items = count > 0 ? this.fetch(first, count) : [];
        if (first !== this.first) {
            this.first = first;
            this.body.style.transform = `translateY(${first * rowHeight}px)`;
        }
        const rows = this.body.rows;
        items.forEach((item, i) => {
            const key = this.key(item, first + i);
            if (rows[i]?.key === key) return;
            const row = this.build(item, first + i);
            row.key = key;
            if (rows[i]) rows[i].replaceWith(row);
            else this.body.append(row);
        });
        while (rows.length > items.length) rows[rows.length - 1].remove();
    }
}

let groupTable, siteTable;

// The tables' heights, read again when the panels around them change.
function measureTables() {
    for (const table of [groupTable, siteTable]) {
        table.height = undefined;
        table.render();
    }
}

function buildPlanner() {
    const file = el('input', { type: 'file', id: 'open-file', accept: '.xlsx,.csv,.txt,.tsv', hidden: true });
    // Emptied once the file is taken, so that the same file can be chosen again.
    file.addEventListener('change', () => file.files[0] &&
        openFile(file.files[0]).finally(() => { file.value = ''; }));
    const button = (id, label, action) => {
        const b = el('button', { id, dataset: { tr: label } });
        b.addEventListener('click', action);
        return b;
    };
    const bar = el('div', { className: 'toolbar' }, file,
        button('open', 'Open…', () => file.click()),
        button('save-xlsx', 'Save as .xlsx', () => save(true)),
        button('save-csv', 'Save as CSV', () => save(false)),
        button('undo', 'Undo', () => apply(planner.undo())),
        button('redo', 'Redo', () => apply(planner.redo())),
        button('show-reading', 'How the file was read', () => {
            $('reading').hidden = !$('reading').hidden;
            measureTables();
        }),
        el('input', { id: 'filter', type: 'search', dataset: { placeholder: 'Filter: site, group or your own columns' } }),
        el('span', { id: 'file-note' }));
    const reading = el('div', { id: 'reading', hidden: true });
    const groups = el('div', { id: 'groups', className: 'grid', tabIndex: 0 });
    const sites = el('div', { id: 'sites', className: 'grid' });
    const totals = el('div', { id: 'totals' });
    const answer = (id, choice, label = '') => {
        const b = el('button', { id, type: 'button', dataset: label ? { tr: label } : {} });
        b.addEventListener('click', () => $('ask').close(choice));
        return b;
    };
    const ask = el('dialog', { id: 'ask' }, el('p', { id: 'ask-text' }),
        el('div', { className: 'ask-bar' }, answer('ask-save', 'save', 'Save as .xlsx, then open'),
            answer('ask-discard', 'discard'), answer('ask-keep', 'keep')));
    bar.querySelector('#show-reading').disabled = true;
    $('planner').append(bar, reading,
        el('h3', { id: 'groups-title' }), el('div', { id: 'group-head', className: 'head' }), groups,
        el('h3', { id: 'sites-title' }), el('div', { id: 'site-head', className: 'head' }), sites,
        totals, ask);
    groupTable = new VirtualTable(groups, (from, count) => JSON.parse(planner.rows(from, count)),
        groupRow, (row, index) => `${isChinese()}${index}${JSON.stringify(row)}${selectionOf(index)}`);
    siteTable = new VirtualTable(sites, (from, count) => summary ? JSON.parse(planner.sites(from, count)) : [],
        siteRow, (site, index) => `${isChinese()}${index}${JSON.stringify(site)}`);
    groups.addEventListener('keydown', groupKey);
    groups.addEventListener('paste', (event) => {
        const text = event.clipboardData.getData('text/plain');
        if (text && !editor) {
            event.preventDefault();
            pasteText(text);
        }
    });
    for (const kind of ['copy', 'cut'])
        groups.addEventListener(kind, (event) => {
            if (editor) return;
            event.clipboardData.setData('text/plain', selectionText());
            event.preventDefault();
            if (kind === 'cut') clearSelection();
        });
    groups.addEventListener('mousedown', (event) => {
        const cell = event.target.closest('td[data-column], th[data-whole-row]');
        if (!cell || event.button === 2 && inSelection(cell)) return;
        if (editor && cell.contains(editor)) return;
        event.preventDefault();
        commitEditor();
        const row = +cell.parentNode.dataset.row;
        const whole = cell.matches('th');
        if (event.shiftKey) anchor ??= { ...selected };
        else anchor = whole ? { row, column: 0 } : null;
        selected = { row, column: whole ? columns.length - 1 : +cell.dataset.column };
        groupTable.render();
        groups.focus();
    });
    groups.addEventListener('contextmenu', (event) => {
        if (!event.target.closest('tr[data-row]')) return;
        event.preventDefault();
        showMenu(event.clientX, event.clientY);
    });
    $('filter').addEventListener('input', () => {
        selected = { row: 0, column: selected.column };
        anchor = null;
        groupTable.scrollTo(0);
        apply(planner.filter($('filter').value));
    });
    sites.addEventListener('change', siteEdited);
    groups.addEventListener('dblclick', () => startEditor(null));
    document.addEventListener('mousedown', (event) => {
        if (!event.target.closest('#menu')) hideMenu();
    });
    document.addEventListener('keydown', (event) => event.key === 'Escape' && hideMenu());
    document.body.addEventListener('dragover', (event) => event.preventDefault());
    document.body.addEventListener('drop', (event) => {
        event.preventDefault();
        const dropped = event.dataTransfer.files[0];
        if (dropped) {
            showScreen('planner');
            openFile(dropped);
        }
    });
    window.addEventListener('resize', measureTables);
    window.addEventListener('beforeunload', (event) => {
        if (summary?.modified) {
            event.preventDefault();
            event.returnValue = '';
        }
    });
    apply(planner.summary());
}

// The input columns as the module's column table gives them: key, title,
// help and part; and the RAID levels and heads a site offers, in order.
let columnTable = { columns: [], raids: [], heads: [] };
const columnNamed = (key) => columnTable.columns.find((column) => column.key === key);
const shownText = (text) => translate(text.context, text.source);

// The tables' titles as the planner window has them: a column's own, or the
// name of the user's own column (+name).
const columnTitle = (key) => {
    const column = columnNamed(key);
    return key.startsWith('+') ? key.slice(1) : column ? shownText(column.title) : key;
};
const siteTitle = (text) => translate('planner::SiteTable', text);
const windowText = (text) => translate('PlannerWindow', text);

// How a row shows the selection: the column in focus and the columns chosen.
function selectionOf(index) {
    const r = selectedRange();
    return `${index === selected.row ? selected.column : -1},${
        index >= r.top && index <= r.bottom ? `${r.left}-${r.right}` : ''}`;
}

function groupRow(row, index) {
    const tr = el('tr', { dataset: { row: index } },
        el('th', { textContent: row.row + 1, dataset: { wholeRow: '' } }));
    const r = selectedRange();
    row.cells.forEach((text, column) => {
        const td = el('td', { textContent: text, dataset: { column } });
        if (index === selected.row && column === selected.column) td.className = 'current';
        else if (index >= r.top && index <= r.bottom && column >= r.left && column <= r.right)
            td.className = 'chosen';
        tr.append(td);
    });
    tr.append(el('td', { className: 'number', textContent: row.capacity_tb ?? '' }),
        el('td', { className: 'refusal', textContent: row.problem ? say(row.problem.words) : '' }));
    return tr;
}

// A site's hardware columns, in the order of its hw cells.
const hardwareColumns = () => columnTable.columns.filter((column) => column.part === 'hardware');

// The sites with their hardware to edit: names and sizes typed, RAID and
// head chosen, as the planner window labels them; shelves only where the
// module says the head takes them.
function siteRow(site, index) {
        const p = site.plan;
        const input = (field, value, disabled = false) => el('td', { className: 'edit' }, el('input', { value, disabled,
            className: 'cell-input', dataset: { field },
            title: disabled ? siteTitle('Only a head with expansion shelves takes shelves.') : '' }));
        const choice = (field, keys, at, text) => {
            const select = el('select', { className: 'cell-input', dataset: { field } },
                ...keys.map((key) => el('option', { value: key, textContent: siteTitle(key) })));
            if (at === undefined) select.prepend(el('option', { value: text, textContent: text }));
            select.value = at === undefined ? text : keys[at];
            return el('td', { className: 'edit' }, select);
        };
        const plain = (text) => el('td', { textContent: text });
        const hardware = hardwareColumns().map(({ key }, at) => {
            const text = site.hw[at];
            if (key === 'raid') return choice(key, columnTable.raids, site.raid, text);
            if (key === 'head') return choice(key, columnTable.heads, site.head, text);
            return input(key, text, key === 'shelves' && !site.takesShelves);
        });
        return el('tr', { dataset: { site: index } }, input('site', site.name), ...hardware,
            ...[site.groups, site.capacity_tb ?? '', p.disks ?? '', p.raid_arrays ?? '',
                p.arrays ?? '', p.heads ?? '', p.shelves ?? ''].map(plain),
            el('td', { className: 'refusal', textContent: p.problem ? say(p.problem.words) : '' }));
}

function siteEdited(event) {
    const field = event.target.dataset.field;
    const site = +event.target.closest('tr').dataset.site;
    apply(field === 'site' ? planner.renameSite(site, event.target.value)
        : planner.setHardware(site, field, event.target.value));
}

// The header of a column of the plan: its title, and what it holds as the
// planner window's tooltip.
const groupText = (text) => translate('planner::GroupTable', text);
const columnHead = (key) => {
    const column = columnNamed(key);
    return { text: columnTitle(key),
        help: column ? shownText(column.help) : groupText('Your own column, kept as it is.') };
};

// The sites table's header: the site's name, its hardware's columns in the
// column table's order, then the results.
const siteHeader = () => [
    { text: columnTitle('site'),
        help: siteTitle("The site's name; renaming it renames it in every group of the site.") },
    ...hardwareColumns().map(({ key }) => columnHead(key)),
    t('Groups'), ...['Capacity TB', 'Disks'].map(siteTitle), t('Arrays'),
    ...['Servers', 'IP SAN heads', 'Shelves', 'Note'].map(siteTitle)];

// A table's header row: titles, or titles with their help.
function headRow(titles) {
    return el('table', {}, el('tr', {}, ...titles.map((title) => typeof title === 'string'
        ? el('th', { textContent: title }) : el('th', { textContent: title.text, title: title.help }))));
}

let shownHeads = '';
let shownTotals = '';
let readingShown = 0;

// Shows what an operation answered: the tables and the totals, and the
// reading of the file when another is in place (a file opened, read again,
// or a reading again undone or redone), from the first row.
function apply(answer) {
    summary = JSON.parse(answer);
    columns = summary.columns;
    if (summary.reading !== readingShown) {
        readingShown = summary.reading;
        selected = { row: 0, column: 0 };
        anchor = null;
        groupTable.scrollTo(0);
        showReading(JSON.parse(planner.reading()));
        $('show-reading').disabled = false;
    }
    // The headers change with the columns and the language only.
    const heads = JSON.stringify([columns, isChinese()]);
    if (heads !== shownHeads) {
        shownHeads = heads;
        $('group-head').replaceChildren(headRow(['#', ...columns.map(columnHead),
            { text: groupText('Capacity TB'), help: groupText('Net TB the group needs, to four decimals.') },
            siteTitle('Note')]));
        $('site-head').replaceChildren(headRow(siteHeader()));
        $('groups-title').textContent = windowText('Camera groups');
        $('sites-title').textContent = windowText('Sites and hardware');
    }
    groupTable.setCount(summary.shown);
    siteTable.setCount(summary.sites);
    $('undo').disabled = !summary.canUndo;
    $('redo').disabled = !summary.canRedo;
    const total = summary.total;
    const totals = JSON.stringify([total, isChinese()]);
    if (totals === shownTotals) return;
    shownTotals = totals;
    const item = (label, value, id) =>
        el('span', { className: 'total' }, windowText(label) + ' ', el('b', { id, textContent: value }));
    const parts = [item('Sites:', total.sites, 'total-sites'), item('Cameras:', total.cameras, 'total-cameras')];
    if (total.capacity_tb !== undefined)
        parts.push(item('Net TB:', total.capacity_tb, 'total-tb'), item('Disks:', total.disks, 'total-disks'),
            item('Servers:', total.arrays, 'total-servers'), item('IP SAN heads:', total.heads, 'total-heads'),
            item('Shelves:', total.shelves, 'total-shelves'));
    else
        parts.push(el('span', { className: 'refusal', id: 'total-refused' },
            say(total.refusal)));
    $('totals').replaceChildren(...parts);
}

// The cells selected, by row shown and table column.
function selectedRange() {
    const a = anchor ?? selected;
    return { top: Math.min(a.row, selected.row), bottom: Math.max(a.row, selected.row),
        left: Math.min(a.column, selected.column), right: Math.max(a.column, selected.column) };
}

function inSelection(cell) {
    const r = selectedRange();
    const row = +cell.parentNode.dataset.row;
    const column = cell.matches('th') ? r.left : +cell.dataset.column;
    return row >= r.top && row <= r.bottom && column >= r.left && column <= r.right;
}

// The cells selected as a spreadsheet copies them: tab-separated, a line a
// row, a cell that holds a tab, a line break or a quote quoted.
function selectionText() {
    const r = selectedRange();
    return planner.clipboardText(JSON.parse(planner.rows(r.top, r.bottom - r.top + 1))
        .map((row) => row.cells.slice(r.left, r.right + 1)));
}

function clearSelection() {
    const r = selectedRange();
    const line = '\t'.repeat(r.right - r.left);
    apply(planner.setText(r.top, r.left, Array(r.bottom - r.top + 1).fill(line).join('\n')));
}

// Text from a spreadsheet, read into cells by the module, from the selected
// cell on: the cells it covers are selected.
function pasteText(text) {
    const r = selectedRange();
    const cells = planner.clipboardCells(text);
    if (!cells.length) return;
    apply(planner.setCells(r.top, r.left, cells));
    selected = { row: r.top, column: r.left };
    anchor = { row: Math.min(summary.shown - 1, r.top + cells.length - 1),
        column: Math.min(columns.length - 1, r.left + Math.max(...cells.map((row) => row.length)) - 1) };
    groupTable.render();
}

// The right-click menu of the groups: the clipboard, and rows put in,
// copied or taken out, each undone as one step.
const menuText = (context, text) => translate(context, text).replace(/\(&.\)|&/g, '');
function showMenu(x, y) {
    hideMenu();
    const r = selectedRange();
    const count = r.bottom - r.top + 1;
    const item = (id, context, text, action) => {
        const b = el('button', { id, textContent: menuText(context, text) });
        b.addEventListener('click', () => {
            hideMenu();
            action();
            $('groups').focus();
        });
        return b;
    };
    const menu = el('div', { id: 'menu' },
        item('menu-cut', 'PlannerWindow', 'Cu&t', () =>
            navigator.clipboard.writeText(selectionText()).then(clearSelection)),
        item('menu-copy', 'PlannerWindow', '&Copy', () => navigator.clipboard.writeText(selectionText())),
        item('menu-paste', 'PlannerWindow', '&Paste', () =>
            navigator.clipboard.readText().then((text) => text && pasteText(text))),
        el('hr'),
        item('menu-insert-above', 'PlannerWindow', '&Insert group above', () =>
            apply(planner.insertRows(r.top, count, false))),
        item('menu-insert-below', 'planner::PlannerWindow', 'Insert group &below', () => {
            apply(planner.insertRows(r.top, count, true));
            selected = { row: r.bottom + 1, column: r.left };
            anchor = count > 1 ? { row: r.bottom + count, column: r.left } : null;
            groupTable.render();
        }),
        item('menu-duplicate', 'PlannerWindow', 'D&uplicate groups', () =>
            apply(planner.duplicateRows(r.top, count))),
        item('menu-delete', 'PlannerWindow', '&Delete groups', () => {
            apply(planner.removeRows(r.top, count));
            anchor = null;
            move(0, 0);
        }));
    document.body.append(menu);
    menu.style.left = `${Math.min(x, innerWidth - menu.offsetWidth - 4)}px`;
    menu.style.top = `${Math.min(y, innerHeight - menu.offsetHeight - 4)}px`;
}

function hideMenu() {
    $('menu')?.remove();
}

function startEditor(initial) {
    const row = groupTable.body.querySelector(`tr[data-row="${selected.row}"]`);
    const cell = row?.querySelector(`td[data-column="${selected.column}"]`);
    if (!cell) return;
    editor = el('input', { className: 'editor', value: initial ?? cell.textContent });
    editor.addEventListener('keydown', (event) => event.stopPropagation() || editorKey(event));
    cell.replaceChildren(editor);
    row.key = null; // built again when the editor goes
    editor.focus();
}

function commitEditor() {
    if (!editor) return false;
    const text = editor.value;
    editor = null;
    apply(planner.setText(selected.row, selected.column, text));
    return true;
}

function move(rows, cols, extend = false) {
    if (extend) anchor ??= { ...selected };
    else anchor = null;
    selected.row = Math.max(0, Math.min(Math.max(0, summary.shown - 1), selected.row + rows));
    selected.column = Math.max(0, Math.min(columns.length - 1, selected.column + cols));
    const grid = $('groups');
    const top = selected.row * rowHeight;
    if (top < groupTable.top) groupTable.scrollTo(top);
    else if (top + 2 * rowHeight > groupTable.top + groupTable.height)
        groupTable.scrollTo(top + 2 * rowHeight - groupTable.height);
    groupTable.render();
    if (document.activeElement !== grid) grid.focus({ preventScroll: true });
}

function editorKey(event) {
    if (event.key === 'Enter' || event.key === 'Tab') {
        event.preventDefault();
        commitEditor();
        event.key === 'Enter' ? move(event.shiftKey ? -1 : 1, 0) : move(0, event.shiftKey ? -1 : 1);
    } else if (event.key === 'Escape') {
        editor = null;
        groupTable.render();
        $('groups').focus();
    }
}

function groupKey(event) {
    const control = event.ctrlKey || event.metaKey;
    if (control && event.key.toLowerCase() === 'z') {
        apply(planner.undo());
    } else if (control && event.key.toLowerCase() === 'y') {
        apply(planner.redo());
    } else if (control) {
        return;
    } else if (event.key === 'Delete' || event.key === 'Backspace') {
        clearSelection();
    } else if (event.key === 'Enter' || event.key === 'F2') {
        startEditor(null);
    } else if (event.key === 'Tab') {
        move(0, event.shiftKey ? -1 : 1);
    } else if (event.key.startsWith('Arrow')) {
        const step = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] }[event.key];
        move(...step, event.shiftKey);
    } else if (event.key.length === 1) {
        startEditor('');
        return; // the key types into the editor
    } else {
        return;
    }
    event.preventDefault();
}

// The file the plan was read from, as the reading names it: its name, and a
// text file's encoding and why. The module keeps the file to read it again.
let opened = null;

// The question the page asks before an action that would leave the user's
// edits out of the plan, and the user's choice: 'save' (only where the plan
// is replaced by another file), 'discard', or 'keep', which the dialog
// starts on, and which Escape chooses too.
function askFirst(kind, name) {
    const dialog = $('ask');
    if (dialog.open) return Promise.resolve('keep');
    const open = kind === 'open';
    $('ask-text').textContent = open
        ? t('The plan has changes that are not saved. Opening %1 replaces the plan: the changes ' +
            'are lost unless you save them first.', name)
        : t('Reading %1 again with this choice replaces the plan with the rows the file gives: the ' +
            'edits you made in the table since it was read are left out. Undo brings them back.', name);
    $('ask-save').hidden = !open;
    $('ask-discard').textContent = open ? t('Discard the changes and open') : t('Read again without my edits');
    $('ask-keep').textContent = open ? t('Cancel: keep editing') : t('Cancel: keep my edits');
    dialog.returnValue = 'keep';
    dialog.showModal();
    $('ask-keep').focus();
    return new Promise((resolve) => dialog.addEventListener('close',
        () => resolve(dialog.returnValue || 'keep'), { once: true }));
}

// Every action that puts something else in place of the plan goes through
// here. The module answers whether the action would lose edits; if so the
// user chooses first, and the action runs again, told to, only once the plan
// is saved or the user gave the edits up. Answers the module's answer, or
// null when nothing was done.
async function replacing(action, kind, name) {
    commitEditor();
    const answer = action(false);
    if (!JSON.parse(answer).ask) return answer;
    const choice = await askFirst(kind, name);
    if (choice === 'save' ? !save(true) : choice !== 'discard') return null;
    return action(true);
}

// Why a file was not read, after the note that names it.
function cannotOpen(name, answer) {
    let why = say(answer.words);
    if (answer.others)
        why += t(" (in the sheet '%1'; the workbook's other sheets are %2)", answer.sheet, answer.others);
    showFileNote(t('Cannot open %1', name) + colon() + why, true);
}

async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const compound = planner.compoundFile(bytes);
    if (compound) {
        showFileNote(t('Cannot open %1', file.name) + colon() +
            say(JSON.parse(compound).words), true);
        return;
    }
    const reading = { name: file.name };
    let read;
    if (planner.isWorkbook(file.name, bytes.subarray(0, 4))) {
        read = (discard) => planner.openWorkbook(bytes, discard);
    } else {
        const { encoding, reason } = textEncoding(bytes);
        let text;
        try {
            text = new TextDecoder(encoding.toLowerCase(), { fatal: true }).decode(bytes);
        } catch {
            showFileNote(t('Cannot open %1', file.name) + colon() +
                say(JSON.parse(planner.undecodable(undecodableLine(bytes, encoding), encoding, reason))),
                true);
            return;
        }
        reading.encoding = encoding;
        reading.encodingReason = reason;
        read = (discard) => planner.openText(text, discard);
    }
    // A file that is not read leaves the plan, and the file in hand, as they were.
    const answer = await replacing(read, 'open', file.name);
    if (answer === null) return;
    if (JSON.parse(answer).error) {
        cannotOpen(file.name, JSON.parse(answer));
        return;
    }
    opened = reading;
    shownFile = file.name.replace(/\.[^.]*$/, '');
    showFileNote(file.name, false);
    apply(answer);
}

// The file in hand read again with a choice changed in the reading panel.
// A reading that is refused, or that the user called off, keeps the plan
// and the panel's choices as they were.
async function readAgain(read) {
    const answer = await replacing(read, 'reread', opened.name);
    if (answer === null || JSON.parse(answer).error) {
        if (answer !== null) cannotOpen(opened.name, JSON.parse(answer));
        showReading();
        return;
    }
    showFileNote(opened.name, false);
    apply(answer);
}

// The encoding of a text file and why, as storage-plan chooses it: from its
// first 64 KiB, and when those read as GB18030 too, from both readings.
function textEncoding(bytes) {
    const start = bytes.subarray(0, 65536), atEnd = bytes.length <= 65536;
    const choice = JSON.parse(planner.encodingOf(start, atEnd));
    if (choice.gb18030Too) {
        try {
            const asGb18030 = new TextDecoder('gb18030', { fatal: true })
                .decode(start, { stream: !atEnd });
            return JSON.parse(planner.readingChoice(start, asGb18030));
        } catch {
            // Not GB18030 after all: UTF-8 alone.
        }
    }
    return choice;
}

// The colon between a note and its reason, full width in Chinese.
const colon = () => isChinese() ? '：' : ': ';

function showFileNote(text, refused) {
    $('file-note').textContent = text;
    $('file-note').className = refused ? 'refusal' : '';
    measureTables();
}

// ---- how the file was read

const readingText = (text, ...args) => translate('planner::ReadingView', text, ...args);
const letters = (index) => planner.columnLetters(index);
let shownReading = null;

function showReading(reading) {
    shownReading = reading ?? shownReading;
    reading = shownReading;
    const panel = $('reading');
    if (!reading) return;
    const rows = reading.columns.map((note, index) => {
        const chooser = el('select', { dataset: { letters: letters(index) } },
            el('option', { value: '', textContent: readingText('(your own column)') }),
            ...columnTable.columns.map(({ key }) => el('option', { value: key, textContent: columnTitle(key) })));
        chooser.value = note.column && columnNamed(note.column) ? note.column : '';
        chooser.disabled = !note.choosable;
        chooser.addEventListener('change', () =>
            readAgain((discard) => planner.readColumnAs(letters(index), chooser.value, discard)));
        return el('tr', {}, el('td', { textContent: `${letters(index)}  ${note.header}` }),
            el('td', {}, chooser), el('td', { textContent: say(note.how) }));
    });
    const hidden = reading.hidden;
    const leave = el('input', { type: 'checkbox', id: 'skip-hidden', checked: reading.skipHidden,
        disabled: !hidden && !reading.skipHidden });
    leave.addEventListener('change', () =>
        readAgain((discard) => planner.readHiddenRows(leave.checked, discard)));
    const close = el('button', { textContent: readingText('Close') });
    close.addEventListener('click', () => {
        panel.hidden = true;
        measureTables();
    });
    const notes = reading.notes.map(say);
    if (opened.encoding) notes.unshift(say(JSON.parse(planner.encodingNote(opened.encoding, opened.encodingReason))));
    panel.replaceChildren(
        el('p', { textContent: readingText('How %1 was read: the header is on line %2. Where a column ' +
            'is read wrongly, choose what it holds and read the file again.', opened.name, reading.headerLine) }),
        el('div', { className: 'reading-body' },
            el('table', { id: 'reading-columns' }, el('tr', {}, ...['Column', 'Read as', 'Because of']
                .map((text) => el('th', { textContent: readingText(text) }))), ...rows),
            notes.length ? el('ul', { id: 'reading-notes' }, ...notes.map((text) => el('li', { textContent: text })))
                : ''),
        el('div', { className: 'reading-bar' }, el('label', {}, leave, ' ' +
            readingText('Leave out the rows hidden in the sheet')), close));
    panel.hidden = false;
    measureTables();
}

// Saves the plan as a download; says whether it was saved.
function save(workbook) {
    const bytes = workbook
        ? planner.saveWorkbook(isChinese())
        : planner.saveCsv(isChinese());
    if (typeof bytes === 'string') {
        const why = say(JSON.parse(bytes));
        showFileNote(why ? t('Cannot save') + colon() + why : t('Cannot save'), true);
        return false;
    }
    const blob = new Blob([bytes.slice()], {
        type: workbook ? 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' : 'text/csv' });
    const link = el('a', { href: URL.createObjectURL(blob), download: shownFile + (workbook ? '.xlsx' : '.csv') });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    apply(planner.summary());
    return true;
}

// ---- the page

function localize(root = document) {
    for (const node of root.querySelectorAll('[data-tr]'))
        node.textContent = t(node.dataset.tr);
    for (const node of root.querySelectorAll('[data-placeholder]'))
        node.placeholder = translate('planner::PlannerWindow', node.dataset.placeholder);
}

function setLanguage(zh) {
    setChinese(zh);
    document.documentElement.lang = zh ? 'zh-CN' : 'en';
    $('language').textContent = zh ? 'English' : '中文';
    localize();
    calculate();
    if (summary) apply(planner.summary());
    if (shownReading) showReading();
}

function showScreen(name) {
    for (const screen of ['calculator', 'planner']) {
        $(screen).hidden = screen !== name;
        $('tab-' + screen).classList.toggle('active', screen === name);
    }
    if (name === 'planner') measureTables();
}

async function start() {
    if (typeof WebAssembly !== 'object' || typeof DecompressionStream !== 'function') {
        $('nowasm').hidden = false;
        return;
    }
    // The module's WebAssembly is in the page, gzipped: inflated as it is
    // compiled, with no request.
    const gzipped = Uint8Array.from(atob($('wasm').textContent), (c) => c.charCodeAt(0));
    const wasm = () => new Response(new Blob([gzipped]).stream().pipeThrough(new DecompressionStream('gzip')),
        { headers: { 'Content-Type': 'application/wasm' } });
    planner = await createPlanner({
        instantiateWasm(imports, receive) {
            WebAssembly.instantiateStreaming(wasm(), imports)
                .then((made) => receive(made.instance, made.module));
            return {};
        },
    });
    teach(planner);
    columnTable = JSON.parse(planner.columns());
    buildCalculator(planner, { $, el, localize });
    buildPlanner();
    $('tab-calculator').addEventListener('click', () => showScreen('calculator'));
    $('tab-planner').addEventListener('click', () => showScreen('planner'));
    $('language').addEventListener('click', () => setLanguage(!isChinese()));
    setLanguage((navigator.language || '').toLowerCase().startsWith('zh'));
    showScreen(location.hash === '#planner' ? 'planner' : 'calculator');
    document.body.dataset.ready = '1';
}

start();
