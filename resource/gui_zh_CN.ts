<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Path_Number</source>
        <translation>输入的路数必须大于0</translation>
    </message>
    <message>
        <source>day_number</source>
        <translation>存储时间必须大于0</translation>
    </message>
    <message>
        <source>CBR</source>
        <translation>CBR冗余必须大于0</translation>
    </message>
    <message>
        <source>input_codestream</source>
        <translation>手工输入的码流必须大于0</translation>
    </message>
    <message>
        <source>mei you she zhi ma liu</source>
        <translation>没有设置码流</translation>
    </message>
    <message>
        <source>total_capa</source>
        <translation>请先计算总净容量</translation>
    </message>
    <message>
        <source>yingpanrongliang</source>
        <translation>输入硬盘容量必须大于0</translation>
    </message>
    <message>
        <source>Mei you she zhi Disk Capacity</source>
        <translation>没有设置硬盘容量</translation>
    </message>
    <message>
        <source>jitoulianjiedekuozhanguishu</source>
        <translation>每机头能连接的扩展柜数必须大于0</translation>
    </message>
    <message>
        <source>PanWei</source>
        <translation>输入的盘阵盘位数必须大于0</translation>
    </message>
    <message>
        <source>too_large</source>
        <translation>输入的数值过大，无法计算</translation>
    </message>
    <message>
        <source>raid_bays</source>
        <translation>盘阵盘位数不足以组成所选的RAID级别</translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.5Mbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1080P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1Mbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1TB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2Mbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2TB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3Mbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4Mbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>512Kbps       CIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5Mbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6Mbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>720P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8Mbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CBR冗余</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IPSAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAID0或不做RAID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAID1/RAID10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAID3/RAID5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAID5+1热备盘/RAID6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAID6+1热备盘</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAID级别：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个扩展柜</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个扩展柜的产品</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个机头</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共需盘阵数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共需硬盘数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存储时间：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存储服务器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>总净容量为：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所选型号为每机头能接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手工输入其它码流：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>盘位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>盘阵盘位数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>码流</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>硬盘与盘阵数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>硬盘容量：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算容量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算硬盘与盘阵数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>路</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>路数与时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入路数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（推荐110%）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
