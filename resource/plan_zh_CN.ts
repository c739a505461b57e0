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
        <source>a stream rate: 512K, 1.5M, a whole number of Mbit/s such as 4M, or of Kbit/s such as 300K</source>
        <translation>码流：512K、1.5M、以 Mbit/s 计的整数（如 4M）或以 Kbit/s 计的整数（如 300K）</translation>
    </message>
    <message>
        <source>a disk size: a whole number of TB such as 2T, or of GB such as 4000G</source>
        <translation>硬盘容量：以 TB 计的整数（如 2T）或以 GB 计的整数（如 4000G）</translation>
    </message>
    <message>
        <source>a RAID level: raid0, raid10, raid5, raid6 or raid6+1 (raid1, raid3 and raid5+1 are taken as raid10, raid5 and raid6)</source>
        <translation>RAID级别：raid0、raid10、raid5、raid6 或 raid6+1（raid1、raid3、raid5+1 分别视同 raid10、raid5、raid6）</translation>
    </message>
    <message>
        <source>a kind of head: server or ipsan</source>
        <translation>机头类型：server（单机头）或 ipsan（带扩展机头）</translation>
    </message>
    <message>
        <source>a whole number, digits only</source>
        <translation>整数，只能包含数字</translation>
    </message>
    <message>
        <source>%1: too large; the largest number is 18446744073709551615</source>
        <translation>%1：数值过大，最大为 18446744073709551615</translation>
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
        <source>the CSV file; - for standard input</source>
        <translation>CSV 文件；- 表示标准输入</translation>
    </message>
    <message>
        <source>--encoding '%1': use utf-8 or gb18030</source>
        <translation>--encoding “%1”：请使用 utf-8 或 gb18030</translation>
    </message>
    <message>
        <source>--format '%1': use csv or jsonl</source>
        <translation>--format “%1”：请使用 csv 或 jsonl</translation>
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
        <source>no header row; the columns are %1</source>
        <translation>没有表头行；可用的列：%1</translation>
    </message>
    <message>
        <source>line %1 is not valid %2 text; try --encoding %3</source>
        <translation>第 %1 行不是有效的 %2 文本；请尝试 --encoding %3</translation>
    </message>
    <message>
        <source>line %1: unknown column '%2'; the columns are %3</source>
        <translation>第 %1 行：未知的列“%2”；可用的列：%3</translation>
    </message>
    <message>
        <source>line %1: column '%2' appears twice</source>
        <translation>第 %1 行：列“%2”出现了两次</translation>
    </message>
    <message>
        <source>line %1: the column '%2' is missing; the columns are %3</source>
        <translation>第 %1 行：缺少列“%2”；可用的列：%3</translation>
    </message>
    <message>
        <source>%1 fields where the header has %2</source>
        <translation>该行有 %1 个字段，表头只有 %2 个</translation>
    </message>
    <message>
        <source>%1 '%2' on line %3 disagrees with '%4' on line %5</source>
        <translation>第 %3 行的 %1“%2”与第 %5 行的“%4”不一致</translation>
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
        <source>the group on line %1 is refused</source>
        <translation>第 %1 行的分组无法计算</translation>
    </message>
    <message>
        <source>head and shelves need disk, bays and raid</source>
        <translation>给出 head 或 shelves 时须同时给出 disk、bays 与 raid</translation>
    </message>
    <message>
        <source>encoding of the file: utf-8 (default) or gb18030</source>
        <translation>文件编码：utf-8（默认）或 gb18030</translation>
    </message>
    <message>
        <source>csv (default) or jsonl</source>
        <translation>csv（默认）或 jsonl</translation>
    </message>
    <message>
        <source>write to FILE instead of standard output</source>
        <translation>写入 FILE，而不是标准输出</translation>
    </message>
    <message>
        <source>One row per camera group and one per site, with its hardware, from a CSV file (standard input when FILE is - or not given).</source>
        <translation>从 CSV 文件（FILE 为 - 或省略时读标准输入）为每个摄像机分组输出一行，并为每个站点输出一行及其硬件。</translation>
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
</TS>
