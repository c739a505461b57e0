#!/usr/bin/env python3
"""Writes the seed corpora of the workbook fuzz target (small workbooks made
here part by part, each showing one thing the reader understands or must
refuse) and of the sheet fuzz target (the same sheets as XML, with their
shared strings after the line ==sst==, and byte strings for its grid
generator), and of the styles fuzz target (a styles part, then the line
==cells== and a number a line with the style it is written in).
Usage: tests/fuzz/make-xlsx-corpus.py [workbook directory [sheet directory [styles directory]]]"""
import os
import random
import sys
import zipfile

WORKBOOK = ('<workbook xmlns:r="r"><sheets><sheet name="Sites" sheetId="1" r:id="rId1"/>'
            '<sheet name="Other" sheetId="2" r:id="rId2"/></sheets></workbook>')
RELS = ('<Relationships>'
        '<Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>'
        '<Relationship Id="rId2" Type="x/worksheet" Target="/xl/worksheets/sheet2.xml"/>'
        '<Relationship Id="rId3" Type="x/sharedStrings" Target="sharedStrings.xml"/>'
        '<Relationship Id="rId4" Type="x/styles" Target="styles.xml"/></Relationships>')
STYLES = ('<styleSheet><numFmts><numFmt numFmtId="164" formatCode="0.0%"/></numFmts>'
          '<cellXfs><xf numFmtId="0"/><xf numFmtId="9"/><xf numFmtId="164"/></cellXfs>'
          '</styleSheet>')
SHARED = ('<sst><si><t>站点</t></si><si><t>码流</t></si><si><t>路数</t></si><si><t>天数</t></si>'
          '<si><r><t>北京</t></r><r><t>站</t></r><rPh><t>x</t></rPh></si><si><t>冗余</t></si></sst>')


def sheet(rows):
    return '<worksheet><sheetData>' + rows + '</sheetData></worksheet>'


def inline(ref, text):
    return f'<c r="{ref}" t="inlineStr"><is><t>{text}</t></is></c>'


SHARED_ROWS = ('<row r="1">' + ''.join(f'<c r="{c}1" t="s"><v>{i}</v></c>' for i, c in
                                       enumerate('ABCD')) + '<c r="E1" t="s"><v>5</v></c></row>'
               '<row r="2"><c r="A2" t="s"><v>4</v></c>' + inline('B2', '4M') +
               '<c r="C2"><v>36</v></c><c r="D2"><v>30</v></c><c r="E2" s="1"><v>1.1</v></c></row>')
INLINE_ROWS = ('<row>' + ''.join(inline('', t) for t in ('site', 'rate', 'channels', 'days')) +
               '</row><row>' + inline('', 'S') + inline('', '1.5M') +
               '<c><f>6*6</f><v>36</v></c><c s="2"><v>0.3</v></c></row>')

# A designer's sheet: a title merged over the header, sites and days merged
# down their rows, channels merged over two rows, hidden rows, and ranges no
# sheet can have.
MERGED_ROWS = ('<row r="1">' + inline('A1', '二期') + '</row><row r="2">' +
               ''.join(inline(f'{c}2', t) for c, t in zip('ABCD', ('站点', '码流', '路数', '天数'))) +
               '</row>' + ''.join(f'<row r="{r}"{h}>' + inline(f'A{r}', s) + inline(f'B{r}', '4M') +
                                  f'<c r="C{r}"><v>{r}</v></c><c r="D{r}"><v>30</v></c></row>'
                                  for r, h, s in ((3, '', '北京'), (4, ' hidden="1"', ''),
                                                  (5, ' hidden="true"', '上海'), (6, '', ''))))
MERGED = ('<worksheet><sheetData>' + MERGED_ROWS + '</sheetData><mergeCells count="7">' +
          ''.join(f'<mergeCell ref="{r}"/>' for r in ('A1:D1', 'A3:A4', 'D3:D6', 'C5:C6',
                                                      'B4:A3', 'A1:XFE1', 'B2')) +
          '</mergeCells></worksheet>')

