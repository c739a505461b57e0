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
        <source>The plan has changes that are not saved. Opening %1 replaces the plan: the changes are lost unless you save them first.</source>
        <translation>规划有未保存的修改。打开 %1 会替换当前规划：不先保存的话，这些修改会丢失。</translation>
    </message>
    <message>
        <source>Save as .xlsx, then open</source>
        <translation>先另存为 .xlsx，再打开</translation>
    </message>
    <message>
        <source>Discard the changes and open</source>
        <translation>放弃修改并打开</translation>
    </message>
    <message>
        <source>Cancel: keep editing</source>
        <translation>取消，继续编辑</translation>
    </message>
    <message>
        <source>Reading %1 again with this choice replaces the plan with the rows the file gives: the edits you made in the table since it was read are left out. Undo brings them back.</source>
        <translation>按此选择重新读取 %1 会用文件中的行替换当前规划：读取之后您在表格里所做的修改将被放弃，可用“撤销”找回。</translation>
    </message>
    <message>
        <source>Read again without my edits</source>
        <translation>放弃修改并重新读取</translation>
    </message>
    <message>
        <source>Cancel: keep my edits</source>
        <translation>取消，保留修改</translation>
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
