<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CNavFrame</name>
    <message>
        <source>Norvik-Nav</source>
        <translation>Norvik-Nav 写频软件</translation>
    </message>
    <message>
        <source>&amp;About Norvik-Nav...</source>
        <translation>关于 Norvik-Nav(&amp;A)...</translation>
    </message>
    <message>
        <source>Quit Norvik-Nav; asks whether to save changes</source>
        <translation>退出 Norvik-Nav；如有未保存的修改会询问是否保存</translation>
    </message>
    <message>
        <source>The help file %1 cannot be found. Reinstall Norvik-Nav to restore it.</source>
        <translation>找不到帮助文件 %1。请重新安装 Norvik-Nav 以恢复它。</translation>
    </message>
    <message>
        <source>About Norvik-Nav</source>
        <translation>关于 Norvik-Nav</translation>
    </message>
    <message>
        <source>Norvik-Nav Version %1</source>
        <translation>Norvik-Nav 版本 %1</translation>
    </message>
    <message>
        <source>Programming software for the Norvik-Nav hand-held FM radio.</source>
        <translation>Norvik-Nav 手持调频对讲机写频软件。</translation>
    </message>
    <message>
        <source>Copyright (C) the Norvik developers. Free software.</source>
        <translation>版权所有 (C) Norvik 开发者。自由软件。</translation>
    </message>
</context>
<context>
    <name>CNavApp</name>
    <message>
        <source>Usage: norvik-nav [FILE] | norvik-nav --print FILE | norvik-nav --print-to-pdf OUT.pdf FILE</source>
        <translation>用法：norvik-nav [文件] | norvik-nav --print 文件 | norvik-nav --print-to-pdf 输出.pdf 文件</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an option of Norvik-Nav.</source>
        <translation>“%1”不是 Norvik-Nav 的选项。</translation>
    </message>
    <message>
        <source>Norvik-Nav opens one file at a time; &quot;%1&quot; was not opened.</source>
        <translation>Norvik-Nav 一次只能打开一个文件；未打开“%1”。</translation>
    </message>
</context>
<context>
    <name>CProgramDoc</name>
    <message>
        <source>Norvik-Nav channel files (*.nvn)</source>
        <translation>Norvik-Nav 频道文件 (*.nvn)</translation>
    </message>
</context>
</TS>
