<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Norvik</source>
        <translation>关于 Norvik</translation>
    </message>
    <message>
        <source>Norvik Version %1</source>
        <translation>Norvik 版本 %1</translation>
    </message>
    <message>
        <source>Programming software for hand-held FM radios.</source>
        <translation>手持调频对讲机写频软件。</translation>
    </message>
    <message>
        <source>Copyright (C) the Norvik developers. Free software.</source>
        <translation>版权所有 (C) Norvik 开发者。自由软件。</translation>
    </message>
</context>
<context>
    <name>CFleetDlg</name>
    <message>
        <source>Program Several Radios</source>
        <translation>批量写频</translation>
    </message>
    <message>
        <source>Each radio below is written with this document&apos;s channels and settings, plus the values of its own row. A value such as 2001+ counts on down the empty cells below it. Every radio programmed is written to the programming log.</source>
        <translation>下面每台对讲机都会写入本文档的频道和设置，以及它这一行自己的值。像 2001+ 这样的值会在下面的空单元格中依次递增。每台写过的对讲机都记入编程日志。</translation>
    </message>
    <message>
        <source>Ra&amp;dios:</source>
        <translation>对讲机(&amp;D)：</translation>
    </message>
    <message>
        <source>&amp;Add Radio</source>
        <translation>添加对讲机(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Remove Radio</source>
        <translation>删除对讲机(&amp;R)</translation>
    </message>
    <message>
        <source>Add &amp;Column...</source>
        <translation>添加列(&amp;C)...</translation>
    </message>
    <message>
        <source>Remove Col&amp;umn</source>
        <translation>删除列(&amp;U)</translation>
    </message>
    <message>
        <source>L&amp;oad Roster...</source>
        <translation>载入名单(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>开始(&amp;S)</translation>
    </message>
    <message>
        <source>Ca&amp;ncel All</source>
        <translation>全部取消(&amp;N)</translation>
    </message>
    <message>
        <source>Retry &amp;Failed</source>
        <translation>重试失败的(&amp;F)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Add a radio: a port found on this computer, the virtual radio, or a device path (Insert in the table)</source>
        <translation>添加对讲机：本机找到的端口、虚拟对讲机或设备路径（在表格中按 Insert）</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>radio %1</source>
        <translation>对讲机 %1</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>空</translation>
    </message>
    <message>
        <source>The table has a column %1 already.</source>
        <translation>表格中已有 %1 列。</translation>
    </message>
    <message>
        <source>%1 names no value of this radio: %2</source>
        <translation>%1 不是这种对讲机的设置：%2</translation>
    </message>
    <message>
        <source>Add Column</source>
        <translation>添加列</translation>
    </message>
    <message>
        <source>The value&apos;s key, as a roster file names it (call_id, ch5.name):</source>
        <translation>设置键，与名单文件中的写法相同（call_id、ch5.name）：</translation>
    </message>
    <message>
        <source>Load Roster</source>
        <translation>载入名单</translation>
    </message>
    <message>
        <source>Rosters (*.csv);;All files (*)</source>
        <translation>名单 (*.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <source>The roster %1 was not loaded; correct it first:</source>
        <translation>名单 %1 未载入；请先改正：</translation>
    </message>
    <message>
        <source>Radios loaded from %2: %1.</source>
        <translation>从 %2 载入的对讲机：%1 台。</translation>
    </message>
    <message>
        <source>Radio %1: %2</source>
        <translation>对讲机 %1：%2</translation>
    </message>
    <message>
        <source>No radio was programmed; correct these values first:</source>
        <translation>没有写入任何对讲机；请先改正这些值：</translation>
    </message>
    <message>
        <source>Cancelling: each radio stops at its next step.</source>
        <translation>正在取消：每台对讲机在下一步停止。</translation>
    </message>
    <message>
        <source>Programming radios: %1...</source>
        <translation>正在写入对讲机：%1 台...</translation>
    </message>
    <message>
        <source>Programmed and verified</source>
        <translation>已写入并校验</translation>
    </message>
    <message>
        <source>Programmed</source>
        <translation>已写入</translation>
    </message>
    <message>
        <source>(its memory, read, could not be kept: %1)</source>
        <translation>（已读取其数据，但无法保存：%1）</translation>
    </message>
    <message>
        <source>Done: every radio programmed (%1).</source>
        <translation>完成：所有对讲机均已写入（%1 台）。</translation>
    </message>
    <message>
        <source>%1 programmed, %2 not programmed: correct what the Result column says, then Retry Failed.</source>
        <translation>已写入 %1 台，%2 台未写入：请按“结果”列改正后按“重试失败的”。</translation>
    </message>
    <message>
        <source>The radios are programmed as the table shows, but the programming log could not be written:</source>
        <translation>对讲机已按表格所示写入，但无法写入编程日志：</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>&amp;Program Several Radios...</source>
        <translation>批量写频(&amp;P)...</translation>
    </message>
    <message>
        <source>Write this document to several radios at once, each with values of its own (unit IDs, names)</source>
        <translation>把本文档同时写入多台对讲机，每台带有自己的值（ID、名称）</translation>
    </message>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>新建(&amp;N)	Ctrl+N</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Create a new channel file</source>
        <translation>新建频道文件</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>打开(&amp;O)...	Ctrl+O</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Open an existing channel file</source>
        <translation>打开已有的频道文件</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>保存(&amp;S)	Ctrl+S</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save the channel file</source>
        <translation>保存频道文件</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>Save the channel file under a new name</source>
        <translation>以新文件名保存频道文件</translation>
    </message>
    <message>
        <source>&amp;Import Channels...</source>
        <translation>导入频道(&amp;I)...</translation>
    </message>
    <message>
        <source>Read channels from a CSV file into the channel table</source>
        <translation>从 CSV 文件读入频道到频道表</translation>
    </message>
    <message>
        <source>&amp;Export Channels...</source>
        <translation>导出频道(&amp;E)...</translation>
    </message>
    <message>
        <source>Write the channels in use to a CSV file</source>
        <translation>把使用中的频道写到 CSV 文件</translation>
    </message>
    <message>
        <source>Impor&amp;t Plan...</source>
        <translation>导入计划(&amp;T)...</translation>
    </message>
    <message>
        <source>Read the whole radio from a YAML plan: its settings and its channels</source>
        <translation>从 YAML 计划读入整部对讲机：设置和频道</translation>
    </message>
    <message>
        <source>Export P&amp;lan...</source>
        <translation>导出计划(&amp;L)...</translation>
    </message>
    <message>
        <source>Write the whole radio to a YAML plan: its settings and its channels</source>
        <translation>把整部对讲机写到 YAML 计划：设置和频道</translation>
    </message>
    <message>
        <source>&amp;Print...	Ctrl+P</source>
        <translation>打印(&amp;P)...	Ctrl+P</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Print the channel table</source>
        <translation>打印频道表</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>打印预览(&amp;V)</translation>
    </message>
    <message>
        <source>Show the pages as they will be printed</source>
        <translation>显示打印出来的页面</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>打印设置(&amp;R)...</translation>
    </message>
    <message>
        <source>Change the printer and the page settings</source>
        <translation>更改打印机和页面设置</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Quit Norvik; asks whether to save changes</source>
        <translation>退出 Norvik；如有未保存的修改会询问是否保存</translation>
    </message>
    <message>
        <source>&amp;Read From Radio	Ctrl+R</source>
        <translation>从对讲机读取(&amp;R)	Ctrl+R</translation>
    </message>
    <message>
        <source>Read From Radio</source>
        <translation>从对讲机读取</translation>
    </message>
    <message>
        <source>Read the channels and settings from the radio</source>
        <translation>从对讲机读取频道和设置</translation>
    </message>
    <message>
        <source>&amp;Write To Radio	Ctrl+W</source>
        <translation>写入对讲机(&amp;W)	Ctrl+W</translation>
    </message>
    <message>
        <source>Write To Radio</source>
        <translation>写入对讲机</translation>
    </message>
    <message>
        <source>Write the channels and settings to the radio</source>
        <translation>把频道和设置写入对讲机</translation>
    </message>
    <message>
        <source>&amp;Optional Features</source>
        <translation>可选功能(&amp;O)</translation>
    </message>
    <message>
        <source>Edit the radio-wide options</source>
        <translation>编辑整机选项</translation>
    </message>
    <message>
        <source>Side Key</source>
        <translation>侧键</translation>
    </message>
    <message>
        <source>Choose the functions of the side keys</source>
        <translation>选择侧键的功能</translation>
    </message>
    <message>
        <source>&amp;Settings...	Ctrl+T</source>
        <translation>设置(&amp;S)...	Ctrl+T</translation>
    </message>
    <message>
        <source>Edit the radio-wide options and the direct entries; send an entry</source>
        <translation>编辑对讲机的功能设置和直选，发送直选</translation>
    </message>
    <message>
        <source>COM1(&amp;P)</source>
        <translation>COM1(&amp;P)</translation>
    </message>
    <message>
        <source>Talk to the radio through serial port COM1</source>
        <translation>通过串口 COM1 连接对讲机</translation>
    </message>
    <message>
        <source>COM2(&amp;Q)</source>
        <translation>COM2(&amp;Q)</translation>
    </message>
    <message>
        <source>Talk to the radio through serial port COM2</source>
        <translation>通过串口 COM2 连接对讲机</translation>
    </message>
    <message>
        <source>COM3(&amp;S)</source>
        <translation>COM3(&amp;S)</translation>
    </message>
    <message>
        <source>Talk to the radio through serial port COM3</source>
        <translation>通过串口 COM3 连接对讲机</translation>
    </message>
    <message>
        <source>COM4(&amp;T)</source>
        <translation>COM4(&amp;T)</translation>
    </message>
    <message>
        <source>Talk to the radio through serial port COM4</source>
        <translation>通过串口 COM4 连接对讲机</translation>
    </message>
    <message>
        <source>&amp;Virtual radio</source>
        <translation>虚拟对讲机(&amp;V)</translation>
    </message>
    <message>
        <source>Talk to the built-in virtual radio, which holds a demonstration plan</source>
        <translation>连接内置的虚拟对讲机（内存中有一份演示频道表）</translation>
    </message>
    <message>
        <source>&amp;Other...</source>
        <translation>其他(&amp;O)...</translation>
    </message>
    <message>
        <source>Talk to the radio through a serial device you name</source>
        <translation>通过您指定的串口设备连接对讲机</translation>
    </message>
    <message>
        <source>Check &amp;Connection...</source>
        <translation>检测连接(&amp;C)...</translation>
    </message>
    <message>
        <source>Find out step by step why the radio on this port does not answer, and what to do</source>
        <translation>逐步找出此端口上的对讲机不应答的原因及处理方法</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>工具栏(&amp;T)</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>显示或隐藏工具栏</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>状态栏(&amp;S)</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>显示或隐藏状态栏</translation>
    </message>
    <message>
        <source>Switch to Chinese</source>
        <translation>切换到英文</translation>
    </message>
    <message>
        <source>Show the program in Chinese from now on</source>
        <translation>从现在起以英文显示本程序</translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <translation>帮助主题(&amp;H)</translation>
    </message>
    <message>
        <source>Open the help pages</source>
        <translation>打开帮助页面</translation>
    </message>
    <message>
        <source>&amp;About Norvik...</source>
        <translation>关于 Norvik(&amp;A)...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Show the program&apos;s name, version and copyright</source>
        <translation>显示程序名称、版本和版权信息</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>帮助目录</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation>下一窗格</translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation>上一窗格</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Program</source>
        <translation>写频(&amp;P)</translation>
    </message>
    <message>
        <source>P&amp;ort</source>
        <translation>端口(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>查看(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Norvik</source>
        <translation>Norvik 写频软件</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>端口：%1</translation>
    </message>
    <message>
        <source>Open this file</source>
        <translation>打开此文件</translation>
    </message>
    <message>
        <source>The file %1 no longer exists. It is taken off the list of recent files.</source>
        <translation>文件 %1 已不存在，已从最近文件列表中移除。</translation>
    </message>
    <message>
        <source>The help file %1 cannot be found. Reinstall Norvik to restore it.</source>
        <translation>找不到帮助文件 %1。请重新安装 Norvik 以恢复它。</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>大写</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>滚动</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>撤销(&amp;U)	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Redo	Ctrl+Y</source>
        <translation>重做(&amp;R)	Ctrl+Y</translation>
    </message>
    <message>
        <source>&amp;Undo %1	Ctrl+Z</source>
        <translation>撤销 %1(&amp;U)	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Redo %1	Ctrl+Y</source>
        <translation>重做 %1(&amp;R)	Ctrl+Y</translation>
    </message>
    <message>
        <source>Take back the last change</source>
        <translation>撤销上一次修改</translation>
    </message>
    <message>
        <source>Make the change taken back again</source>
        <translation>重新执行被撤销的修改</translation>
    </message>
    <message>
        <source>Cu&amp;t	Ctrl+X</source>
        <translation>剪切(&amp;T)	Ctrl+X</translation>
    </message>
    <message>
        <source>Copy the selected cells to the clipboard and empty their channels</source>
        <translation>把选中的单元格复制到剪贴板，并清空其所在频道</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>复制(&amp;C)	Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the selected cells to the clipboard as text</source>
        <translation>把选中的单元格以文本形式复制到剪贴板</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>粘贴(&amp;P)	Ctrl+V</translation>
    </message>
    <message>
        <source>Paste text from the clipboard at the selected cell, checked cell by cell</source>
        <translation>把剪贴板中的文本粘贴到选中的单元格，逐格检查</translation>
    </message>
    <message>
        <source>Select &amp;All	Ctrl+A</source>
        <translation>全选(&amp;A)	Ctrl+A</translation>
    </message>
    <message>
        <source>Select every channel</source>
        <translation>选中所有频道</translation>
    </message>
    <message>
        <source>&amp;Insert Channel	Ins</source>
        <translation>插入频道(&amp;I)	Ins</translation>
    </message>
    <message>
        <source>Insert an empty channel at the selection; the channels below move down</source>
        <translation>在选中处插入一个空频道；下面的频道依次下移</translation>
    </message>
    <message>
        <source>&amp;Delete Channels	Ctrl+Del</source>
        <translation>删除频道(&amp;D)	Ctrl+Del</translation>
    </message>
    <message>
        <source>Delete the selected channels; the channels below move up</source>
        <translation>删除选中的频道；下面的频道依次上移</translation>
    </message>
    <message>
        <source>&amp;Move Up	Alt+Up</source>
        <translation>上移(&amp;M)	Alt+Up</translation>
    </message>
    <message>
        <source>Move the selected channels up one place</source>
        <translation>把选中的频道上移一位</translation>
    </message>
    <message>
        <source>Move Do&amp;wn	Alt+Down</source>
        <translation>下移(&amp;W)	Alt+Down</translation>
    </message>
    <message>
        <source>Move the selected channels down one place</source>
        <translation>把选中的频道下移一位</translation>
    </message>
    <message>
        <source>Cl&amp;ear	Del</source>
        <translation>清除(&amp;E)	Del</translation>
    </message>
    <message>
        <source>Empty the selected channels</source>
        <translation>清空选中的频道</translation>
    </message>
    <message>
        <source>Sort by Rx &amp;Frequency</source>
        <translation>按接收频率排序(&amp;F)</translation>
    </message>
    <message>
        <source>Sort the selected channels (all, when one is selected) by receive frequency; empty channels last</source>
        <translation>按接收频率排列选中的频道（只选中一个时排列全部频道）；空频道排在最后</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>按名称排序(&amp;N)</translation>
    </message>
    <message>
        <source>Sort the selected channels (all, when one is selected) by name; empty channels last</source>
        <translation>按名称排列选中的频道（只选中一个时排列全部频道）；空频道排在最后</translation>
    </message>
    <message>
        <source>Fi&amp;ll Down	Ctrl+D</source>
        <translation>向下填充(&amp;L)	Ctrl+D</translation>
    </message>
    <message>
        <source>Copy the first selected cell of each column into the cells below it</source>
        <translation>把每列中第一个选中的单元格复制到其下方选中的单元格</translation>
        <source>Open &amp;Backup...</source>
        <translation>打开备份(&amp;B)...</translation>
    </message>
    <message>
        <source>Open a memory kept from an earlier read of the radio as a new document</source>
        <translation>把先前从对讲机读取时保存的数据作为新文档打开</translation>
    </message>
    <message>
        <source>Co&amp;mpare With...</source>
        <translation>比较(&amp;M)...</translation>
    </message>
    <message>
        <source>List what differs between this document and a channel file</source>
        <translation>列出本文档与一个频道文件之间的差异</translation>
    </message>
    <message>
        <source>&amp;Verify After Writing</source>
        <translation>写入后校验(&amp;V)</translation>
    </message>
    <message>
        <source>Read the radio back after each write and check every written byte</source>
        <translation>每次写入后读回对讲机的数据，核对写入的每个字节</translation>
    </message>
    <message>
        <source>&amp;Back Up Before Writing</source>
        <translation>写入前备份(&amp;B)</translation>
    </message>
    <message>
        <source>Read and keep the radio&apos;s memory before each write; a failed read stops the write</source>
        <translation>每次写入前读取并保存对讲机的数据；读取失败则不写入</translation>
    </message>
    <message>
        <source>&amp;Changes Since Last Read...</source>
        <translation>与上次读取相比的更改(&amp;C)...</translation>
    </message>
    <message>
        <source>List what writing this document changes against the radio&apos;s memory last read</source>
        <translation>列出写入本文档后，与上次读取的对讲机数据相比会改变的内容</translation>
    </message>
    <message>
        <source>Compare With</source>
        <translation>比较</translation>
    </message>
    <message>
        <source>What differs between %1 (this document, with its edits) and %2:</source>
        <translation>%1（本文档，含所做的编辑）与 %2 之间的差异：</translation>
    </message>
    <message>
        <source>This document</source>
        <translation>本文档</translation>
    </message>
    <message>
        <source>No memory of this radio model has been read yet, so there is nothing to compare with. Read the radio first (Program &gt; Read From Radio).</source>
        <translation>尚未读取过这种机型的对讲机数据，没有可比较的内容。请先读取对讲机（写频 &gt; 从对讲机读取）。</translation>
    </message>
    <message>
        <source>What writing this document changes in the radio, against the radio&apos;s memory read on %1 (port %2):</source>
        <translation>写入本文档后，对讲机中相对于 %1 读取的数据（端口 %2）会改变的内容：</translation>
    </message>
    <message>
        <source>Radio (%1)</source>
        <translation>对讲机（%1）</translation>
    </message>
    <message>
        <source>After writing</source>
        <translation>写入后</translation>
    </message>
</context>
<context>
    <name>CProgramApp</name>
    <message>
        <source>Usage: norvik [FILE] | norvik --print FILE | norvik --print-to-pdf OUT.pdf FILE</source>
        <translation>用法：norvik [文件] | norvik --print 文件 | norvik --print-to-pdf 输出.pdf 文件</translation>
    </message>
    <message>
        <source>&quot;%1&quot; needs the file names shown above.</source>
        <translation>“%1”需要上面所示的文件名。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an option of Norvik.</source>
        <translation>“%1”不是 Norvik 的选项。</translation>
    </message>
    <message>
        <source>Norvik opens one file at a time; &quot;%1&quot; was not opened.</source>
        <translation>Norvik 一次只能打开一个文件；未打开“%1”。</translation>
    </message>
</context>
<context>
    <name>CProgramDoc</name>
    <message>
        <source>The file %1 is a %2 file (%3 bytes), not a %4 file.
Open it with %2. Nothing was opened.</source>
        <translation>文件 %1 是 %2 的文件（%3 字节），不是 %4 的文件。
请用 %2 打开它。未打开任何文件。</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>无标题</translation>
    </message>
    <message>
        <source>Norvik channel files (*.nvk)</source>
        <translation>Norvik 频道文件 (*.nvk)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <source>Cannot open the file %1: %2.</source>
        <translation>无法打开文件 %1：%2。</translation>
    </message>
    <message>
        <source>Cannot read the file %1: %2.</source>
        <translation>无法读取文件 %1：%2。</translation>
    </message>
    <message>
        <source>The file %1 is not a channel file: it holds %2 bytes, a channel file holds %3.
Nothing was opened.</source>
        <translation>文件 %1 不是频道文件：它只有 %2 字节，频道文件应有 %3 字节。
未打开任何文件。</translation>
    </message>
    <message>
        <source>Cannot save the file %1: %2.
The file was not changed.</source>
        <translation>无法保存文件 %1：%2。
文件未被修改。</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>是否保存对 %1 的修改？</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
</context>
<context>
    <name>CProgressDlg</name>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Progress：</source>
        <translation>进度：</translation>
    </message>
    <message>
        <source>&amp;Changes...</source>
        <translation>更改(&amp;C)...</translation>
    </message>
    <message>
        <source>What this write changes against the radio&apos;s memory last read</source>
        <translation>本次写入相对于上次读取的对讲机数据会改变的内容</translation>
    </message>
</context>
<context>
    <name>norvik::gui::HelpWindow</name>
    <message>
        <source>Back</source>
        <translation>后退</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>前进</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>This link leads outside the help and is not opened:
%1
Copy it into a web browser or a file manager to open it yourself.</source>
        <translation>此链接指向帮助之外，不会打开：
%1
如需打开，请把它复制到网页浏览器或文件管理器中。</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Drive</source>
        <translation>驱动器</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>CCompareDlg</name>
    <message>
        <source>Differences</source>
        <translation>差异</translation>
    </message>
    <message>
        <source>No differences.</source>
        <translation>没有差异。</translation>
    </message>
    <message>
        <source>Differences: %1</source>
        <translation>差异：%1 处</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>频道</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CBackupDlg</name>
    <message>
        <source>Backups</source>
        <translation>备份列表</translation>
    </message>
    <message>
        <source>Open Backup</source>
        <translation>打开备份</translation>
    </message>
    <message>
        <source>No backup of this radio model yet. Every good read from the radio is kept in %1.</source>
        <translation>还没有这种机型的备份。每次成功读取对讲机的数据都会保存在 %1。</translation>
    </message>
    <message>
        <source>The radio&apos;s memory as each good read found it, newest first (kept in %1). The backup opens as a new document.</source>
        <translation>每次成功读取时对讲机中的数据，最新的在前（保存在 %1）。备份作为新文档打开。</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>机型</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Channels in use</source>
        <translation>已用频道</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CConnectionCheckDlg</name>
    <message>
        <source>Check Connection</source>
        <translation>检测连接</translation>
    </message>
    <message>
        <source>Port: %1, radio model: %2</source>
        <translation>端口：%1，对讲机型号：%2</translation>
    </message>
    <message>
        <source>Checking the connection...</source>
        <translation>正在检测连接...</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步骤</translation>
    </message>
    <message>
        <source>Steps of the check</source>
        <translation>检测步骤</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>结论</translation>
    </message>
    <message>
        <source>What to do</source>
        <translation>处理方法</translation>
    </message>
    <message>
        <source>Check &amp;Again</source>
        <translation>重新检测(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Copy Report</source>
        <translation>复制报告(&amp;C)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The report is on the clipboard: paste it into your support request.</source>
        <translation>报告已复制到剪贴板：请把它粘贴到您的求助请求中。</translation>
    </message>
</context>
</TS>
