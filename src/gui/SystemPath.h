// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the system has them. A name on Linux is bytes, not always UTF-8 (a file copied
// from an old Latin-1 system), and Qt reads such a name as text with U+FFFD for every byte it
// cannot read: the name no longer names the file. Here a path held as a QString keeps every byte:
// a byte that is not part of a UTF-8 character is held as the lone surrogate U+DC80 + (byte -
// 0x80) and given back as that byte when the path is handed to the core's file calls. On Windows
// names are UTF-16 and Qt's own texts are exact; these calls then change nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

class QUrl;

namespace norvik::gui {

// A path of the system's bytes (argv, a listing) as the programs hold it.
QString pathFromSystem(const QByteArray &bytes);
// The system's bytes of a path, for the core's file calls (files/SafeFiles.h).
std::string systemPath(const QString &path);
// The command line of main, without the program name, every byte of a file name kept.
QStringList argumentsFromSystem(int argc, char *argv[]);
// The local file of a dropped file's address, every byte of its name kept.
QString pathFromUrl(const QUrl &url);
// The path a file dialog chose, as the system names it: Qt lists a name that is not UTF-8 with
// U+FFFD in place of its stray bytes, so such a name (in any of the path's folders) is found
// again among the entries of its folder by its bytes when one entry alone reads that way. A path
// that exists as given, or names a new file, is kept.
QString pathFromDialog(const QString &chosen);

// A path as a message quotes it: native separators, control characters and stray bytes
// escaped (\x1B, \xFF) as norvik-cli quotes them.
QString shownPath(const QString &path);
// A file's name for display where an escape would be out of place (a heading, a question):
// stray bytes become U+FFFD, as other programs show them.
QString displayedName(const QString &name);

} // namespace norvik::gui
