// SPDX-License-Identifier: GPL-3.0-or-later
// The command identifiers of the norvik program. Each QAction carries its id (QAction::data), so
// menus, the toolbar and the accelerators can be checked and found by id.
#pragma once

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616, // the recent files are 57616 to 57619
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_HELP_INDEX = 57669, // Shift+F1: the help contents
    ID_HELP = 57670,       // F1
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_RADIO_READ = 32771,
    ID_RADIO_WRITE = 32772,
    ID_PORT_COM1 = 32773,
    ID_PORT_COM2 = 32775,
    ID_PORT_COM3 = 32776,
    ID_PORT_COM4 = 32777,
    ID_PORT_VIRTUAL_RADIO = 32778,    // the built-in virtual radio ("sim")
    ID_PORT_OTHER = 32779,            // asks for a device path
    ID_PORT_CHECK_CONNECTION = 32780, // finds out why the radio on the port does not answer
    ID_OPTIONAL_FEATURES = 32784,
    ID_VIEW_SWITCH_LANGUAGE = 32785,
    ID_SIDE_KEY = 32786,
    ID_FILE_IMPORT_CHANNELS = 32787, // channels from a CSV file
    ID_FILE_EXPORT_CHANNELS = 32788, // channels to a CSV file
    ID_FILE_IMPORT_PLAN = 32810,     // the whole radio from a YAML plan
    ID_FILE_EXPORT_PLAN = 32811,     // the whole radio as a YAML plan
    // The Edit menu and the grid's context menu.
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_EDIT_INSERT_CHANNEL = 32900,
    ID_EDIT_DELETE_CHANNELS = 32901,
    ID_EDIT_MOVE_UP = 32902,
    ID_EDIT_MOVE_DOWN = 32903,
    ID_EDIT_SORT_FREQUENCY = 32904,
    ID_EDIT_SORT_NAME = 32905,
    ID_EDIT_FILL_DOWN = 32906,
    // Safe programming (frame/SafetyCommands.cpp).
    ID_FILE_OPEN_BACKUP = 32800,          // a kept memory of the radio, as a new document
    ID_FILE_COMPARE = 32801,              // what differs between the document and a file
    ID_RADIO_VERIFY_AFTER_WRITE = 32802,  // the setting: read back and compare after a write
    ID_RADIO_BACKUP_BEFORE_WRITE = 32803, // the setting: read and keep the radio's memory first
    ID_RADIO_CHANGES = 32804,             // what a write changes against the last read
    ID_RADIO_PROGRAM_SEVERAL = 32805,     // the plan written to many radios, each its own values
    ID_NAV_SETTINGS = 32789,              // norvik-nav: options and direct entries
};

inline constexpr int kRecentFileCount = 4;
