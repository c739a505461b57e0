<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>storage-plan</name>
    <message>
        <source>Sizes video-surveillance storage: net capacity, disks and arrays, and the days a budget holds.</source>
        <translation>视频监控存储规划：计算总净容量、硬盘与盘阵数，以及存储空间能保存的天数。</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>显示命令行选项的帮助。</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>显示版本信息。</translation>
    </message>
    <message>
        <source>print one JSON object</source>
        <translation>输出一个 JSON 对象</translation>
    </message>
    <message>
        <source>missing command; use one of %1</source>
        <translation>缺少子命令；可用的子命令：%1</translation>
    </message>
    <message>
        <source>unknown command '%1'; use one of %2</source>
        <translation>未知的子命令“%1”；可用的子命令：%2</translation>
    </message>
    <message>
        <source>unexpected argument '%1'</source>
        <translation>多余的参数“%1”</translation>
    </message>
    <message>
        <source>Try 'storage-plan --help' for more information.</source>
        <translation>运行“storage-plan --help”查看用法。</translation>
    </message>
    <message>
        <source>a disk size in TB such as 2T or 2.4T, or in GB such as 4000G</source>
        <translation>硬盘容量：以 TB 计（如 2T 或 2.4T）或以 GB 计（如 4000G）</translation>
    </message>
    <message>
        <source>a RAID level: raid0, raid10, raid5, raid6 or raid6+1 (raid1, raid3 and raid5+1 are taken as raid10, raid5 and raid6)</source>
        <translation>RAID级别：raid0、raid10、raid5、raid6 或 raid6+1（raid1、raid3、raid5+1 分别视同 raid10、raid5、raid6）</translation>
    </message>
    <message>
        <source>%1: too large; the largest number is %2</source>
        <translation>%1：数值过大，最大为 %2</translation>
    </message>
    <message>
        <source>%1: not accepted; expected %2</source>
        <translation>%1：无法识别，应为%2</translation>
    </message>
    <message>
        <source>%1: the number of channels must be greater than 0</source>
        <translation>%1：输入的路数必须大于0</translation>
    </message>
    <message>
        <source>%1: the days to keep must be greater than 0</source>
        <translation>%1：存储时间必须大于0</translation>
    </message>
    <message>
        <source>%1: the CBR redundancy must be greater than 0</source>
        <translation>%1：CBR冗余必须大于0</translation>
    </message>
    <message>
        <source>%1: the stream rate must be greater than 0</source>
        <translation>%1：码流必须大于0</translation>
    </message>
    <message>
        <source>%1: the disk size must be greater than 0</source>
        <translation>%1：输入硬盘容量必须大于0</translation>
    </message>
    <message>
        <source>%1: the shelves per IP SAN head must be greater than 0</source>
        <translation>%1：每机头能连接的扩展柜数必须大于0</translation>
    </message>
    <message>
        <source>%1: the bays of one array must be greater than 0</source>
        <translation>%1：输入的盘阵盘位数必须大于0</translation>
    </message>
    <message>
        <source>%1: the number of arrays must be greater than 0</source>
        <translation>%1：盘阵数必须大于0</translation>
    </message>
    <message>
        <source>%1, %2: the bays do not fit the RAID level; no data disk is left</source>
        <translation>%1，%2：盘阵盘位数不足以组成所选的RAID级别，没有剩余的数据盘</translation>
    </message>
    <message>
        <source>line %1: &apos;%2&apos; is no resolution; expected CIF, D1, 720P, 1080P, 3MP, 4MP, 5MP or 4K</source>
        <translation>第 %1 行：“%2”不是分辨率；应为 CIF、D1、720P、1080P、3MP、4MP、5MP 或 4K</translation>
    </message>
    <message>
        <source>line %1: &apos;%2&apos; is no codec; expected H.264, H.265 or 智能编码</source>
        <translation>第 %1 行：“%2”不是编码格式；应为 H.264、H.265 或 智能编码</translation>
    </message>
    <message>
        <source>line %1: &apos;%2&apos; is no rate; expected Mbps greater than 0 with at most four decimals, such as 4 or 0.5</source>
        <translation>第 %1 行：“%2”不是码流；应为大于 0、至多四位小数的 Mbps 数，如 4 或 0.5</translation>
    </message>
    <message>
        <source>the table of rates has no row of a resolution, a codec and a rate</source>
        <translation>码流参考表中没有分辨率、编码格式与码流俱全的行</translation>
    </message>
    <message>
        <source>%1, %2: the bays do not split into equal RAID groups of at least 3 disks (RAID50) or 4 (RAID60)</source>
        <translation>%1，%2：盘阵盘位数不能平分为每组至少 3 块盘（RAID50）或 4 块盘（RAID60）的 RAID 组</translation>
    </message>
    <message>
        <source>the numbers are too large to compute</source>
        <translation>输入的数值过大，无法计算</translation>
    </message>
    <message>
        <source>missing option %1</source>
        <translation>缺少选项 %1</translation>
    </message>
    <message>
        <source>%1 and %2 exclude each other</source>
        <translation>%1 与 %2 不能同时使用</translation>
    </message>
    <message>
        <source>missing option %1 or %2</source>
        <translation>缺少选项 %1 或 %2</translation>
    </message>
    <message>
        <source>rounded up: %1 TB</source>
        <translation>总净容量向上取整后为：%1 TB</translation>
    </message>
    <message>
        <source>net capacity: %1 TB</source>
        <translation>总净容量为：%1 TB</translation>
    </message>
    <message>
        <source>disks: %1</source>
        <translation>共需硬盘数：%1 块</translation>
    </message>
    <message>
        <source>arrays: %1</source>
        <translation>共需盘阵数：%1 个</translation>
    </message>
    <message>
        <source>IP SAN heads: %1</source>
        <translation>机头数：%1 个</translation>
    </message>
    <message>
        <source>expansion shelves: %1</source>
        <translation>扩展柜数：%1 个</translation>
    </message>
    <message>
        <source>bit rate of one stream: 512K, 1.5M, NM (whole Mbit/s) or NK (Kbit/s)</source>
        <translation>单路码流：512K、1.5M、NM（整数 Mbit/s）或 NK（Kbit/s）</translation>
    </message>
    <message>
        <source>number of channels</source>
        <translation>路数</translation>
    </message>
    <message>
        <source>days to keep</source>
        <translation>存储天数</translation>
    </message>
    <message>
        <source>CBR redundancy in percent (default 100: none)</source>
        <translation>CBR冗余百分比（默认 100，即不冗余）</translation>
    </message>
    <message>
        <source>size of one disk: NT (TB) or NG (GB)</source>
        <translation>单块硬盘容量：NT（TB）或 NG（GB）</translation>
    </message>
    <message>
        <source>bays of one array</source>
        <translation>盘阵盘位数</translation>
    </message>
    <message>
        <source>raid0, raid10, raid5, raid6 or raid6+1</source>
        <translation>raid0、raid10、raid5、raid6 或 raid6+1</translation>
    </message>
    <message>
        <source>days: %1</source>
        <translation>可存储天数：%1 天</translation>
    </message>
    <message>
        <source>Net capacity in TB, exact and rounded up to whole TB.</source>
        <translation>总净容量（TB），精确值与向上取整值。</translation>
    </message>
    <message>
        <source>Disks and arrays, or disks, IP SAN heads and expansion shelves, for a capacity.</source>
        <translation>给定容量所需的硬盘与盘阵数，或硬盘、机头与扩展柜数。</translation>
    </message>
    <message>
        <source>The largest whole number of days whose net capacity fits the budget.</source>
        <translation>存储空间能保存的最多整天数。</translation>
    </message>
    <message>
        <source>net capacity in whole TB</source>
        <translation>总净容量（整数 TB）</translation>
    </message>
    <message>
        <source>server (default) or ipsan</source>
        <translation>server（单机头，默认）或 ipsan（带扩展机头）</translation>
    </message>
    <message>
        <source>expansion shelves per IP SAN head (default 3)</source>
        <translation>每机头能连接的扩展柜数（默认 3）</translation>
    </message>
    <message>
        <source>number of arrays</source>
        <translation>盘阵数</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>标准输出</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1: a workbook read from standard input or a pipe may be at most %2 MiB; save it to a file and name the file</source>
        <translation>%1：从标准输入或管道读取的工作簿最大为 %2 MiB；请先将其保存为文件，再指定该文件</translation>
    </message>
    <message>
        <source>no header row; the columns are %1</source>
        <translation>没有表头行；可用的列：%1</translation>
    </message>
    <message>
        <source>%1: column &apos;%2&apos; appears twice</source>
        <translation>%1：列“%2”出现了两次</translation>
    </message>
    <message>
        <source>%1: the column &apos;%2&apos; is missing; the columns are %3</source>
        <translation>%1：缺少列“%2”；可用的列：%3</translation>
    </message>
    <message>
        <source>%1 fields where the header has %2</source>
        <translation>该行有 %1 个字段，表头只有 %2 个</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; on %3 disagrees with &apos;%4&apos; on %5</source>
        <translation>%3的 %1“%2”与%5的“%4”不一致</translation>
    </message>
    <message>
        <source>disk, bays and raid come together; give all three or none</source>
        <translation>disk、bays 与 raid 须同时给出，或都不给出</translation>
    </message>
    <message>
        <source>the total capacity is too large to compute</source>
        <translation>总容量过大，无法计算</translation>
    </message>
    <message>
        <source>a camera group of the site is refused</source>
        <translation>该站点有摄像机分组被拒绝</translation>
    </message>
    <message>
        <source>the group on %1 is refused</source>
        <translation>%1的分组无法计算</translation>
    </message>
    <message>
        <source>head and shelves need disk, bays and raid</source>
        <translation>给出 head 或 shelves 时须同时给出 disk、bays 与 raid</translation>
    </message>
    <message>
        <source>write to FILE instead of standard output</source>
        <translation>写入 FILE，而不是标准输出</translation>
    </message>
    <message>
        <source>also write the plan as a PDF report: summary, assumptions, each site's groups, hardware and bay map, refusals</source>
        <translation>另将规划写成 PDF 报告：项目概要、计算依据、各站点的分组、硬件与盘位图，以及被拒绝的行</translation>
    </message>
    <message>
        <source>--report '%1' is the input or the output file; name another file</source>
        <translation>--report“%1”是输入或输出文件；请另指定一个文件</translation>
    </message>
    <message>
        <source>a report needs the graphical toolkit, which is not running</source>
        <translation>生成报告需要图形工具包，但它没有运行</translation>
    </message>
    <message>
        <source>Storage plan</source>
        <translation>存储规划</translation>
    </message>
    <message>
        <source>a stream rate: 512K, 1.5M, a number of Mbit/s such as 4M or 2.5M, or a whole number of Kbit/s such as 300K</source>
        <translation>码流：512K、1.5M、以 Mbit/s 计的数（如 4M 或 2.5M）或以 Kbit/s 计的整数（如 300K）</translation>
    </message>
    <message>
        <source>a kind of head: server (单机头) or ipsan (带扩展机头)</source>
        <translation>机头类型：server（单机头）或 ipsan（带扩展机头）</translation>
    </message>
    <message>
        <source>a whole percentage such as 110 or 110%</source>
        <translation>整数百分比，如 110 或 110%</translation>
    </message>
    <message>
        <source>whole hours from 1 to 24</source>
        <translation>1 到 24 之间的整小时数</translation>
    </message>
    <message>
        <source>a whole number such as 1200 or 1,200</source>
        <translation>整数，如 1200 或 1,200</translation>
    </message>
    <message>
        <source>%1: not a whole number of Kbit/s; did you mean %2K or %3K?</source>
        <translation>%1：不是整数 Kbit/s；是否要写 %2K 或 %3K？</translation>
    </message>
    <message>
        <source>the planning file: .xlsx workbook, or CSV or tab-separated text; - for standard input</source>
        <translation>规划文件：.xlsx 工作簿，或 CSV、制表符分隔的文本；- 表示标准输入</translation>
    </message>
    <message>
        <source>--encoding '%1': use utf-8, utf-16 or gb18030</source>
        <translation>--encoding “%1”：请使用 utf-8、utf-16 或 gb18030</translation>
    </message>
    <message>
        <source>--format '%1': use csv, jsonl or xlsx</source>
        <translation>--format “%1”：请使用 csv、jsonl 或 xlsx</translation>
    </message>
    <message>
        <source>--lang '%1': use zh or en</source>
        <translation>--lang “%1”：请使用 zh 或 en</translation>
    </message>
    <message>
        <source>a workbook is written to a file; name it with --output</source>
        <translation>工作簿只能写入文件；请用 --output 指定</translation>
    </message>
    <message>
        <source>encoding of a text file, such as utf-8, utf-16 or gb18030 (default: found from the file)</source>
        <translation>文本文件的编码，如 utf-8、utf-16 或 gb18030（默认：根据文件判断）</translation>
    </message>
    <message>
        <source>the worksheet of a workbook (default: the first)</source>
        <translation>工作簿中的工作表（默认：第一个）</translation>
    </message>
    <message>
        <source>csv (default), jsonl, or xlsx (default for an --output ending in .xlsx)</source>
        <translation>csv（默认）、jsonl 或 xlsx（--output 以 .xlsx 结尾时默认）</translation>
    </message>
    <message>
        <source>language of messages, sheet and column names: zh or en (default: the locale's)</source>
        <translation>提示信息、工作表名与列名的语言：zh 或 en（默认：随系统区域设置）</translation>
    </message>
    <message>
        <source>recording hours per day, 1 to 24 (default 24)</source>
        <translation>每天录像小时数，1 到 24（默认 24）</translation>
    </message>
    <message>
        <source>H</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>One row per camera group, one per site with its hardware, and the project total, from an Excel workbook or a CSV or tab-separated file (standard input when FILE is - or not given).
Columns, in English or Chinese (other columns are carried into the output):
  site 站点, group 分组, rate 码流, channels 路数, days 天数 (存储天数, 存储时间),
  hours 小时 (1 to 24, default 24), cbr 冗余 (CBR冗余), disk 硬盘 (硬盘容量),
  bays 盘位 (盘阵盘位数), raid RAID (RAID级别), head 机头, shelves 扩展柜.
site, rate, channels and days are required; the header may follow up to nine rows of titles.</source>
        <translation>从 Excel 工作簿或 CSV、制表符分隔的文件（FILE 为 - 或省略时读标准输入）为每个摄像机分组输出一行，为每个站点输出一行及其硬件，最后输出项目合计。
列名可用中文或英文（其他列原样带入输出）：
  站点 site、分组 group、码流 rate、路数 channels、天数 days（存储天数、存储时间）、
  小时 hours（1 到 24，默认 24）、冗余 cbr（CBR冗余）、硬盘 disk（硬盘容量）、
  盘位 bays（盘阵盘位数）、RAID raid（RAID级别）、机头 head、扩展柜 shelves。
站点、码流、路数、天数必填；表头之前最多可有九行标题。</translation>
    </message>
    <message>
        <source>%1: unknown column &apos;%2&apos;; did you mean %3 (%4)?</source>
        <translation>%1：未知的列“%2”；是否指 %3（%4）？</translation>
    </message>
    <message>
        <source>%1: skipped &apos;%2&apos;, a row of sums</source>
        <translation>%1：跳过合计行“%2”</translation>
    </message>
    <message>
        <source>1 site refused</source>
        <translation>1 个站点无法计算</translation>
    </message>
    <message>
        <source>%1 sites refused</source>
        <translation>%1 个站点无法计算</translation>
    </message>
    <message>
        <source>named with --encoding</source>
        <translation>由 --encoding 指定</translation>
    </message>
    <message>
        <source>it begins with a byte-order mark</source>
        <translation>文件以字节顺序标记开头</translation>
    </message>
    <message>
        <source>its first 64 KiB are valid UTF-8</source>
        <translation>文件前 64 KiB 是有效的 UTF-8</translation>
    </message>
    <message>
        <source>its first 64 KiB are not valid UTF-8</source>
        <translation>文件前 64 KiB 不是有效的 UTF-8</translation>
    </message>
    <message>
        <source>its first 64 KiB are valid GB18030 too, but its header names more known columns as UTF-8</source>
        <translation>文件前 64 KiB 也是有效的 GB18030，但按 UTF-8 读出的表头认出的列更多</translation>
    </message>
    <message>
        <source>its first 64 KiB are valid UTF-8 too, but its header names more known columns as GB18030</source>
        <translation>文件前 64 KiB 也是有效的 UTF-8，但按 GB18030 读出的表头认出的列更多</translation>
    </message>
    <message>
        <source>its first 64 KiB are valid UTF-8 too, but as UTF-8 they hold letters a plan does not use (Cyrillic, Greek, Arabic, ...) where GB18030 reads Chinese</source>
        <translation>文件前 64 KiB 也是有效的 UTF-8，但按 UTF-8 读出的是规划中不用的字母（西里尔、希腊、阿拉伯字母等），按 GB18030 读出的是中文</translation>
    </message>
    <message>
        <source>its first 64 KiB are valid GB18030 too, but as UTF-8 they read as Chinese, with no letters of other scripts</source>
        <translation>文件前 64 KiB 也是有效的 GB18030，但按 UTF-8 读出的是中文，没有其他文字的字母</translation>
    </message>
    <message>
        <source>its first 64 KiB are valid GB18030 too, but neither the header nor the letters tell for GB18030</source>
        <translation>文件前 64 KiB 也是有效的 GB18030，但表头和文字都不表明是 GB18030</translation>
    </message>
    <message>
        <source>encoding: %1 (%2)</source>
        <translation>编码：%1（%2）</translation>
    </message>
    <message>
        <source>read as %1 (%2)</source>
        <translation>按 %1 读取（%2）</translation>
    </message>
    <message>
        <source>line %1 is not valid %2 text (%3)</source>
        <translation>第 %1 行不是有效的 %2 文本（%3）</translation>
    </message>
    <message>
        <source>; name the file's encoding with --encoding</source>
        <translation>；请用 --encoding 指定文件编码</translation>
    </message>
    <message>
        <source>not an Excel workbook (.xlsx)</source>
        <translation>不是 Excel 工作簿（.xlsx）</translation>
    </message>
    <message>
        <source>the workbook is damaged: its part %1 cannot be read</source>
        <translation>工作簿已损坏：无法读取其中的 %1</translation>
    </message>
    <message>
        <source>the workbook inflates to more than %1 MiB; the largest is %1 MiB</source>
        <translation>工作簿解压后超过 %1 MiB；最大为 %1 MiB</translation>
    </message>
    <message>
        <source>the workbook holds no worksheet</source>
        <translation>工作簿中没有工作表</translation>
    </message>
    <message>
        <source>the workbook has no sheet '%1'; its sheets are %2</source>
        <translation>工作簿中没有工作表“%1”；现有工作表：%2</translation>
    </message>
    <message>
        <source>the workbook is damaged: %1 in %2</source>
        <translation>工作簿已损坏：%2 中有%1</translation>
    </message>
    <message>
        <source>the sheet holds more than %1 rows</source>
        <translation>工作表超过 %1 行</translation>
    </message>
    <message>
        <source>a tag longer than 1 MiB</source>
        <translation>超过 1 MiB 的标记</translation>
    </message>
    <message>
        <source>a row, cell or value where a sheet cannot have one</source>
        <translation>工作表中不该出现的行、单元格或值</translation>
    </message>
    <message>
        <source>a row number that is 0 or out of order</source>
        <translation>为 0 或顺序错乱的行号</translation>
    </message>
    <message>
        <source>a cell reference not written as A1</source>
        <translation>不是 A1 格式的单元格引用</translation>
    </message>
    <message>
        <source>a cell out of order</source>
        <translation>顺序错乱的单元格</translation>
    </message>
    <message>
        <source>%1: a cell holds more than %2 characters, the most a spreadsheet cell holds</source>
        <translation>%1：有单元格超过 %2 个字符，超出电子表格单元格的上限</translation>
    </message>
    <message>
        <source>the workbook holds a text of more than %1 characters, the most a spreadsheet cell holds</source>
        <translation>工作簿中有超过 %1 个字符的文本，超出电子表格单元格的上限</translation>
    </message>
    <message>
        <source>%1 holds more than %2 MiB of text</source>
        <translation>%1的文字超过 %2 MiB</translation>
    </message>
    <message>
        <source>a text holds more than %1 characters, the most a spreadsheet cell holds</source>
        <translation>有文本超过 %1 个字符，超出电子表格单元格的上限</translation>
    </message>
    <message>
        <source>a sheet holds at most %1 rows</source>
        <translation>一张工作表最多 %1 行</translation>
    </message>
    <message>
        <source>a workbook holds at most %1 camera groups</source>
        <translation>一个工作簿最多容纳 %1 个摄像机分组</translation>
    </message>
    <message>
        <source>the project&apos;s name is not valid UTF-8 text</source>
        <translation>项目名称不是有效的 UTF-8 文本</translation>
    </message>
    <message>
        <source>the project&apos;s customer is not valid UTF-8 text</source>
        <translation>项目信息中的客户不是有效的 UTF-8 文本</translation>
    </message>
    <message>
        <source>the project&apos;s designer is not valid UTF-8 text</source>
        <translation>项目信息中的设计人不是有效的 UTF-8 文本</translation>
    </message>
    <message>
        <source>%1: a name holds more than %2 characters, the most a spreadsheet cell holds</source>
        <translation>%1：名称超过 %2 个字符，超出电子表格单元格的上限</translation>
    </message>
    <message>
        <source>%1, column &apos;%2&apos;: a text holds more than %3 characters, the most a spreadsheet cell holds</source>
        <translation>%1，“%2”列：文本超过 %3 个字符，超出电子表格单元格的上限</translation>
    </message>
    <message>
        <source>row %1, column '%2': a text holds more than %3 characters, the most a spreadsheet cell holds</source>
        <translation>第 %1 行，“%2”列：文本超过 %3 个字符，超出电子表格单元格的上限</translation>
    </message>
    <message>
        <source>%1: a name holds a NUL character, which no workbook or report can hold</source>
        <translation>%1：名称中含有 NUL 字符，工作簿和报告都无法保存它</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>a row number that is no number</source>
        <translation>无效的行号</translation>
    </message>
    <message>
        <source>a cell reference out of range</source>
        <translation>超出范围的单元格引用</translation>
    </message>
    <message>
        <source>a shared string that is not there</source>
        <translation>不存在的共享字符串</translation>
    </message>
    <message>
        <source>%1: below 100; the CBR redundancy is the share of the stream that is stored, in percent: 100 stores the stream as it is, 110 adds 10 % headroom</source>
        <translation>%1：低于100；CBR冗余是码流被存储的比例（百分数）：100 按码流原样存储，110 多留 10% 余量</translation>
    </message>
    <message>
        <source>line %1: a quoted field begins here and is not closed</source>
        <translation>第 %1 行：此处开始的带引号字段没有结束引号</translation>
    </message>
    <message>
        <source>--output &apos;%1&apos; is the input file; name another file</source>
        <translation>--output “%1”就是输入文件；请指定另一个文件</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>标准输入</translation>
    </message>
    <message>
        <source>%1 of %2 camera groups and %3 of %4 sites were refused; see the error column</source>
        <translation>%2 个摄像机分组中有 %1 个、%4 个站点中有 %3 个被拒绝；原因见 error 列</translation>
    </message>
    <message>
        <source>Units: a TB is 2^40 bytes, the unit operating systems show. An Mbit is 2^20
bits and a Kbit 2^10 bits, so 1M = 1024K, and a 4 Mbit/s stream counts as
4 x 2^20 bit/s, about 5 % above 4,000,000 bit/s. A disk&apos;s T or G is its size
as sold (10^12 or 10^9 bytes), so a 2T disk holds 1.82 TB here.</source>
        <translation>单位：1 TB 为 2^40 字节，即操作系统显示的单位。1 Mbit 为 2^20 位，1 Kbit 为 2^10 位，
所以 1M = 1024K，4 Mbit/s 的码流按 4 × 2^20 位/秒计算，比 4,000,000 位/秒约多 5%。
硬盘的 T 或 G 是标称容量（10^12 或 10^9 字节），所以“2T”硬盘在这里为 1.82 TB。</translation>
    </message>
    <message>
        <source>%1: column &apos;%2&apos; may mean %3 (%4); if it does, give --map &apos;%2=%3&apos;, or --map &apos;%2=-&apos; to carry it as your own</source>
        <translation>%1：列“%2”可能是 %3（%4）；如果是，请加 --map &apos;%2=%3&apos;；如果是您自己的列，请加 --map &apos;%2=-&apos; 原样保留</translation>
    </message>
    <message>
        <source>%1: column &apos;%2&apos; names %3 (%4) with a unit of another column</source>
        <translation>%1：列“%2”是 %3（%4），但单位属于另一列</translation>
    </message>
    <message>
        <source>%1: column &apos;%2&apos; gives a rate in bytes; write Mbps or M for megabits</source>
        <translation>%1：列“%2”的码流单位是字节；请写 Mbps 或 M（兆比特）</translation>
    </message>
    <message>
        <source>%1: --map names no column &apos;%2&apos;</source>
        <translation>%1：--map 指定的列“%2”不存在</translation>
    </message>
    <message>
        <source>--map &apos;%1&apos;: write HEADER=FIELD with a field such as rate or 码流, or HEADER=- to carry the column</source>
        <translation>--map &apos;%1&apos;：请写“表头=字段”，字段如 rate 或 码流；或写“表头=-”原样保留该列</translation>
    </message>
    <message>
        <source>read the column headed HEADER (or in column letters such as F) as FIELD (site, rate, 码流, ...), or carry it as your own with -; repeatable</source>
        <translation>把表头为 HEADER 的列（或用列字母，如 F）按字段 FIELD（site、rate、码流……）读取，或用 - 原样保留；可重复</translation>
    </message>
    <message>
        <source>%1: column &apos;%2&apos; is read as %3 (%4) by its unit</source>
        <translation>%1：列“%2”按表头中的单位读作 %3（%4）</translation>
    </message>
    <message>
        <source>%1, by its name</source>
        <translation>%1，按列名</translation>
    </message>
    <message>
        <source>%1, by another name for it</source>
        <translation>%1，按别名</translation>
    </message>
    <message>
        <source>%1, by the unit in its header</source>
        <translation>%1，按表头中的单位</translation>
    </message>
    <message>
        <source>%1, as --map says</source>
        <translation>%1，按 --map 指定</translation>
    </message>
    <message>
        <source>carried as your own column</source>
        <translation>作为您自己的列原样保留</translation>
    </message>
    <message>
        <source>ignored: a result of this program</source>
        <translation>忽略：本程序的计算结果列</translation>
    </message>
    <message>
        <source>ignored: no header</source>
        <translation>忽略：没有表头</translation>
    </message>
    <message>
        <source>plain numbers in %1</source>
        <translation>纯数字按 %1 计</translation>
    </message>
    <message>
        <source>name the planning file</source>
        <translation>请指定规划文件</translation>
    </message>
    <message>
        <source>header: %1</source>
        <translation>表头：%1</translation>
    </message>
    <message>
        <source>%1: above the header, skipped</source>
        <translation>%1：在表头之上，已跳过</translation>
    </message>
    <message>
        <source>%1: skipped, a site or total row of this program</source>
        <translation>%1：已跳过，这是本程序输出的站点行或合计行</translation>
    </message>
    <message>
        <source>the planning file</source>
        <translation>规划文件</translation>
    </message>
    <message>
        <source>How batch reads a planning file, without planning it: the header row, what each column is read as and why, and the rows set aside.</source>
        <translation>batch 如何读取规划文件（不做计算）：表头行、每一列按什么字段读取及原因、以及被跳过的行。</translation>
    </message>
    <message>
        <source>a row labelled &apos;%1&apos; that is no sum of the rows above it</source>
        <translation>标为“%1”的行不是上方各行之和</translation>
    </message>
    <message>
        <source>the workbook is saved with a password; save it without one and try again</source>
        <translation>该工作簿设置了密码；请另存为不带密码的文件后再试</translation>
    </message>
    <message>
        <source>an Excel 97-2003 or WPS workbook (.xls, .et) is not read here; save it as an Excel workbook (.xlsx)</source>
        <translation>不能读取 Excel 97-2003 或 WPS 工作簿（.xls、.et）；请另存为 Excel 工作簿（.xlsx）</translation>
    </message>
    <message>
        <source>an OpenDocument spreadsheet (.ods) is not read here; save it as an Excel workbook (.xlsx)</source>
        <translation>不能读取 OpenDocument 电子表格（.ods）；请另存为 Excel 工作簿（.xlsx）</translation>
    </message>
    <message>
        <source>an Excel binary workbook (.xlsb) is not read here; save it as an Excel workbook (.xlsx)</source>
        <translation>不能读取 Excel 二进制工作簿（.xlsb）；请另存为 Excel 工作簿（.xlsx）</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>%1: empty; expected %2</source>
        <translation>%1：为空，应为%2</translation>
    </message>
    <message>
        <source> (in the sheet &apos;%1&apos;; the workbook&apos;s other sheets are %2: name one with --sheet)</source>
        <translation>（读取的是工作表“%1”；工作簿中的其他工作表为 %2，可用 --sheet 指定）</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>第 %1 行第 %2 列</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1 (%2, %3)</source>
        <translation>%1（%2，%3）</translation>
    </message>
    <message>
        <source>%1 merged over %2: write the %1 of each row</source>
        <translation>%1合并在%2：请逐行写明各行的%1</translation>
    </message>
    <message>
        <source>%1: hidden in the sheet, skipped</source>
        <translation>%1：在表格中隐藏，已跳过</translation>
    </message>
    <message>
        <source>%1: hidden in the sheet, planned; --skip-hidden leaves it out</source>
        <translation>%1：在表格中隐藏，仍已计算；加 --skip-hidden 可跳过</translation>
    </message>
    <message>
        <source>%1: hidden in the sheet, planned; --skip-hidden leaves them out</source>
        <translation>%1：在表格中隐藏，仍已计算；加 --skip-hidden 可跳过</translation>
    </message>
    <message>
        <source>lines %1–%2: hidden in the sheet, planned; --skip-hidden leaves them out</source>
        <translation>第 %1–%2 行：在表格中隐藏，仍已计算；加 --skip-hidden 可跳过</translation>
    </message>
    <message>
        <source>line %1: site '%2' is the site '%3' of line %4 written another way; planned as one site</source>
        <translation>第 %1 行：站点“%2”是第 %4 行站点“%3”的另一种写法；按同一站点计算</translation>
    </message>
    <message>
        <source>lines %1–%2: site '%3' is the site '%4' of line %5 written another way; planned as one site</source>
        <translation>第 %1–%2 行：站点“%3”是第 %5 行站点“%4”的另一种写法；按同一站点计算</translation>
    </message>
    <message>
        <source>%1 is a formula without a saved result: the workbook was saved without the results of its formulas; open it in Excel or WPS and save it again</source>
        <translation>%1 是没有保存结果的公式：该工作簿保存时未保存公式的计算结果；请用 Excel 或 WPS 打开它并重新保存</translation>
    </message>
    <message>
        <source>%1 are formulas without saved results: the workbook was saved without the results of its formulas; open it in Excel or WPS and save it again</source>
        <translation>%1 是没有保存结果的公式：该工作簿保存时未保存公式的计算结果；请用 Excel 或 WPS 打开它并重新保存</translation>
    </message>
    <message>
        <source>%1: the cell holds %2, which the sheet shows as %3; write the whole number you mean</source>
        <translation>%1：单元格中的值为 %2，表格中显示为 %3；请写明您要的整数</translation>
    </message>
    <message>
        <source>%1: the cell holds %2, where a dot may separate thousands (a file of semicolons or tabs, or a number kept as text); write the whole number without the dot</source>
        <translation>%1：单元格中的值为 %2，而此处点号可能是千位分隔符（以分号或制表符分隔的文件，或以文本保存的数字）；请写出不带点号的整数</translation>
    </message>
    <message>
        <source>%1 and %2 more cells of your own columns: formulas without saved results, carried as empty; open the workbook in Excel or WPS and save it again</source>
        <translation>%1 及另外 %2 个您自己的列中的单元格：公式没有保存结果，按空白原样保留；请用 Excel 或 WPS 打开该工作簿并重新保存</translation>
    </message>
    <message>
        <source>%1: a formula without a saved result in your own column, carried as empty; open the workbook in Excel or WPS and save it again</source>
        <translation>%1：您自己的列中的公式没有保存结果，按空白原样保留；请用 Excel 或 WPS 打开该工作簿并重新保存</translation>
    </message>
    <message>
        <source>lines %1–%2: formulas without saved results in column %3: the workbook was saved without the results of its formulas; open it in Excel or WPS and save it again</source>
        <translation>第 %1–%2 行：%3 列的公式没有保存结果：该工作簿保存时未保存公式的计算结果；请用 Excel 或 WPS 打开它并重新保存</translation>
    </message>
    <message>
        <source>line %1: formulas without saved results in column %2: the workbook was saved without the results of its formulas; open it in Excel or WPS and save it again</source>
        <translation>第 %1 行：%2 列的公式没有保存结果：该工作簿保存时未保存公式的计算结果；请用 Excel 或 WPS 打开它并重新保存</translation>
    </message>
    <message>
        <source>%1:%2: merged, each cell read as %1</source>
        <translation>%1:%2：合并单元格，每格按 %1 读取</translation>
    </message>
    <message>
        <source>%1: merged, each cell read as %2</source>
        <translation>%1：合并单元格，每格按 %2 读取</translation>
    </message>
    <message>
        <source>the sheet merges more than %1 ranges of cells</source>
        <translation>工作表中的合并区域超过 %1 个</translation>
    </message>
    <message>
        <source>leave out the rows a workbook hides (by hand or by a filter); they are planned unless told</source>
        <translation>跳过工作簿中隐藏的行（手动隐藏或被筛选隐藏）；不加此选项时照常计算</translation>
    </message>
    <message>
        <source>the project's name, the report's title (default: the name the workbook keeps, else the input file's name)</source>
        <translation>项目名称，即报告的标题（默认：工作簿保存的项目名称，否则为输入文件名）</translation>
    </message>
    <message>
        <source>the customer named in the report and the workbook (default: the one the workbook keeps)</source>
        <translation>报告和工作簿中的客户（默认：工作簿保存的客户）</translation>
    </message>
    <message>
        <source>who designed the plan, named in the report and the workbook (default: the one the workbook keeps)</source>
        <translation>报告和工作簿中的设计人（默认：工作簿保存的设计人）</translation>
    </message>
    <message>
        <source>--%1 names the project in a report or a workbook; give --report FILE or --output FILE.xlsx too</source>
        <translation>--%1 用于报告或工作簿中的项目信息；请同时给出 --report FILE 或 --output FILE.xlsx</translation>
    </message>
    <message>
        <source>--%1: at most %2 characters, as a workbook keeps them</source>
        <translation>--%1：最多 %2 个字符，与工作簿能保存的一致</translation>
    </message>
    <message>
        <source>project: %1</source>
        <translation>项目：%1</translation>
    </message>
    <message>
        <source>customer: %1</source>
        <translation>客户：%1</translation>
    </message>
    <message>
        <source>designer: %1</source>
        <translation>设计人：%1</translation>
    </message>
    <message>
        <source>date: %1</source>
        <translation>日期：%1</translation>
    </message>
    <message>
        <source>line %1: %2 fields where the header has %3</source>
        <translation>第 %1 行：有 %2 个字段，表头只有 %3 个</translation>
    </message>
    <message>
        <source>lines %1–%2: %3 fields where the header has %4</source>
        <translation>第 %1–%2 行：有 %3 个字段，表头只有 %4 个</translation>
    </message>
    <message>
        <source>a row of sums &apos;%1&apos; with %2 channels, where the rows it closes have %3</source>
        <translation>合计行“%1”为 %2 路，而它所合计的各行共 %3 路</translation>
    </message>
    <message>
        <source>refused as the file gives the row; edit the row to plan it</source>
        <translation>按文件中的原样被拒绝；编辑此行即可计算</translation>
    </message>
    <message>
        <source>%1: the hardware on the row of sums &apos;%2&apos; is taken as that of the site &apos;%3&apos;</source>
        <translation>%1：合计行“%2”上的硬件作为站点“%3”的硬件</translation>
    </message>
    <message>
        <source>%1: the hardware on the row of sums &apos;%2&apos; is left out: it is no one site&apos;s</source>
        <translation>%1：合计行“%2”上的硬件不属于某一个站点，已略去</translation>
    </message>
    <message>
        <source>%1: cells right of the header, under no column name, are left out</source>
        <translation>%1：表头右侧无列名的单元格已略去</translation>
    </message>
    <message>
        <source>plain numbers in %1, %2 days each</source>
        <translation>纯数字按 %1 计，每 %1 为 %2 天</translation>
    </message>
    <message>
        <source>; %1 days each</source>
        <translation>；每单位 %1 天</translation>
    </message>
    <message>
        <source>%1: not accepted; expected %2, or an empty cell for 100 (no redundancy)</source>
        <translation>%1：无法识别，应为%2，或留空表示 100（无冗余）</translation>
    </message>
    <message>
        <source>%1: not accepted; expected %2, or an empty cell for 24 hours</source>
        <translation>%1：无法识别，应为%2，或留空表示 24 小时</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; read as an empty cell</source>
        <translation>%1“%2”按空单元格读取</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>lines %1–%2</source>
        <translation>第 %1–%2 行</translation>
    </message>
    <message>
        <source>rows %1–%2</source>
        <translation>第 %1–%2 行</translation>
    </message>
    <message>
        <source>sheet &apos;%1&apos; skipped: %2</source>
        <translation>已跳过工作表“%1”：%2</translation>
    </message>
    <message>
        <source>no sheet of the workbook has a header to plan by:</source>
        <translation>工作簿中没有一个工作表有可供计算的表头：</translation>
    </message>
    <message>
        <source>%1: the site &apos;%2&apos; is on %3 too; read as one site</source>
        <translation>%1：站点“%2”也出现在 %3；合为一个站点</translation>
    </message>
    <message>
        <source>%1: your column &apos;%2&apos; is left out: the columns carried are those of the sheet &apos;%3&apos;, read first, which has none of that name</source>
        <translation>%1：您的列“%2”已略去：保留的列以最先读取的工作表“%3”为准，该表没有同名的列</translation>
    </message>
    <message>
        <source>--sheet and --all-sheets exclude each other</source>
        <translation>--sheet 与 --all-sheets 不能同时使用</translation>
    </message>
    <message>
        <source>%1 of %2 sheets were skipped; see why above</source>
        <translation>%2 个工作表中有 %1 个被跳过；原因见上文</translation>
    </message>
    <message>
        <source>read every sheet of a workbook into one plan, each by its own header; a sheet with no site column is one site named by the sheet, and a sheet with no header is skipped, said why</source>
        <translation>将工作簿的每个工作表读入同一个规划，各表按自己的表头读取；没有站点列的工作表作为一个站点，以表名命名；没有表头的工作表跳过并说明原因</translation>
    </message>
    <message>
        <source>line %1, named as the header&apos;s row, holds nothing</source>
        <translation>第 %1 行被指定为表头行，但它是空的</translation>
    </message>
    <message>
        <source>line %1: columns %2 and %3 are both headed &apos;%4&apos;</source>
        <translation>第 %1 行：%2 列和 %3 列的表头都是“%4”</translation>
    </message>
    <message>
        <source>line %1: columns %2 &apos;%3&apos; and %4 &apos;%5&apos; are both %6 (%7): two tables side by side, or two columns for one field</source>
        <translation>第 %1 行：%2 列“%3”和 %4 列“%5”都是 %6（%7）：可能是左右并排的两张表，或同一字段有两列</translation>
    </message>
    <message>
        <source>%1; give one another header, or %2 carries column %3 as it is</source>
        <translation>%1；请给其中一列换个表头，或用 %2 将 %3 列原样保留</translation>
    </message>
    <message>
        <source>%1; put the tables one under the other, or %2 carries column %3 as your own</source>
        <translation>%1；请把两张表上下排列，或用 %2 将 %3 列作为您自己的列保留</translation>
    </message>
    <message>
        <source>line %1: column &apos;%2&apos; may mean %3 (%4)</source>
        <translation>第 %1 行：列“%2”可能是 %3（%4）</translation>
    </message>
    <message>
        <source>line %1: column &apos;%2&apos; may mean %3 (%4); if it does, give --map %5, or --map %6 to carry it as your own</source>
        <translation>第 %1 行：列“%2”可能是 %3（%4）；如果是，请加 --map %5；如果是您自己的列，请加 --map %6 原样保留</translation>
    </message>
    <message>
        <source>%1 (the header was looked for in the first %2 rows that hold something)</source>
        <translation>%1（已在前 %2 个非空行中查找表头）</translation>
    </message>
    <message>
        <source>%1 (the header was looked for in the first %2 rows that hold something; --header-row names its row)</source>
        <translation>%1（已在前 %2 个非空行中查找表头；可用 --header-row 指定表头所在行）</translation>
    </message>
    <message>
        <source> (in the sheet &apos;%1&apos;; the workbook&apos;s other sheets are %2)</source>
        <translation>（在工作表“%1”中；工作簿中的其他工作表：%2）</translation>
    </message>
    <message>
        <source>line %1: a row of units under the header, read as the header&apos;s</source>
        <translation>第 %1 行：表头下方的单位行，按表头的单位读取</translation>
    </message>
    <message>
        <source>the row of the header: a sheet&apos;s row number, or a text file&apos;s line (default: the first of the first 30 rows that hold something that names the columns)</source>
        <translation>表头所在行：工作表的行号，或文本文件的行号（默认：前 30 个非空行中第一个写明各列的行）</translation>
    </message>
    <message>
        <source>--header-row &apos;%1&apos;: give a row number from 1</source>
        <translation>--header-row“%1”：请给出从 1 开始的行号</translation>
    </message>
    <message>
        <source>line %1: --map &apos;%2&apos; and --map &apos;%3&apos; both name column %4; give one</source>
        <translation>第 %1 行：--map“%2”和 --map“%3”都指向 %4 列；请只给一个</translation>
    </message>
    <message>
        <source>%1: --map &apos;%2&apos; and --map &apos;%3&apos; both name column %4; give one</source>
        <translation>%1：--map“%2”和 --map“%3”都指向 %4 列；请只给一个</translation>
    </message>
    <message>
        <source>%1, named as the header&apos;s row, holds nothing</source>
        <translation>%1被指定为表头行，但它是空的</translation>
    </message>
    <message>
        <source>%1: columns %2 and %3 are both headed &apos;%4&apos;</source>
        <translation>%1：%2 列和 %3 列的表头都是“%4”</translation>
    </message>
    <message>
        <source>%1: columns %2 &apos;%3&apos; and %4 &apos;%5&apos; are both %6 (%7): two tables side by side, or two columns for one field</source>
        <translation>%1：%2 列“%3”和 %4 列“%5”都是 %6（%7）：可能是左右并排的两张表，或同一字段有两列</translation>
    </message>
    <message>
        <source>%1: column &apos;%2&apos; may mean %3 (%4)</source>
        <translation>%1：列“%2”可能是 %3（%4）</translation>
    </message>
    <message>
        <source>%1: column &apos;%2&apos; may mean %3 (%4); if it does, give --map %5, or --map %6 to carry it as your own</source>
        <translation>%1：列“%2”可能是 %3（%4）；如果是，请加 --map %5；如果是您自己的列，请加 --map %6 原样保留</translation>
    </message>
    <message>
        <source>%1: a row of units under the header, read as the header&apos;s</source>
        <translation>%1：表头下方的单位行，按表头的单位读取</translation>
    </message>
    <message>
        <source>a cover or summary sheet, by its name; its rows would count the cameras of the other sheets again</source>
        <translation>按名称是封面或汇总表；读取它会把其他工作表的摄像机再算一遍</translation>
    </message>
    <message>
        <source>%1: more than %2 fields, the most columns a sheet has</source>
        <translation>%1：超过 %2 个字段，这是工作表最多的列数</translation>
    </message>
    <message>
        <source>the workbook is damaged: it has more than %1 cell styles or number formats, the most Excel keeps</source>
        <translation>工作簿已损坏：单元格样式或数字格式超过 %1 个，超出 Excel 的上限</translation>
    </message>
    <message>
        <source>%1 and %2 more cells: their number format is longer than %3 characters, the most Excel keeps; read as General</source>
        <translation>%1 及另外 %2 个单元格：数字格式超过 %3 个字符，超出 Excel 的上限；按常规格式读取</translation>
    </message>
    <message>
        <source>%1: its number format is longer than %2 characters, the most Excel keeps; read as General</source>
        <translation>%1：数字格式超过 %2 个字符，超出 Excel 的上限；按常规格式读取</translation>
    </message>
    <message>
        <source>%1 holds more than %2 MiB of text, with what merged cells repeat into it</source>
        <translation>%1 的文字连同合并单元格重复填入的内容超过 %2 MiB</translation>
    </message>
    <message>
        <source>%1: the rows read so far, with the text merged cells repeat down the rows they cover, hold more than %2 MiB, the most a workbook may hand out</source>
        <translation>%1：已读取的行连同合并单元格向下重复填入的文字超过 %2 MiB，超出一个工作簿可读取的上限</translation>
    </message>
    <message>
        <source>row %1, column '%2': a text that is not valid UTF-8</source>
        <translation>第 %1 行，“%2”列：文本不是有效的 UTF-8</translation>
    </message>
    <message>
        <source>%1 was not written: its part %2 does not read back</source>
        <translation>未写入 %1：写出的部件 %2 无法读回</translation>
    </message>
    <message>
        <source>a text that is not valid UTF-8</source>
        <translation>文本不是有效的 UTF-8</translation>
    </message>
    <message>
        <source>the workbook written does not read back</source>
        <translation>写出的工作簿无法读回</translation>
    </message>
    <message>
        <source>a project text is not valid UTF-8</source>
        <translation>项目信息中有文本不是有效的 UTF-8</translation>
    </message>
    <message>
        <source>row %1, column '%2'</source>
        <translation>第 %1 行，“%2”列</translation>
    </message>
    <message>
        <source>%1 and %2 more cells: carried numbers written as the text they show, as their number format is longer than the %3 bytes a workbook written keeps</source>
        <translation>%1 及另外 %2 个单元格：携带的数字按其显示的文本写出，因为数字格式超过写出的工作簿可保留的 %3 字节</translation>
    </message>
    <message>
        <source>%1: a carried number written as the text it shows, as its number format is longer than the %2 bytes a workbook written keeps</source>
        <translation>%1：携带的数字按其显示的文本写出，因为数字格式超过写出的工作簿可保留的 %2 字节</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option '%1'.</source>
        <translation>未知的选项“%1”。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>未知的选项：%1。</translation>
    </message>
    <message>
        <source>Missing value after '%1'.</source>
        <translation>“%1”之后缺少值。</translation>
    </message>
    <message>
        <source>Unexpected value after '%1'.</source>
        <translation>“%1”之后不应有值。</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>用法：%1</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>参数：</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[选项]</translation>
    </message>
</context>
<context>
    <name>planning::Column</name>
    <message>
        <source>rate</source>
        <translation>码流</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>路数</translation>
    </message>
    <message>
        <source>days</source>
        <translation>天数</translation>
    </message>
    <message>
        <source>cbr</source>
        <translation>冗余</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>disk</source>
        <translation>硬盘</translation>
    </message>
    <message>
        <source>bays</source>
        <translation>盘位</translation>
    </message>
    <message>
        <source>raid</source>
        <translation>RAID级别</translation>
    </message>
    <message>
        <source>head</source>
        <translation>机头</translation>
    </message>
    <message>
        <source>shelves</source>
        <translation>扩展柜</translation>
    </message>
    <message>
        <source>capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>arrays</source>
        <translation>存储服务器数</translation>
    </message>
</context>
</TS>