SAMPLES = {
    'merged-and-hidden': {'xl/worksheets/sheet1.xml': MERGED},
    'shared-strings': {'xl/worksheets/sheet1.xml': sheet(SHARED_ROWS)},
    'inline-strings': {'xl/worksheets/sheet1.xml': sheet(INLINE_ROWS)},
    'prefixed': {'xl/worksheets/sheet1.xml':
                 '<x:worksheet><x:sheetData><x:row r="3"><x:c r="B3"><x:v>1</x:v></x:c>'
                 '</x:row></x:sheetData></x:worksheet>'},
    'no-styles-no-strings': {'xl/styles.xml': None, 'xl/sharedStrings.xml': None,
                             'xl/worksheets/sheet1.xml': sheet(INLINE_ROWS)},
    # Refused as damaged: a row inside a cell, and a row numbered 0.
    'row-in-a-cell': {'xl/worksheets/sheet1.xml':
                      sheet('<row r="1"><c r="A1" t="inlineStr"><row r="2"><c r="A2"><v>1</v>'
                            '</c></row><is><t>x</t></is></c></row>')},
    # Custom document properties, and dates counted from 1904.
    'properties-and-1904': {
        'docProps/custom.xml':
            '<Properties xmlns:vt="vt"><property fmtid="f" pid="2" name="storage-planner.project">'
            '<vt:lpwstr>二期</vt:lpwstr></property><property pid="3" name="n"><vt:i4>3</vt:i4>'
            '</property><property pid="4"><vt:lpstr>no name</vt:lpstr></property></Properties>',
        'xl/workbook.xml': WORKBOOK.replace('<sheets>', '<workbookPr date1904="1"/><sheets>'),
        'xl/styles.xml': STYLES.replace('<xf numFmtId="164"/>',
                                        '<xf numFmtId="164"/><xf numFmtId="14"/><xf numFmtId="20"/>'),
        'xl/worksheets/sheet1.xml':
            sheet('<row r="1"><c r="A1" s="3"><v>44316</v></c><c r="B1" s="4"><v>0.5</v></c>'
                  '<c r="C1" s="3"><v>-3</v></c></row>')},
    # Formulas whose results the workbook does not hold, as a script's library
    # writes them (no value, an empty one, shared), one with its result, and
    # numbers of a format with a unit and past the fifteen digits Excel shows.
    'formulas-without-results': {
        'xl/styles.xml': STYLES.replace('</numFmts>', '<numFmt numFmtId="165" '
                                        'formatCode="0&quot;路&quot;"/></numFmts>')
                               .replace('</cellXfs>', '<xf numFmtId="165"/></cellXfs>'),
        'xl/worksheets/sheet1.xml':
            sheet(SHARED_ROWS.split('<row r="2">')[0] + '<row r="2">' + inline('A2', 'S') +
                  inline('B2', '4M') + '<c r="C2"><f>6*6</f></c><c r="D2"><f t="shared" si="0"/>'
                  '</c><c r="E2"><f>1.1</f><v/></c></row><row r="3">' + inline('A3', 'S') +
                  '<c r="B3" t="str"><f>"4M"</f><v>4M</v></c><c r="C3" s="3"><v>36</v></c>'
                  '<c r="D3"><v>30.000000000000004</v></c></row>')},
    # A header over two rows (序号, 站点 and 路数 merged down beside a band over
    # 码流 and 天数), a row of units under it, sums named after their site,
    # hardware on a subtotal and "none" written in optional cells.
    'two-row-header-units-and-sums': {'xl/worksheets/sheet1.xml':
        '<worksheet><sheetData><row r="1">' +
        ''.join(inline(f'{c}1', t) for c, t in zip('ABCEFG', ('序号', '站点', '存储参数', '路数',
                                                            '冗余', '硬盘'))) +
        '</row><row r="2">' + inline('C2', '码流') + inline('D2', '天数') + '</row><row r="3">' +
        ''.join(inline(f'{c}3', t) for c, t in zip('CDE', ('Mbps', '月', '路'))) + '</row>' +
        '<row r="4">' + inline('B4', 'A区') + '<c r="C4"><v>4</v></c><c r="D4"><v>1</v></c>'
        '<c r="E4"><v>10</v></c>' + inline('F4', '/') + '</row><row r="5">' +
        inline('B5', 'A区小计') + '<c r="E5"><v>10</v></c>' + inline('G5', '4T') +
        '</row><row r="6">' + inline('B6', '１号楼') + '<c r="C6"><v>2</v></c>'
        '<c r="D6"><v>3</v></c><c r="E6"><v>5</v></c>' + inline('F6', '无') + '</row>'
        '<row r="7">' + inline('B7', 'C区 合计') + '<c r="E7"><v>99</v></c></row></sheetData>'
        '<mergeCells count="5"><mergeCell ref="A1:A2"/><mergeCell ref="B1:B2"/>'
        '<mergeCell ref="C1:D1"/><mergeCell ref="E1:E2"/><mergeCell ref="F1:F2"/></mergeCells>'
        '</worksheet>'},
    # Cell styles sharing one number format code longer than a format may
    # have, and text merged down far more rows than the sheet has.
    'styles-sharing-a-long-code': {
        'xl/styles.xml': '<styleSheet><numFmts><numFmt numFmtId="164" formatCode="0&quot;' +
                         '年' * 300 + '&quot;"/></numFmts><cellXfs>' +
                         '<xf numFmtId="164"/>' * 40 + '</cellXfs></styleSheet>',
        'xl/worksheets/sheet1.xml': sheet(SHARED_ROWS.replace('s="1"', 's="39"'))},
    'text-merged-down-the-sheet': {'xl/worksheets/sheet1.xml':
        '<worksheet><sheetData>' + SHARED_ROWS.replace(inline('B2', '4M'), inline('B2', '4M' + 'a' * 3000)) +
        '</sheetData><mergeCells count="2"><mergeCell ref="B2:B1048576"/>'
        '<mergeCell ref="A2:A300"/></mergeCells></worksheet>'},
    'row-zero': {'xl/worksheets/sheet1.xml':
                 sheet('<row r="0"><c r="A0" t="inlineStr"><is><t>site</t></is></c></row>'
                       '<row r="1"><c r="A1"><v>1</v></c></row>')},
}

