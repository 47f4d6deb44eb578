<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Norvik</source>
        <translation>About Norvik</translation>
    </message>
    <message>
        <source>Norvik Version %1</source>
        <translation>Norvik Version %1</translation>
    </message>
    <message>
        <source>Programming software for hand-held FM radios.</source>
        <translation>Programming software for hand-held FM radios.</translation>
    </message>
    <message>
        <source>Copyright (C) the Norvik developers. Free software.</source>
        <translation>Copyright (C) the Norvik developers. Free software.</translation>
    </message>
</context>
<context>
    <name>CFleetDlg</name>
    <message>
        <source>Program Several Radios</source>
        <translation>Program Several Radios</translation>
    </message>
    <message>
        <source>Each radio below is written with this document&apos;s channels and settings, plus the values of its own row. A value such as 2001+ counts on down the empty cells below it. Every radio programmed is written to the programming log.</source>
        <translation>Each radio below is written with this document&apos;s channels and settings, plus the values of its own row. A value such as 2001+ counts on down the empty cells below it. Every radio programmed is written to the programming log.</translation>
    </message>
    <message>
        <source>Ra&amp;dios:</source>
        <translation>Ra&amp;dios:</translation>
    </message>
    <message>
        <source>&amp;Add Radio</source>
        <translation>&amp;Add Radio</translation>
    </message>
    <message>
        <source>&amp;Remove Radio</source>
        <translation>&amp;Remove Radio</translation>
    </message>
    <message>
        <source>Add &amp;Column...</source>
        <translation>Add &amp;Column...</translation>
    </message>
    <message>
        <source>Remove Col&amp;umn</source>
        <translation>Remove Col&amp;umn</translation>
    </message>
    <message>
        <source>L&amp;oad Roster...</source>
        <translation>L&amp;oad Roster...</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Ca&amp;ncel All</source>
        <translation>Ca&amp;ncel All</translation>
    </message>
    <message>
        <source>Retry &amp;Failed</source>
        <translation>Retry &amp;Failed</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Add a radio: a port found on this computer, the virtual radio, or a device path (Insert in the table)</source>
        <translation>Add a radio: a port found on this computer, the virtual radio, or a device path (Insert in the table)</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>radio %1</source>
        <translation>radio %1</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>The table has a column %1 already.</source>
        <translation>The table has a column %1 already.</translation>
    </message>
    <message>
        <source>%1 names no value of this radio: %2</source>
        <translation>%1 names no value of this radio: %2</translation>
    </message>
    <message>
        <source>Add Column</source>
        <translation>Add Column</translation>
    </message>
    <message>
        <source>The value&apos;s key, as a roster file names it (call_id, ch5.name):</source>
        <translation>The value&apos;s key, as a roster file names it (call_id, ch5.name):</translation>
    </message>
    <message>
        <source>Load Roster</source>
        <translation>Load Roster</translation>
    </message>
    <message>
        <source>Rosters (*.csv);;All files (*)</source>
        <translation>Rosters (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>The roster %1 was not loaded; correct it first:</source>
        <translation>The roster %1 was not loaded; correct it first:</translation>
    </message>
    <message>
        <source>Radios loaded from %2: %1.</source>
        <translation>Radios loaded from %2: %1.</translation>
    </message>
    <message>
        <source>Radio %1: %2</source>
        <translation>Radio %1: %2</translation>
    </message>
    <message>
        <source>No radio was programmed; correct these values first:</source>
        <translation>No radio was programmed; correct these values first:</translation>
    </message>
    <message>
        <source>Cancelling: each radio stops at its next step.</source>
        <translation>Cancelling: each radio stops at its next step.</translation>
    </message>
    <message>
        <source>Programming radios: %1...</source>
        <translation>Programming radios: %1...</translation>
    </message>
    <message>
        <source>Programmed and verified</source>
        <translation>Programmed and verified</translation>
    </message>
    <message>
        <source>Programmed</source>
        <translation>Programmed</translation>
    </message>
    <message>
        <source>(its memory, read, could not be kept: %1)</source>
        <translation>(its memory, read, could not be kept: %1)</translation>
    </message>
    <message>
        <source>Done: every radio programmed (%1).</source>
        <translation>Done: every radio programmed (%1).</translation>
    </message>
    <message>
        <source>%1 programmed, %2 not programmed: correct what the Result column says, then Retry Failed.</source>
        <translation>%1 programmed, %2 not programmed: correct what the Result column says, then Retry Failed.</translation>
    </message>
    <message>
        <source>The radios are programmed as the table shows, but the programming log could not be written:</source>
        <translation>The radios are programmed as the table shows, but the programming log could not be written:</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>&amp;Program Several Radios...</source>
        <translation>&amp;Program Several Radios...</translation>
    </message>
    <message>
        <source>Write this document to several radios at once, each with values of its own (unit IDs, names)</source>
        <translation>Write this document to several radios at once, each with values of its own (unit IDs, names)</translation>
    </message>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Create a new channel file</source>
        <translation>Create a new channel file</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Open an existing channel file</source>
        <translation>Open an existing channel file</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save the channel file</source>
        <translation>Save the channel file</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>Save the channel file under a new name</source>
        <translation>Save the channel file under a new name</translation>
    </message>
    <message>
        <source>&amp;Import Channels...</source>
        <translation>&amp;Import Channels...</translation>
    </message>
    <message>
        <source>Read channels from a CSV file into the channel table</source>
        <translation>Read channels from a CSV file into the channel table</translation>
    </message>
    <message>
        <source>&amp;Export Channels...</source>
        <translation>&amp;Export Channels...</translation>
    </message>
    <message>
        <source>Write the channels in use to a CSV file</source>
        <translation>Write the channels in use to a CSV file</translation>
    </message>
    <message>
        <source>Impor&amp;t Plan...</source>
        <translation>Impor&amp;t Plan...</translation>
    </message>
    <message>
        <source>Read the whole radio from a YAML plan: its settings and its channels</source>
        <translation>Read the whole radio from a YAML plan: its settings and its channels</translation>
    </message>
    <message>
        <source>Export P&amp;lan...</source>
        <translation>Export P&amp;lan...</translation>
    </message>
    <message>
        <source>Write the whole radio to a YAML plan: its settings and its channels</source>
        <translation>Write the whole radio to a YAML plan: its settings and its channels</translation>
    </message>
    <message>
        <source>&amp;Print...	Ctrl+P</source>
        <translation>&amp;Print...	Ctrl+P</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Print the channel table</source>
        <translation>Print the channel table</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>Show the pages as they will be printed</source>
        <translation>Show the pages as they will be printed</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>P&amp;rint Setup...</translation>
    </message>
    <message>
        <source>Change the printer and the page settings</source>
        <translation>Change the printer and the page settings</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Quit Norvik; asks whether to save changes</source>
        <translation>Quit Norvik; asks whether to save changes</translation>
    </message>
    <message>
        <source>&amp;Read From Radio	Ctrl+R</source>
        <translation>&amp;Read From Radio	Ctrl+R</translation>
    </message>
    <message>
        <source>Read From Radio</source>
        <translation>Read From Radio</translation>
    </message>
    <message>
        <source>Read the channels and settings from the radio</source>
        <translation>Read the channels and settings from the radio</translation>
    </message>
    <message>
        <source>&amp;Write To Radio	Ctrl+W</source>
        <translation>&amp;Write To Radio	Ctrl+W</translation>
    </message>
    <message>
        <source>Write To Radio</source>
        <translation>Write To Radio</translation>
    </message>
    <message>
        <source>Write the channels and settings to the radio</source>
        <translation>Write the channels and settings to the radio</translation>
    </message>
    <message>
        <source>&amp;Optional Features</source>
        <translation>&amp;Optional Features</translation>
    </message>
    <message>
        <source>Edit the radio-wide options</source>
        <translation>Edit the radio-wide options</translation>
    </message>
    <message>
        <source>Side Key</source>
        <translation>Side Key</translation>
    </message>
    <message>
        <source>Choose the functions of the side keys</source>
        <translation>Choose the functions of the side keys</translation>
    </message>
    <message>
        <source>&amp;Settings...	Ctrl+T</source>
        <translation>&amp;Settings...	Ctrl+T</translation>
    </message>
    <message>
        <source>Edit the radio-wide options and the direct entries; send an entry</source>
        <translation>Edit the radio-wide options and the direct entries; send an entry</translation>
    </message>
    <message>
        <source>COM1(&amp;P)</source>
        <translation>COM1(&amp;P)</translation>
    </message>
    <message>
        <source>Talk to the radio through serial port COM1</source>
        <translation>Talk to the radio through serial port COM1</translation>
    </message>
    <message>
        <source>COM2(&amp;Q)</source>
        <translation>COM2(&amp;Q)</translation>
    </message>
    <message>
        <source>Talk to the radio through serial port COM2</source>
        <translation>Talk to the radio through serial port COM2</translation>
    </message>
    <message>
        <source>COM3(&amp;S)</source>
        <translation>COM3(&amp;S)</translation>
    </message>
    <message>
        <source>Talk to the radio through serial port COM3</source>
        <translation>Talk to the radio through serial port COM3</translation>
    </message>
    <message>
        <source>COM4(&amp;T)</source>
        <translation>COM4(&amp;T)</translation>
    </message>
    <message>
        <source>Talk to the radio through serial port COM4</source>
        <translation>Talk to the radio through serial port COM4</translation>
    </message>
    <message>
        <source>&amp;Virtual radio</source>
        <translation>&amp;Virtual radio</translation>
    </message>
    <message>
        <source>Talk to the built-in virtual radio, which holds a demonstration plan</source>
        <translation>Talk to the built-in virtual radio, which holds a demonstration plan</translation>
    </message>
    <message>
        <source>&amp;Other...</source>
        <translation>&amp;Other...</translation>
    </message>
    <message>
        <source>Talk to the radio through a serial device you name</source>
        <translation>Talk to the radio through a serial device you name</translation>
    </message>
    <message>
        <source>Check &amp;Connection...</source>
        <translation>Check &amp;Connection...</translation>
    </message>
    <message>
        <source>Find out step by step why the radio on this port does not answer, and what to do</source>
        <translation>Find out step by step why the radio on this port does not answer, and what to do</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>Show or hide the toolbar</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>Show or hide the status bar</translation>
    </message>
    <message>
        <source>Switch to Chinese</source>
        <translation>Switch to Chinese</translation>
    </message>
    <message>
        <source>Show the program in Chinese from now on</source>
        <translation>Show the program in Chinese from now on</translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <translation>&amp;Help Topics</translation>
    </message>
    <message>
        <source>Open the help pages</source>
        <translation>Open the help pages</translation>
    </message>
    <message>
        <source>&amp;About Norvik...</source>
        <translation>&amp;About Norvik...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Show the program&apos;s name, version and copyright</source>
        <translation>Show the program&apos;s name, version and copyright</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Help Contents</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation>Next Pane</translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation>Previous Pane</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Program</source>
        <translation>&amp;Program</translation>
    </message>
    <message>
        <source>P&amp;ort</source>
        <translation>P&amp;ort</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Norvik</source>
        <translation>Norvik</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>Open this file</source>
        <translation>Open this file</translation>
    </message>
    <message>
        <source>The file %1 no longer exists. It is taken off the list of recent files.</source>
        <translation>The file %1 no longer exists. It is taken off the list of recent files.</translation>
    </message>
    <message>
        <source>The help file %1 cannot be found. Reinstall Norvik to restore it.</source>
        <translation>The help file %1 cannot be found. Reinstall Norvik to restore it.</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>SCRL</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Redo	Ctrl+Y</source>
        <translation>&amp;Redo	Ctrl+Y</translation>
    </message>
    <message>
        <source>&amp;Undo %1	Ctrl+Z</source>
        <translation>&amp;Undo %1	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Redo %1	Ctrl+Y</source>
        <translation>&amp;Redo %1	Ctrl+Y</translation>
    </message>
    <message>
        <source>Take back the last change</source>
        <translation>Take back the last change</translation>
    </message>
    <message>
        <source>Make the change taken back again</source>
        <translation>Make the change taken back again</translation>
    </message>
    <message>
        <source>Cu&amp;t	Ctrl+X</source>
        <translation>Cu&amp;t	Ctrl+X</translation>
    </message>
    <message>
        <source>Copy the selected cells to the clipboard and empty their channels</source>
        <translation>Copy the selected cells to the clipboard and empty their channels</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>&amp;Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the selected cells to the clipboard as text</source>
        <translation>Copy the selected cells to the clipboard as text</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>&amp;Paste	Ctrl+V</translation>
    </message>
    <message>
        <source>Paste text from the clipboard at the selected cell, checked cell by cell</source>
        <translation>Paste text from the clipboard at the selected cell, checked cell by cell</translation>
    </message>
    <message>
        <source>Select &amp;All	Ctrl+A</source>
        <translation>Select &amp;All	Ctrl+A</translation>
    </message>
    <message>
        <source>Select every channel</source>
        <translation>Select every channel</translation>
    </message>
    <message>
        <source>&amp;Insert Channel	Ins</source>
        <translation>&amp;Insert Channel	Ins</translation>
    </message>
    <message>
        <source>Insert an empty channel at the selection; the channels below move down</source>
        <translation>Insert an empty channel at the selection; the channels below move down</translation>
    </message>
    <message>
        <source>&amp;Delete Channels	Ctrl+Del</source>
        <translation>&amp;Delete Channels	Ctrl+Del</translation>
    </message>
    <message>
        <source>Delete the selected channels; the channels below move up</source>
        <translation>Delete the selected channels; the channels below move up</translation>
    </message>
    <message>
        <source>&amp;Move Up	Alt+Up</source>
        <translation>&amp;Move Up	Alt+Up</translation>
    </message>
    <message>
        <source>Move the selected channels up one place</source>
        <translation>Move the selected channels up one place</translation>
    </message>
    <message>
        <source>Move Do&amp;wn	Alt+Down</source>
        <translation>Move Do&amp;wn	Alt+Down</translation>
    </message>
    <message>
        <source>Move the selected channels down one place</source>
        <translation>Move the selected channels down one place</translation>
    </message>
    <message>
        <source>Cl&amp;ear	Del</source>
        <translation>Cl&amp;ear	Del</translation>
    </message>
    <message>
        <source>Empty the selected channels</source>
        <translation>Empty the selected channels</translation>
    </message>
    <message>
        <source>Sort by Rx &amp;Frequency</source>
        <translation>Sort by Rx &amp;Frequency</translation>
    </message>
    <message>
        <source>Sort the selected channels (all, when one is selected) by receive frequency; empty channels last</source>
        <translation>Sort the selected channels (all, when one is selected) by receive frequency; empty channels last</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>Sort by &amp;Name</translation>
    </message>
    <message>
        <source>Sort the selected channels (all, when one is selected) by name; empty channels last</source>
        <translation>Sort the selected channels (all, when one is selected) by name; empty channels last</translation>
    </message>
    <message>
        <source>Fi&amp;ll Down	Ctrl+D</source>
        <translation>Fi&amp;ll Down	Ctrl+D</translation>
    </message>
    <message>
        <source>Copy the first selected cell of each column into the cells below it</source>
        <translation>Copy the first selected cell of each column into the cells below it</translation>
        <source>Open &amp;Backup...</source>
        <translation>Open &amp;Backup...</translation>
    </message>
    <message>
        <source>Open a memory kept from an earlier read of the radio as a new document</source>
        <translation>Open a memory kept from an earlier read of the radio as a new document</translation>
    </message>
    <message>
        <source>Co&amp;mpare With...</source>
        <translation>Co&amp;mpare With...</translation>
    </message>
    <message>
        <source>List what differs between this document and a channel file</source>
        <translation>List what differs between this document and a channel file</translation>
    </message>
    <message>
        <source>&amp;Verify After Writing</source>
        <translation>&amp;Verify After Writing</translation>
    </message>
    <message>
        <source>Read the radio back after each write and check every written byte</source>
        <translation>Read the radio back after each write and check every written byte</translation>
    </message>
    <message>
        <source>&amp;Back Up Before Writing</source>
        <translation>&amp;Back Up Before Writing</translation>
    </message>
    <message>
        <source>Read and keep the radio&apos;s memory before each write; a failed read stops the write</source>
        <translation>Read and keep the radio&apos;s memory before each write; a failed read stops the write</translation>
    </message>
    <message>
        <source>&amp;Changes Since Last Read...</source>
        <translation>&amp;Changes Since Last Read...</translation>
    </message>
    <message>
        <source>List what writing this document changes against the radio&apos;s memory last read</source>
        <translation>List what writing this document changes against the radio&apos;s memory last read</translation>
    </message>
    <message>
        <source>Compare With</source>
        <translation>Compare With</translation>
    </message>
    <message>
        <source>What differs between %1 (this document, with its edits) and %2:</source>
        <translation>What differs between %1 (this document, with its edits) and %2:</translation>
    </message>
    <message>
        <source>This document</source>
        <translation>This document</translation>
    </message>
    <message>
        <source>No memory of this radio model has been read yet, so there is nothing to compare with. Read the radio first (Program &gt; Read From Radio).</source>
        <translation>No memory of this radio model has been read yet, so there is nothing to compare with. Read the radio first (Program &gt; Read From Radio).</translation>
    </message>
    <message>
        <source>What writing this document changes in the radio, against the radio&apos;s memory read on %1 (port %2):</source>
        <translation>What writing this document changes in the radio, against the radio&apos;s memory read on %1 (port %2):</translation>
    </message>
    <message>
        <source>Radio (%1)</source>
        <translation>Radio (%1)</translation>
    </message>
    <message>
        <source>After writing</source>
        <translation>After writing</translation>
    </message>
</context>
<context>
    <name>CProgramApp</name>
    <message>
        <source>Usage: norvik [FILE] | norvik --print FILE | norvik --print-to-pdf OUT.pdf FILE</source>
        <translation>Usage: norvik [FILE] | norvik --print FILE | norvik --print-to-pdf OUT.pdf FILE</translation>
    </message>
    <message>
        <source>&quot;%1&quot; needs the file names shown above.</source>
        <translation>&quot;%1&quot; needs the file names shown above.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an option of Norvik.</source>
        <translation>&quot;%1&quot; is not an option of Norvik.</translation>
    </message>
    <message>
        <source>Norvik opens one file at a time; &quot;%1&quot; was not opened.</source>
        <translation>Norvik opens one file at a time; &quot;%1&quot; was not opened.</translation>
    </message>
</context>
<context>
    <name>CProgramDoc</name>
    <message>
        <source>The file %1 is a %2 file (%3 bytes), not a %4 file.
Open it with %2. Nothing was opened.</source>
        <translation>The file %1 is a %2 file (%3 bytes), not a %4 file.
Open it with %2. Nothing was opened.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Norvik channel files (*.nvk)</source>
        <translation>Norvik channel files (*.nvk)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>Cannot open the file %1: %2.</source>
        <translation>Cannot open the file %1: %2.</translation>
    </message>
    <message>
        <source>Cannot read the file %1: %2.</source>
        <translation>Cannot read the file %1: %2.</translation>
    </message>
    <message>
        <source>The file %1 is not a channel file: it holds %2 bytes, a channel file holds %3.
Nothing was opened.</source>
        <translation>The file %1 is not a channel file: it holds %2 bytes, a channel file holds %3.
Nothing was opened.</translation>
    </message>
    <message>
        <source>Cannot save the file %1: %2.
The file was not changed.</source>
        <translation>Cannot save the file %1: %2.
The file was not changed.</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
</context>
<context>
    <name>CProgressDlg</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Progress：</source>
        <translation>Progress：</translation>
    </message>
    <message>
        <source>&amp;Changes...</source>
        <translation>&amp;Changes...</translation>
    </message>
    <message>
        <source>What this write changes against the radio&apos;s memory last read</source>
        <translation>What this write changes against the radio&apos;s memory last read</translation>
    </message>
</context>
<context>
    <name>norvik::gui::HelpWindow</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>This link leads outside the help and is not opened:
%1
Copy it into a web browser or a file manager to open it yourself.</source>
        <translation>This link leads outside the help and is not opened:
%1
Copy it into a web browser or a file manager to open it yourself.</translation>
    </message>
</context>
<context>
    <name>CCompareDlg</name>
    <message>
        <source>Differences</source>
        <translation>Differences</translation>
    </message>
    <message>
        <source>No differences.</source>
        <translation>No differences.</translation>
    </message>
    <message>
        <source>Differences: %1</source>
        <translation>Differences: %1</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CBackupDlg</name>
    <message>
        <source>Backups</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Open Backup</source>
        <translation>Open Backup</translation>
    </message>
    <message>
        <source>No backup of this radio model yet. Every good read from the radio is kept in %1.</source>
        <translation>No backup of this radio model yet. Every good read from the radio is kept in %1.</translation>
    </message>
    <message>
        <source>The radio&apos;s memory as each good read found it, newest first (kept in %1). The backup opens as a new document.</source>
        <translation>The radio&apos;s memory as each good read found it, newest first (kept in %1). The backup opens as a new document.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Channels in use</source>
        <translation>Channels in use</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CConnectionCheckDlg</name>
    <message>
        <source>Check Connection</source>
        <translation>Check Connection</translation>
    </message>
    <message>
        <source>Port: %1, radio model: %2</source>
        <translation>Port: %1, radio model: %2</translation>
    </message>
    <message>
        <source>Checking the connection...</source>
        <translation>Checking the connection...</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Steps of the check</source>
        <translation>Steps of the check</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>What to do</source>
        <translation>What to do</translation>
    </message>
    <message>
        <source>Check &amp;Again</source>
        <translation>Check &amp;Again</translation>
    </message>
    <message>
        <source>&amp;Copy Report</source>
        <translation>&amp;Copy Report</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>The report is on the clipboard: paste it into your support request.</source>
        <translation>The report is on the clipboard: paste it into your support request.</translation>
    </message>
</context>
</TS>
