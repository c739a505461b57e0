<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>report</name>
    <message>
        <source>Data</source>
        <translation>数据盘</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>校验盘</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>镜像盘</translation>
    </message>
    <message>
        <source>Hot spare</source>
        <translation>热备盘</translation>
    </message>
    <message>
        <source>Parity or spare</source>
        <translation>校验或热备盘</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>空盘位</translation>
    </message>
    <message>
        <source>Server %1</source>
        <translation>存储服务器 %1</translation>
    </message>
    <message>
        <source>Head %1</source>
        <translation>机头 %1</translation>
    </message>
    <message>
        <source>Head %1, shelf %2</source>
        <translation>机头 %1 扩展柜 %2</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>第 %1 页，共 %2 页</translation>
    </message>
    <message>
        <source>Storage plan, %1</source>
        <translation>存储规划，%1</translation>
    </message>
    <message>
        <source>Project summary</source>
        <translation>项目概要</translation>
    </message>
    <message>
        <source>Sites</source>
        <translation>站点</translation>
    </message>
    <message>
        <source>Camera groups</source>
        <translation>摄像机分组</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>Project total</source>
        <translation>项目合计</translation>
    </message>
    <message>
        <source>none: %1 sites refused</source>
        <translation>无：%1 个站点被拒绝</translation>
    </message>
    <message>
        <source>none: 1 site refused</source>
        <translation>无：1 个站点被拒绝</translation>
    </message>
    <message>
        <source>none: the total is too large to compute</source>
        <translation>无：总数过大，无法计算</translation>
    </message>
    <message>
        <source>Net capacity (TB)</source>
        <translation>净容量（TB）</translation>
    </message>
    <message>
        <source>Disks of %1</source>
        <translation>%1 硬盘</translation>
    </message>
    <message>
        <source>Storage servers</source>
        <translation>存储服务器</translation>
    </message>
    <message>
        <source>IP SAN heads</source>
        <translation>IP SAN 机头</translation>
    </message>
    <message>
        <source>Expansion shelves</source>
        <translation>扩展柜</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>被拒绝</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>站点</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>分组</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>Disks</source>
        <translation>硬盘</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>服务器</translation>
    </message>
    <message>
        <source>Heads</source>
        <translation>机头</translation>
    </message>
    <message>
        <source>Shelves</source>
        <translation>扩展柜</translation>
    </message>
    <message>
        <source>Usable TB</source>
        <translation>可用 TB</translation>
    </message>
    <message>
        <source>Spare TB</source>
        <translation>余量 TB</translation>
    </message>
    <message>
        <source>Capacity = rate (bit/s) × 3600 seconds × hours a day × days × channels × redundancy (CBR, in percent: 110 stores 10 % more than the stream).</source>
        <translation>容量 = 码流（bit/s）× 3600 秒 × 每天小时数 × 天数 × 路数 × 冗余（CBR，百分比：110 表示比码流多存 10 %）。</translation>
    </message>
    <message>
        <source>Units: a TB is 2^40 bytes, as operating systems count it; an Mbit is 2^20 bits and a Kbit 2^10 bits (1M = 1024K); a disk&apos;s size (2T, 4000G) is its size as sold, so a 2T disk holds 1.82 TB here. Site capacities are rounded up to whole TB before disks are counted.</source>
        <translation>单位：1 TB 为 2^40 字节（操作系统显示的单位）；1 Mbit 为 2^20 bit，1 Kbit 为 2^10 bit（1M = 1024K）；硬盘容量（2T、4000G）按标称计，因此 2T 硬盘在此为 1.82 TB。站点容量先向上取整为整 TB，再计算硬盘数。</translation>
    </message>
    <message>
        <source>What a RAID array of P bays spends besides its data disks: RAID0 nothing; RAID1/RAID10 one mirror for each data disk, and one hot spare when P is odd; RAID3/RAID5 one parity disk; RAID5+1 hot spare/RAID6 two disks, parity or hot spare; RAID6+1 hot spare two parity disks and one hot spare. A partial last array holds only the data disks it needs, with the same overhead (under RAID1/RAID10 one mirror for each of its data disks).</source>
        <translation>P 盘位的 RAID 阵列除数据盘外的开销：RAID0 无；RAID1/RAID10 每块数据盘一块镜像盘，P 为奇数时另加一块热备盘；RAID3/RAID5 一块校验盘；RAID5+1热备盘/RAID6 两块校验或热备盘；RAID6+1热备盘 两块校验盘和一块热备盘。最后一个不满的阵列只放所需的数据盘，开销相同（RAID1/RAID10 下每块数据盘一块镜像盘）。</translation>
    </message>
    <message>
        <source>Usable TB: the data disks bought × one disk&apos;s size in TB. Spare TB: usable TB minus the site&apos;s net capacity.</source>
        <translation>可用 TB：所购数据盘数 × 单盘容量（TB）。余量 TB：可用 TB 减去站点净容量。</translation>
    </message>
    <message>
        <source>Assumptions</source>
        <translation>计算依据</translation>
    </message>
    <message>
        <source>Site: %1</source>
        <translation>站点：%1</translation>
    </message>
    <message>
        <source>Camera group</source>
        <translation>摄像机分组</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>码流</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>路数</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>天数</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>Redundancy %</source>
        <translation>冗余 %</translation>
    </message>
    <message>
        <source>storage servers</source>
        <translation>存储服务器</translation>
    </message>
    <message>
        <source>Hardware: none chosen</source>
        <translation>硬件：未选择</translation>
    </message>
    <message>
        <source>Net capacity %1 TB (%2 TB whole)</source>
        <translation>净容量 %1 TB（取整 %2 TB）</translation>
    </message>
    <message>
        <source>Hardware: %1 disks, %2 bays an array, %3, %4</source>
        <translation>硬件：%1 硬盘，每阵列 %2 盘位，%3，%4</translation>
    </message>
    <message>
        <source>%1, %2 shelves per head</source>
        <translation>%1，每机头 %2 个扩展柜</translation>
    </message>
    <message>
        <source>Refused: %1</source>
        <translation>被拒绝：%1</translation>
    </message>
    <message>
        <source>Net capacity %1 TB (%2 TB whole), %3 disks</source>
        <translation>净容量 %1 TB（取整 %2 TB），硬盘 %3 块</translation>
    </message>
    <message>
        <source>, %1 storage servers</source>
        <translation>，存储服务器 %1 台</translation>
    </message>
    <message>
        <source>, %1 IP SAN heads, %2 expansion shelves</source>
        <translation>，IP SAN 机头 %1 台，扩展柜 %2 个</translation>
    </message>
    <message>
        <source>Usable %1 TB, spare %2 TB</source>
        <translation>可用 %1 TB，余量 %2 TB</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Bay map left out: %1 enclosures, more than the %2 drawn.</source>
        <translation>未画盘位图：%1 个机箱，超过可画的 %2 个。</translation>
    </message>
    <message>
        <source>Bay map left out: %1 bays an enclosure, more than the %2 drawn.</source>
        <translation>未画盘位图：每机箱 %1 个盘位，超过可画的 %2 个。</translation>
    </message>
    <message>
        <source>Bay map</source>
        <translation>盘位图</translation>
    </message>
    <message>
        <source>Refused rows and sites</source>
        <translation>被拒绝的行和站点</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>Disks, servers, heads, shelves</source>
        <translation>硬盘、服务器、机头、扩展柜</translation>
    </message>
    <message>
        <source>%1, camera group %2: %3</source>
        <translation>%1，摄像机分组 %2：%3</translation>
    </message>
    <message>
        <source>a report shows no text longer than %1 characters, as '%2…' is</source>
        <translation>报告中的文字不能超过 %1 个字符，而“%2…”超过了</translation>
    </message>
    <message>
        <source>Disks in all</source>
        <translation>硬盘合计</translation>
    </message>
    <message>
        <source>… %1 more groups, %2 cameras, %3 TB (see the workbook)</source>
        <translation>…… 另有 %1 个摄像机分组，共 %2 路，%3 TB（见工作簿）</translation>
    </message>
    <message>
        <source>%1 (continued)</source>
        <translation>%1（续）</translation>
    </message>
    <message>
        <source>Columns left out for want of room: %1</source>
        <translation>因版面宽度未列出的列：%1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1, camera group %2, %3: %4</source>
        <translation>%1，摄像机分组 %2，%3：%4</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>Customer: %1</source>
        <translation>客户：%1</translation>
    </message>
    <message>
        <source>Designed by: %1</source>
        <translation>设计人：%1</translation>
    </message>
    <message>
        <source>1 week = 7 days</source>
        <translation>1 周 = 7 天</translation>
    </message>
    <message>
        <source>1 month = 30 days</source>
        <translation>1 个月 = 30 天</translation>
    </message>
    <message>
        <source>1 year = 365 days</source>
        <translation>1 年 = 365 天</translation>
    </message>
    <message>
        <source>Days kept in longer units: %1.</source>
        <translation>以更长单位给出的存储天数：%1。</translation>
    </message>
</context>
</TS>
