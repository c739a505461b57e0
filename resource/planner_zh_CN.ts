<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PlannerWindow</name>
    <message>
        <location filename="../forms/plannerwindow.ui" line="16"/>
        <source>Camera groups</source>
        <translation>摄像机分组</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="24"/>
        <source>Sites and hardware</source>
        <translation>站点与硬件</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="34"/>
        <source>Project:</source>
        <translation>项目合计：</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="35"/>
        <source>Sites:</source>
        <translation>站点：</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="38"/>
        <source>Cameras:</source>
        <translation>摄像机：</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="41"/>
        <source>Net TB:</source>
        <translation>净容量 TB：</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="44"/>
        <source>Disks:</source>
        <translation>硬盘：</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="47"/>
        <source>Servers:</source>
        <translation>存储服务器：</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="50"/>
        <source>IP SAN heads:</source>
        <translation>IPSAN机头：</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="53"/>
        <source>Shelves:</source>
        <translation>扩展柜：</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="65"/>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="69"/>
        <source>Open &amp;recent</source>
        <translation>最近打开(&amp;R)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="72"/>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="81"/>
        <source>&amp;New</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="82"/>
        <source>&amp;Open…</source>
        <translation>打开(&amp;O)…</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="83"/>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="84"/>
        <source>Save &amp;As…</source>
        <translation>另存为(&amp;A)…</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="85"/>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="86"/>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="87"/>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="88"/>
        <source>&amp;Add group</source>
        <translation>添加分组(&amp;A)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="89"/>
        <source>D&amp;uplicate groups</source>
        <translation>复制分组(&amp;U)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="90"/>
        <source>&amp;Delete groups</source>
        <translation>删除分组(&amp;D)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="91"/>
        <source>Move &amp;up</source>
        <translation>上移(&amp;U)</translation>
    </message>
    <message>
        <location filename="../forms/plannerwindow.ui" line="92"/>
        <source>Move do&amp;wn</source>
        <translation>下移(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Export report…</source>
        <translation>导出报告(&amp;E)…</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>打印(&amp;P)…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Insert group above</source>
        <translation>在上方插入分组(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>选项(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>首选项(&amp;P)…</translation>
    </message>
    <message>
        <source>Project &amp;information…</source>
        <translation>项目信息(&amp;I)…</translation>
    </message>
</context>
<context>
    <name>planner</name>
    <message>
        <location filename="../src/planner/planfile.cpp" line="63"/>
        <source>the file is neither UTF-8 nor GB18030 text</source>
        <translation>文件既不是 UTF-8 也不是 GB18030 文本</translation>
    </message>
    <message>
        <location filename="../src/planner/planfile.cpp" line="91"/>
        <source>cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <location filename="../src/planner/planfile.cpp" line="98"/>
        <source>%1 is empty</source>
        <translation>%1 是空文件</translation>
    </message>
    <message>
        <location filename="../src/planner/planfile.cpp" line="125"/>
        <source>%1: the header names no column %2</source>
        <translation>%1：表头缺少列 %2</translation>
    </message>
    <message>
        <location filename="../src/planner/planfile.cpp" line="188"/>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>planner::GroupTable</name>
    <message>
        <location filename="../src/planner/plantable.cpp" line="143"/>
        <source>Edit hardware</source>
        <translation>编辑硬件</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="182"/>
        <source>Move rows</source>
        <translation>移动行</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="263"/>
        <source>Site</source>
        <translation>站点</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="263"/>
        <source>Group</source>
        <translation>分组</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="263"/>
        <source>Rate</source>
        <translation>码流</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="263"/>
        <source>Channels</source>
        <translation>路数</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="264"/>
        <source>Days</source>
        <translation>天数</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="264"/>
        <source>Hours</source>
        <translation>小时</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="264"/>
        <source>CBR %</source>
        <translation>CBR冗余%</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="269"/>
        <source>Capacity TB</source>
        <translation>容量 TB</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="284"/>
        <source>Edit cell</source>
        <translation>编辑单元格</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="320"/>
        <source>Delete rows</source>
        <translation>删除行</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="346"/>
        <source>refused</source>
        <translation>未计算</translation>
    </message>
    <message>
        <source>The site the group belongs to; an empty cell continues the site above.</source>
        <translation>分组所属的站点；留空则沿用上一行的站点。</translation>
    </message>
    <message>
        <source>The camera group's name, for your reference.</source>
        <translation>摄像机分组的名称，供您查阅。</translation>
    </message>
    <message>
        <source>Bit rate of one camera: 4M, 4Mbps, 4兆, 512K, 1.5M. A plain number takes the unit in the file's header, as in 码流(Mbps).</source>
        <translation>单路码流：4M、4Mbps、4兆、512K、1.5M。纯数字按文件表头中的单位读取，如“码流(Mbps)”。</translation>
    </message>
    <message>
        <source>Cameras (channels) of the group: 36, 36路, 1,200.</source>
        <translation>分组的摄像机路数：36、36路、1,200。</translation>
    </message>
    <message>
        <source>Days of recording kept: 30, 30天.</source>
        <translation>录像保存天数：30、30天。</translation>
    </message>
    <message>
        <source>Hours recorded a day, 1 to 24: 12, 12小时, 12h; 24 when empty.</source>
        <translation>每天录像小时数，1 到 24：12、12小时、12h；留空为 24。</translation>
    </message>
    <message>
        <source>CBR redundancy in percent, 100 or more: 110, 110%; 100 when empty.</source>
        <translation>CBR 冗余百分比，不小于 100：110、110%；留空为 100。</translation>
    </message>
    <message>
        <source>Size of one disk: 2T, 4000G, 2.4T.</source>
        <translation>单块硬盘容量：2T、4000G、2.4T。</translation>
    </message>
    <message>
        <source>Bays of one disk array: 16, 24.</source>
        <translation>单台盘阵的盘位数：16、24。</translation>
    </message>
    <message>
        <source>RAID level: raid0, raid10, raid5, raid6 (RAID5 with a hot spare, or RAID6), raid6+1 (RAID6 with a hot spare).</source>
        <translation>RAID 级别：RAID0或不做RAID、RAID1/RAID10、RAID3/RAID5、RAID5+1热备盘/RAID6、RAID6+1热备盘。</translation>
    </message>
    <message>
        <source>Kind of head: server (no expansion) or ipsan (an IP SAN head that takes expansion shelves).</source>
        <translation>机头类型：单机头（不接扩展柜）或带扩展机头（IP SAN 机头，可接扩展柜）。</translation>
    </message>
    <message>
        <source>Expansion shelves one IP SAN head takes; 3 when empty.</source>
        <translation>每个 IP SAN 机头可接的扩展柜数；留空为 3。</translation>
    </message>
    <message>
        <source>Your own column, kept as it is.</source>
        <translation>您自己的列，原样保留。</translation>
    </message>
    <message>
        <source>Net TB the group needs, to four decimals.</source>
        <translation>分组所需净容量（TB），保留四位小数。</translation>
    </message>
    <message>
        <source>More than %L1 channels in one group: is that right?</source>
        <translation>一个分组超过 %L1 路，请确认是否正确。</translation>
    </message>
    <message>
        <source>More than %L1 days kept: is that right?</source>
        <translation>保存超过 %L1 天，请确认是否正确。</translation>
    </message>
    <message>
        <source>Edit project information</source>
        <translation>编辑项目信息</translation>
    </message>
</context>
<context>
    <name>planner::PlanFile</name>
    <message>
        <source>cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB, more than a plan holds</source>
        <translation>%1 大于 %2 MiB，超出了规划文件应有的大小</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <translation>%1 是符号链接</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 不是普通文件</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 属于其他用户</translation>
    </message>
    <message>
        <source>%1 is not a plan as the planner writes it</source>
        <translation>%1 不是规划工具写出的规划文件</translation>
    </message>
    <message>
        <source>%1 was not written by the planner</source>
        <translation>%1 不是规划工具写出的文件</translation>
    </message>
    <message>
        <source>%1 has sheets the planner did not write</source>
        <translation>%1 含有规划工具未写出的工作表</translation>
    </message>
    <message>
        <source>%1 holds formulas</source>
        <translation>%1 含有公式</translation>
    </message>
    <message>
        <source>%1 has merged cells</source>
        <translation>%1 含有合并单元格</translation>
    </message>
    <message>
        <source>%1 has comments or notes on cells</source>
        <translation>%1 的单元格含有批注或注释</translation>
    </message>
    <message>
        <source>%1 has links in cells</source>
        <translation>%1 的单元格含有超链接</translation>
    </message>
    <message>
        <source>%1 has pictures, charts or shapes</source>
        <translation>%1 含有图片、图表或形状</translation>
    </message>
    <message>
        <source>%1 has rules or lists for what cells take</source>
        <translation>%1 含有数据验证（单元格的输入规则或下拉列表）</translation>
    </message>
    <message>
        <source>%1 has conditional formats</source>
        <translation>%1 含有条件格式</translation>
    </message>
    <message>
        <source>%1 has tables or filters</source>
        <translation>%1 含有表格（套用表格格式）或筛选</translation>
    </message>
    <message>
        <source>%1 has names given to cells</source>
        <translation>%1 含有为单元格定义的名称</translation>
    </message>
    <message>
        <source>%1 has columns the planner did not write</source>
        <translation>%1 含有规划工具未写出的列</translation>
    </message>
    <message>
        <source>%1 has document properties the planner cannot write again</source>
        <translation>%1 含有规划工具无法写回的文档属性</translation>
    </message>
    <message>
        <source>%1 cannot be checked</source>
        <translation>无法检查 %1</translation>
    </message>
    <message>
        <source>the plan cannot be written in %1</source>
        <translation>规划无法以 %1 编码写出</translation>
    </message>
    <message>
        <source>%1 has rows the planner does not write</source>
        <translation>%1 含有规划工具不会写出的行</translation>
    </message>
    <message>
        <source>%1 has columns or forms that the planner would not write back the same</source>
        <translation>%1 含有规划工具无法原样写回的列或格式</translation>
    </message>
</context>
<context>
    <name>planner::PlannerWindow</name>
    <message>
        <source>%1 was changed since the planner opened it</source>
        <translation>%1 在规划工具打开后已被修改</translation>
    </message>
    <message>
        <source>%1, so it is kept as it is: save the plan as a new file.</source>
        <translation>%1，因此原文件保持不动：请将规划另存为新文件。</translation>
    </message>
    <message>
        <source>%1-storage-plan.xlsx</source>
        <translation>%1-存储规划.xlsx</translation>
    </message>
    <message>
        <source>the plan was restored, not read from %1</source>
        <translation>规划是恢复而来的，并非读自 %1</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="143"/>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="144"/>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="170"/>
        <source>Unsaved changes</source>
        <translation>未保存的修改</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="170"/>
        <source>The plan has changes that are not saved. Save them?</source>
        <translation>规划有未保存的修改。是否保存？</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="194"/>
        <source>Open plan</source>
        <translation>打开规划</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="195"/>
        <source>Planning files (*.xlsx *.csv *.txt *.tsv);;All files (*)</source>
        <translation>规划文件 (*.xlsx *.csv *.txt *.tsv);;所有文件 (*)</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="210"/>
        <source>Cannot open</source>
        <translation>无法打开</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="231"/>
        <source>Cannot save</source>
        <translation>无法保存</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="247"/>
        <source>Save plan</source>
        <translation>保存规划</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="248"/>
        <source>Excel workbooks (*.xlsx);;CSV files (*.csv)</source>
        <translation>Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="258"/>
        <source>Untitled</source>
        <translation>未命名</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="259"/>
        <source>%1[*] - Storage planner</source>
        <translation>%1[*] - 多站点存储规划</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="366"/>
        <source>Restore unsaved plan</source>
        <translation>恢复未保存的规划</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="367"/>
        <source>A plan from %1 was not saved before the planner ended. Restore it?</source>
        <translation>%1 的规划在程序结束前未保存。是否恢复？</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="435"/>
        <location filename="../src/planner/plannerwindow.cpp" line="445"/>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="439"/>
        <source>Add groups</source>
        <translation>添加分组</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="455"/>
        <source>Site 1</source>
        <translation>站点1</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="461"/>
        <source>Add group</source>
        <translation>添加分组</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="473"/>
        <source>Duplicate groups</source>
        <translation>复制分组</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="508"/>
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="511"/>
        <source>%1 (%2 whole)</source>
        <translation>%1（取整 %2）</translation>
    </message>
    <message>
        <location filename="../src/planner/plannerwindow.cpp" line="517"/>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>Storage plan</source>
        <translation>存储规划</translation>
    </message>
    <message>
        <source>Cannot export the report</source>
        <translation>无法导出报告</translation>
    </message>
    <message>
        <source>Export report</source>
        <translation>导出报告</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be kept for recovery: %1</source>
        <translation>未保存的修改无法留存恢复副本：%1</translation>
    </message>
    <message>
        <source>No recovery copy</source>
        <translation>没有恢复副本</translation>
    </message>
    <message>
        <source>Save the plan to keep your work.</source>
        <translation>请保存规划，以免丢失修改。</translation>
    </message>
    <message>
        <source>Cannot restore</source>
        <translation>无法恢复</translation>
    </message>
    <message>
        <source>The unsaved plan from %1 cannot be read: %2</source>
        <translation>%1 未保存的规划无法读取：%2</translation>
    </message>
    <message>
        <source>It is kept as %1.</source>
        <translation>它已另存为 %1。</translation>
    </message>
    <message>
        <source>No unsaved plan is offered: %1.</source>
        <translation>不提供恢复未保存的规划：%1。</translation>
    </message>
    <message>
        <source>The unsaved plan from %1 is not offered: %2.</source>
        <translation>不提供恢复 %1 未保存的规划：%2。</translation>
    </message>
    <message>
        <source>The plan was restored without %1.</source>
        <translation>规划已恢复，但缺少%1。</translation>
    </message>
    <message>
        <source>Insert group &amp;below</source>
        <translation>在下方插入分组(&amp;B)</translation>
    </message>
    <message>
        <source>Clear cells</source>
        <translation>清除单元格</translation>
    </message>
    <message>
        <source>About the storage planner</source>
        <translation>关于存储规划</translation>
    </message>
    <message>
        <source>Storage planner %1
Plans the storage of camera groups and sites.</source>
        <translation>存储规划 %1
为摄像机分组和站点规划存储。</translation>
    </message>
    <message>
        <source>Filter: site, group or your own columns</source>
        <translation>筛选：站点、分组或您自己的列</translation>
    </message>
    <message>
        <source>%1 of %2 groups shown</source>
        <translation>显示 %1 个分组，共 %2 个</translation>
    </message>
    <message>
        <source>%1: the groups shown, in the plan's order (filter or sort on)</source>
        <translation>%1：作用于显示的分组，按计划顺序（筛选或排序中）</translation>
    </message>
    <message>
        <source>Pasted</source>
        <translation>已粘贴</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>已添加</translation>
    </message>
    <message>
        <source>Delete groups</source>
        <translation>删除分组</translation>
    </message>
    <message>
        <source>Groups move in the plan's order: clear the filter and the sort first.</source>
        <translation>分组按计划顺序移动：请先清除筛选和排序。</translation>
    </message>
    <message>
        <source>Hardware for every site</source>
        <translation>为每个站点设置硬件</translation>
    </message>
    <message>
        <source>Read again</source>
        <translation>重新读取</translation>
    </message>
    <message>
        <source>Reading the file again replaces the plan with the file's rows: the edits made since it was opened are set aside, and Undo brings them back.</source>
        <translation>重新读取文件会用文件中的行替换当前规划：打开后所做的修改将被搁置，可用“撤销”找回。</translation>
    </message>
    <message>
        <source>Keep editing</source>
        <translation>继续编辑</translation>
    </message>
    <message>
        <source>%1 is a text file, which cannot keep the project information</source>
        <translation>%1 是文本文件，不能保存项目信息</translation>
    </message>
    <message>
        <source>Saved without the project information, which only a workbook (.xlsx) keeps.</source>
        <translation>已保存，但未保存项目信息：只有工作簿（.xlsx）能保存项目信息。</translation>
    </message>
    <message>
        <source>Saved. %1</source>
        <translation>已保存。%1</translation>
    </message>
</context>
<context>
    <name>planner::SiteTable</name>
    <message>
        <location filename="../src/planner/plantable.cpp" line="658"/>
        <source>Site</source>
        <translation>站点</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="658"/>
        <source>Disk</source>
        <translation>硬盘</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="658"/>
        <source>Bays</source>
        <translation>盘位</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="659"/>
        <source>RAID</source>
        <translation>RAID</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="659"/>
        <source>Head</source>
        <translation>机头</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="659"/>
        <source>Shelves per head</source>
        <translation>每机头扩展柜</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="660"/>
        <source>Capacity TB</source>
        <translation>容量 TB</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="660"/>
        <source>Whole TB</source>
        <translation>取整 TB</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="660"/>
        <source>Disks</source>
        <translation>硬盘数</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="661"/>
        <source>Servers</source>
        <translation>存储服务器</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="661"/>
        <source>IP SAN heads</source>
        <translation>IPSAN机头</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="661"/>
        <source>Shelves</source>
        <translation>扩展柜</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="662"/>
        <source>Usable TB</source>
        <translation>可用 TB</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="662"/>
        <source>Spare TB</source>
        <translation>富余 TB</translation>
    </message>
    <message>
        <location filename="../src/planner/plantable.cpp" line="662"/>
        <source>Note</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>raid0</source>
        <translation>RAID0或不做RAID</translation>
    </message>
    <message>
        <source>raid10</source>
        <translation>RAID1/RAID10</translation>
    </message>
    <message>
        <source>raid5</source>
        <translation>RAID3/RAID5</translation>
    </message>
    <message>
        <source>raid6</source>
        <translation>RAID5+1热备盘/RAID6</translation>
    </message>
    <message>
        <source>raid6+1</source>
        <translation>RAID6+1热备盘</translation>
    </message>
    <message>
        <source>server</source>
        <translation>单机头</translation>
    </message>
    <message>
        <source>ipsan</source>
        <translation>带扩展机头</translation>
    </message>
    <message>
        <source>Only a head with expansion shelves takes shelves.</source>
        <translation>只有带扩展机头才接扩展柜。</translation>
    </message>
    <message>
        <source>The site's name; renaming it renames it in every group of the site.</source>
        <translation>站点名称；在此改名会同时改动该站点的每个分组。</translation>
    </message>
</context>
<context>
    <name>planner::SheetView</name>
    <message>
        <source>Show all columns</source>
        <translation>显示全部列</translation>
    </message>
    <message>
        <source>Sort ascending</source>
        <translation>升序排列</translation>
    </message>
    <message>
        <source>Sort descending</source>
        <translation>降序排列</translation>
    </message>
    <message>
        <source>Plan order</source>
        <translation>恢复计划顺序</translation>
    </message>
</context>
<context>
    <name>planner::PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>Give every site of this plan the same hardware</source>
        <translation>本计划的每个站点都使用此硬件</translation>
    </message>
    <message>
        <source>Hardware of the sites you start here:</source>
        <translation>在此新建的站点使用的硬件：</translation>
    </message>
    <message>
        <source>Give the disk, the bays and the RAID level.</source>
        <translation>请填写硬盘、盘位数和 RAID 级别。</translation>
    </message>
</context>
<context>
    <name>planner::ReadingView</name>
    <message>
        <source>its name</source>
        <translation>列名</translation>
    </message>
    <message>
        <source>another name for it</source>
        <translation>列名的别称</translation>
    </message>
    <message>
        <source>the unit in its header; plain numbers in %1</source>
        <translation>表头中的单位；纯数字按 %1 读取</translation>
    </message>
    <message>
        <source>your choice</source>
        <translation>您的选择</translation>
    </message>
    <message>
        <source>your own column</source>
        <translation>您自己的列</translation>
    </message>
    <message>
        <source>a result of this program, left out</source>
        <translation>本程序的计算结果，不读取</translation>
    </message>
    <message>
        <source>no header, left out</source>
        <translation>无表头，不读取</translation>
    </message>
    <message>
        <source>lines %1–%2</source>
        <translation>第 %1–%2 行</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>%1: a row of sums ('%2'), left out</source>
        <translation>%1：合计行（“%2”），不计入</translation>
    </message>
    <message>
        <source>%1: a site or total row of this program, left out</source>
        <translation>%1：本程序输出的站点行或合计行，不计入</translation>
    </message>
    <message>
        <source>%1: hidden in the sheet, planned</source>
        <translation>%1：在工作表中隐藏，已计入</translation>
    </message>
    <message>
        <source>%1: hidden in the sheet, left out</source>
        <translation>%1：在工作表中隐藏，不计入</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Read as</source>
        <translation>读作</translation>
    </message>
    <message>
        <source>Because of</source>
        <translation>依据</translation>
    </message>
    <message>
        <source>(your own column)</source>
        <translation>（您自己的列）</translation>
    </message>
    <message>
        <source>Leave out the rows hidden in the sheet</source>
        <translation>不计入工作表中隐藏的行</translation>
    </message>
    <message>
        <source>How %1 was read: the header is on line %2. Where a column is read wrongly, choose what it holds and read the file again.</source>
        <translation>%1 的读取方式：表头在第 %2 行。如有列读错，请为其选择正确的内容，再重新读取文件。</translation>
    </message>
    <message>
        <source>Read again</source>
        <translation>重新读取</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>%1: %2 &apos;%3&apos; disagrees with &apos;%4&apos; on %5; the site shows &apos;%4&apos;, refused until you set it</source>
        <translation>%1：%2 &apos;%3&apos; 与%5的 &apos;%4&apos; 不一致；站点显示 &apos;%4&apos;，在您设定硬件之前不予计算</translation>
    </message>
    <message>
        <source>%1: one channels cell merged over the rows; the first row keeps the count, write each other row's own</source>
        <translation>%1：一个路数单元格跨这些行合并；第一行保留该路数，请为其余各行写明各自的路数</translation>
    </message>
    <message>
        <source>%1: %2 fields where the header has %3; the row is refused until you edit it</source>
        <translation>%1：有 %2 个字段，表头只有 %3 个；在您编辑此行之前不予计算</translation>
    </message>
    <message>
        <source>%1: site '%2' is the site '%3' of line %4 written another way; planned as one site</source>
        <translation>%1：站点“%2”是第 %4 行站点“%3”的另一种写法；按同一站点计算</translation>
    </message>
    <message>
        <source>%1: formulas without saved results in column %2; the rows are refused until you edit them, or open the workbook in Excel or WPS and save it again</source>
        <translation>%1：%2 列的公式没有保存结果；在您编辑之前这些行不予计算，或用 Excel 或 WPS 打开该工作簿并重新保存</translation>
    </message>
    <message>
        <source>Read every sheet</source>
        <translation>读取每个工作表</translation>
    </message>
    <message>
        <source>Every sheet with a header into one plan; a sheet with no site column is one site named by the sheet</source>
        <translation>将每个有表头的工作表读入同一个规划；没有站点列的工作表作为一个站点，以表名命名</translation>
    </message>
    <message>
        <source>How %1 was read, every sheet with a header into one plan: the columns of the first, its header on %2. Where a column is read wrongly, choose what it holds on every sheet and read the file again.</source>
        <translation>%1 的读取方式：每个有表头的工作表都读入同一个规划；下表是其中第一个工作表的列，表头在%2。如有列读错，请为其选择各工作表中的正确内容，再重新读取文件。</translation>
    </message>
    <message>
        <source>Header on row </source>
        <translation>表头所在行：</translation>
    </message>
    <message>
        <source>The row of the header, where another row was taken for it</source>
        <translation>表头所在的行；当读取时把别的行当成了表头时使用</translation>
    </message>
</context>
<context>
    <name>ProjectInfoDialog</name>
    <message>
        <source>Project information</source>
        <translation>项目信息</translation>
    </message>
    <message>
        <source>&amp;Project name:</source>
        <translation>项目名称(&amp;P)：</translation>
    </message>
    <message>
        <source>&amp;Customer:</source>
        <translation>客户(&amp;C)：</translation>
    </message>
    <message>
        <source>&amp;Designed by:</source>
        <translation>设计人(&amp;D)：</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>日期(&amp;T)：</translation>
    </message>
    <message>
        <source>Kept in the plan's workbook (.xlsx), not in CSV files, and shown on the report's first page.</source>
        <translation>保存在规划工作簿（.xlsx）中（CSV 文件不保存），并显示在报告首页。</translation>
    </message>
</context>
<context>
    <name>planner::Recovery</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>cannot make the folder %1: %2</source>
        <translation>无法创建文件夹 %1：%2</translation>
    </message>
    <message>
        <source>the folder %1 is a symbolic link</source>
        <translation>文件夹 %1 是符号链接</translation>
    </message>
    <message>
        <source>cannot use the folder %1: %2</source>
        <translation>无法使用文件夹 %1：%2</translation>
    </message>
    <message>
        <source>the folder %1 belongs to another user</source>
        <translation>文件夹 %1 属于其他用户</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not valid UTF-8 text</source>
        <translation>%1 不是有效的 UTF-8 文本</translation>
    </message>
    <message>
        <source>the name of its file</source>
        <translation>它的文件名</translation>
    </message>
    <message>
        <source>the project information</source>
        <translation>项目信息</translation>
    </message>
    <message>
        <source>the types of its own columns&apos; cells</source>
        <translation>自定义列中单元格的类型</translation>
    </message>
</context>
</TS>
