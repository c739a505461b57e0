#!/usr/bin/env python3
"""Writes docs/example-sites.xlsx, the example planning workbook: the rows of
docs/example-sites.csv as a planner keeps them in Excel. A title row above the
header, Chinese headers, the site merged over its groups, channels with
thousands separators, the redundancy as a percentage, recording hours, a
remarks column and a row of sums that the spreadsheet computed.
Usage: scripts/make-example-sites.py [output]"""
import os
import sys
import zipfile
from xml.sax.saxutils import escape

HEADER = ['站点', '分组', '码流', '路数', '天数', '小时', '冗余', '硬盘', '盘位', 'RAID级别',
          '机头', '扩展柜', '备注']
# site, group, rate, channels, days, hours, cbr (as a fraction), disk, bays, raid, head,
# shelves, remarks; None leaves the cell empty (the site: merged with the one above).
ROWS = [
    ['北京朝阳园区', '大门与周界', '4M', 36, 30, None, None, '2T', 16,
     'RAID5+1热备盘/RAID6', '单机头', None, '周界含 6 路热成像'],
    [None, '办公楼走廊', '2M', 48, 30, 12, None, None, None, None, None, None, '夜间不录像'],
    [None, '停车场, 地下二层', '1.5M', 20, 15, None, 1.1, None, None, None, None, None, None],
    ['上海浦东仓库', '库区', '8Mbps', 1200, 90, None, 1.1, '4000GB', 24, 'RAID6+1热备盘',
     '带扩展机头', 3, '高密度货架区'],
    [None, '装卸平台', '4M', 12, 90, None, 1.1, None, None, None, None, None, None],
    ['广州天河门店', '收银台', '1M', 8, 60, None, None, '1T', 12, 'RAID3/RAID5', None, None,
     None],
    [None, '店内 "全景" 球机', '2.5M', 4, 60, None, None, None, None, None, None, None,
     '2.5M 即 2560K'],
    ['深圳南山机房', '机柜通道', '512K', 16, 180, None, None, '2T', 8, 'RAID1/RAID10', 'IPSAN', 2,
     None],
]
COUNT_STYLE, PERCENT_STYLE, BOLD_STYLE = 1, 2, 3


def column(index):
    name = ''
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord('A') + rest) + name
    return name


def cell(ref, value, style=0):
    s = f' s="{style}"' if style else ''
    if value is None:
        return ''
    if isinstance(value, str):
        return f'<c r="{ref}" t="inlineStr"{s}><is><t xml:space="preserve">{escape(value)}</t></is></c>'
    return f'<c r="{ref}"{s}><v>{value}</v></c>'


def sheet():
    rows = [f'<row r="1">{cell("A1", "2025 年监控存储规划（草案）", BOLD_STYLE)}</row>',
            '<row r="2">' + ''.join(cell(f'{column(i)}2', h, BOLD_STYLE)
                                    for i, h in enumerate(HEADER)) + '</row>']
    merges, start = [], None
    for n, values in enumerate(ROWS, start=3):
        cells = []
        for i, value in enumerate(values):
            style = PERCENT_STYLE if i == 6 else COUNT_STYLE if i == 3 else 0
            cells.append(cell(f'{column(i)}{n}', value, style))
        rows.append(f'<row r="{n}">' + ''.join(cells) + '</row>')
        if values[0] is not None:
            if start is not None and n - 1 > start:
                merges.append(f'A{start}:A{n - 1}')
            start = n
    last = 2 + len(ROWS)
    if last > start:
        merges.append(f'A{start}:A{last}')
    total = sum(r[3] for r in ROWS)
    rows.append(f'<row r="{last + 1}">{cell(f"A{last + 1}", "合计", BOLD_STYLE)}'
                f'<c r="D{last + 1}" s="{COUNT_STYLE}"><f>SUM(D3:D{last})</f><v>{total}</v></c></row>')
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<cols><col min="1" max="2" width="18" customWidth="1"/>'
            '<col min="10" max="10" width="22" customWidth="1"/>'
            '<col min="13" max="13" width="20" customWidth="1"/></cols>'
            '<sheetData>' + ''.join(rows) + '</sheetData>'
            '<mergeCells>' + ''.join(f'<mergeCell ref="{m}"/>' for m in merges) +
            '</mergeCells></worksheet>')


MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006/relationships'
PARTS = {
    '[Content_Types].xml':
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
        '</Types>',
    '_rels/.rels':
        f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="{PKG}">'
        f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    'xl/workbook.xml':
        f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook xmlns="{MAIN}" xmlns:r="{REL}">'
        '<sheets><sheet name="摄像机分组" sheetId="1" r:id="rId1"/></sheets></workbook>',
    'xl/_rels/workbook.xml.rels':
        f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="{PKG}">'
        f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/styles" Target="styles.xml"/></Relationships>',
    'xl/styles.xml':
        f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><styleSheet xmlns="{MAIN}">'
        '<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font>'
        '<font><b/><sz val="11"/><name val="Calibri"/></font></fonts>'
        '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
        '<borders count="1"><border/></borders>'
        '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
        '<cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
        '<xf numFmtId="3" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
        '<xf numFmtId="9" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
        '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs>'
        '</styleSheet>',
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), '..', 'docs', 'example-sites.xlsx')
    parts = dict(PARTS, **{'xl/worksheets/sheet1.xml': sheet()})
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():  # fixed times: the same bytes every run
            z.writestr(zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0)), text, zipfile.ZIP_DEFLATED)


if __name__ == '__main__':
    main()
