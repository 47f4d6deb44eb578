<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CNavFrame</name>
    <message>
        <source>Norvik-Nav</source>
        <translation>Norvik-Nav</translation>
    </message>
    <message>
        <source>&amp;About Norvik-Nav...</source>
        <translation>&amp;About Norvik-Nav...</translation>
    </message>
    <message>
        <source>Quit Norvik-Nav; asks whether to save changes</source>
        <translation>Quit Norvik-Nav; asks whether to save changes</translation>
    </message>
    <message>
        <source>The help file %1 cannot be found. Reinstall Norvik-Nav to restore it.</source>
        <translation>The help file %1 cannot be found. Reinstall Norvik-Nav to restore it.</translation>
    </message>
    <message>
        <source>About Norvik-Nav</source>
        <translation>About Norvik-Nav</translation>
    </message>
    <message>
        <source>Norvik-Nav Version %1</source>
        <translation>Norvik-Nav Version %1</translation>
    </message>
    <message>
        <source>Programming software for the Norvik-Nav hand-held FM radio.</source>
        <translation>Programming software for the Norvik-Nav hand-held FM radio.</translation>
    </message>
    <message>
        <source>Copyright (C) the Norvik developers. Free software.</source>
        <translation>Copyright (C) the Norvik developers. Free software.</translation>
    </message>
</context>
<context>
    <name>CNavApp</name>
    <message>
        <source>Usage: norvik-nav [FILE] | norvik-nav --print FILE | norvik-nav --print-to-pdf OUT.pdf FILE</source>
        <translation>Usage: norvik-nav [FILE] | norvik-nav --print FILE | norvik-nav --print-to-pdf OUT.pdf FILE</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an option of Norvik-Nav.</source>
        <translation>&quot;%1&quot; is not an option of Norvik-Nav.</translation>
    </message>
    <message>
        <source>Norvik-Nav opens one file at a time; &quot;%1&quot; was not opened.</source>
        <translation>Norvik-Nav opens one file at a time; &quot;%1&quot; was not opened.</translation>
    </message>
</context>
<context>
    <name>CProgramDoc</name>
    <message>
        <source>Norvik-Nav channel files (*.nvn)</source>
        <translation>Norvik-Nav channel files (*.nvn)</translation>
    </message>
</context>
</TS>
