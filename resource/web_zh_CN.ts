<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>web</name>
    <message>
        <source>Calculator</source>
        <translation>计算器</translation>
    </message>
    <message>
        <source>Planner</source>
        <translation>规划</translation>
    </message>
    <message>
        <source>Storage for one site</source>
        <translation>单个站点的存储</translation>
    </message>
    <message>
        <source>Stream rate</source>
        <translation>码流</translation>
    </message>
    <message>
        <source>Days kept</source>
        <translation>存储天数</translation>
    </message>
    <message>
        <source>CBR redundancy %</source>
        <translation>CBR冗余（%）</translation>
    </message>
    <message>
        <source>Hours a day</source>
        <translation>每天录像小时数</translation>
    </message>
    <message>
        <source>Disk size</source>
        <translation>硬盘容量</translation>
    </message>
    <message>
        <source>Bays of one array</source>
        <translation>盘阵盘位数</translation>
    </message>
    <message>
        <source>RAID level</source>
        <translation>RAID级别</translation>
    </message>
    <message>
        <source>Shelves per IP SAN head</source>
        <translation>每机头扩展柜数</translation>
    </message>
    <message>
        <source>Arrays bought</source>
        <translation>已购盘阵数</translation>
    </message>
    <message>
        <source>Rounded up (TB)</source>
        <translation>向上取整（TB）</translation>
    </message>
    <message>
        <source>Arrays</source>
        <translation>盘阵数</translation>
    </message>
    <message>
        <source>The data disks hold (TB)</source>
        <translation>数据盘可用容量（TB）</translation>
    </message>
    <message>
        <source>Days the arrays bought hold</source>
        <translation>已购盘阵可保存天数</translation>
    </message>
    <message>
        <source>Cannot open %1</source>
        <translation>无法打开 %1</translation>
    </message>
    <message>
        <source>Open anyway?</source>
        <translation>仍要打开吗？</translation>
    </message>
    <message>
        <source>RAID0 or no RAID</source>
        <translation>RAID0或不做RAID</translation>
    </message>
    <message>
        <source>RAID5 with a hot spare/RAID6</source>
        <translation>RAID5+1热备盘/RAID6</translation>
    </message>
    <message>
        <source>RAID6 with a hot spare</source>
        <translation>RAID6+1热备盘</translation>
    </message>
    <message>
        <source>Storage server</source>
        <translation>存储服务器</translation>
    </message>
    <message>
        <source>IP SAN head with expansion shelves</source>
        <translation>IP SAN（带扩展机头）</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>打开…</translation>
    </message>
    <message>
        <source>Save as .xlsx</source>
        <translation>另存为 .xlsx</translation>
    </message>
    <message>
        <source>Save as CSV</source>
        <translation>另存为 CSV</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>How the file was read</source>
        <translation>文件的读取方式</translation>
    </message>
    <message>
        <source> (in the sheet '%1'; the workbook's other sheets are %2)</source>
        <translation>（读取的是工作表“%1”；工作簿的其他工作表：%2）</translation>
    </message>
</context>
</TS>