# Grids for the sheet target's generator: a first byte from 0x80, then bytes
# it reads as rows, cells and texts.
GRIDS = {'grid-%d' % n: bytes([0x80 + n]) + random.Random(n).randbytes(40 + 60 * n)
         for n in range(4)}


# The styles target's inputs: styles parts as Excel and WPS write them (a
# Chinese Excel's dates, locale and calendar codes, G/通用格式, units in
# quotes, a built-in id given a code of its own), one whose code is longer
# than a format may have, and one of more styles than it may have; then
# numbers in those styles: dates, times, both, and numbers that are none.
STYLE_CELLS = '\n'.join(f'{s} {v}' for s in range(6) for v in
                        ('45778', '45778.5', '0.25', '1.5', '36', '-3', '2958465.99999'))
STYLE_SAMPLES = {
    'excel-chinese-dates':
        '<styleSheet><numFmts count="5"><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;'
        'm&quot;月&quot;d&quot;日&quot;"/><numFmt numFmtId="165" formatCode="[$-F800]dddd\\,\\ '
        'mmmm\\ dd\\,\\ yyyy"/><numFmt numFmtId="166" formatCode="h:mm:ss;@"/>'
        '<numFmt numFmtId="167" formatCode="0.0%"/><numFmt numFmtId="168" formatCode='
        '"[h]:mm"/></numFmts><cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="164"/>'
        '<xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="167"/><xf numFmtId="168"/>'
        '</cellXfs></styleSheet>',
    'wps-codes':
        '<styleSheet><numFmts count="4"><numFmt numFmtId="176" formatCode="G/通用格式"/>'
        '<numFmt numFmtId="177" formatCode="yyyy/m/d\\ h:mm"/><numFmt numFmtId="178" '
        'formatCode="[DBNum1][$-804]yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>'
        '<numFmt numFmtId="179" formatCode="0&quot;路&quot;"/></numFmts><cellXfs count="6">'
        '<xf numFmtId="176"/><xf numFmtId="177"/><xf numFmtId="178"/><xf numFmtId="179"/>'
        '<xf numFmtId="14"/><xf numFmtId="22"/></cellXfs></styleSheet>',
    'built-in-id-given-a-code':
        '<styleSheet><numFmts><numFmt numFmtId="9" formatCode="0"/><numFmt numFmtId="14" '
        'formatCode="0.00"/><numFmt numFmtId="164" formatCode="0%"/><numFmt numFmtId="164" '
        'formatCode="yyyy-mm-dd"/></numFmts><cellXfs><xf numFmtId="9"/><xf numFmtId="10"/>'
        '<xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="20"/><xf/></cellXfs></styleSheet>',
    'a-code-too-long':
        '<styleSheet><numFmts><numFmt numFmtId="164" formatCode="yyyy-mm-dd&quot;' + '年' * 300 +
        '&quot;"/></numFmts><cellXfs>' + '<xf numFmtId="164"/>' * 6 + '</cellXfs></styleSheet>',
    'more-styles-than-kept':
        '<styleSheet><cellXfs>' + '<xf numFmtId="14"/>' * 65 + '</cellXfs></styleSheet>',
}


def write_styles(directory):
    os.makedirs(directory, exist_ok=True)
    for name, styles in STYLE_SAMPLES.items():
        with open(os.path.join(directory, name), 'wb') as f:
            f.write((styles + '\n==cells==\n' + STYLE_CELLS + '\n').encode())


def write(directory):
    os.makedirs(directory, exist_ok=True)
    for name, changes in SAMPLES.items():
        parts = {'xl/workbook.xml': WORKBOOK, 'xl/_rels/workbook.xml.rels': RELS,
                 'xl/styles.xml': STYLES, 'xl/sharedStrings.xml': SHARED,
                 'xl/worksheets/sheet2.xml': sheet('<row><c><v>2</v></c></row>')}
        parts.update(changes)
        with zipfile.ZipFile(os.path.join(directory, name), 'w', zipfile.ZIP_DEFLATED) as z:
            for part, text in parts.items():
                if text is not None:
                    z.writestr(zipfile.ZipInfo(part, (1980, 1, 1, 0, 0, 0)), text,
                               zipfile.ZIP_DEFLATED)


def write_sheets(directory):
    os.makedirs(directory, exist_ok=True)
    for name, changes in SAMPLES.items():
        text = changes.get('xl/worksheets/sheet1.xml')
        if text is not None:
            shared = changes.get('xl/sharedStrings.xml', SHARED)
            if shared is not None:
                text += '\n==sst==\n' + shared
            with open(os.path.join(directory, name), 'wb') as f:
                f.write(text.encode())
    for name, data in GRIDS.items():
        with open(os.path.join(directory, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    here = os.path.dirname(__file__)
    write(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'xlsx-corpus'))
    write_sheets(sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, 'sheet-corpus'))
    write_styles(sys.argv[3] if len(sys.argv) > 3 else os.path.join(here, 'styles-corpus'))
