// SPDX-License-Identifier: GPL-3.0-or-later
// Every message box and file dialog of the desktop programs goes through the functions here, so
// that a test can record what would have been asked and answer it without a real dialog.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QString>

#include <functional>

class QWidget;

namespace norvik::gui {

struct MessageRequest
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Set: a Help button with this text is added ("Check Connection..."); choosing it returns
    // QMessageBox::Help.
    QString helpButtonText{};
    // Texts of their own for some of the buttons ("Print Preview" on Yes); the others keep Qt's.
    QList<QPair<QMessageBox::StandardButton, QString>> buttonTexts = {};
    // Set by messageBox: the window the box is shown over (WindowUserIsIn of its parent).
    QWidget *shownOver = nullptr;
};

// The window a box or dialog asked for over parent is shown over: the dialog of parent's window
// that the user is in (a progress dialog, a settings dialog), else parent. The focus comes back
// there when the box closes.
QWidget *WindowUserIsIn(QWidget *parent);

using MessageBoxHook = std::function<QMessageBox::StandardButton(const MessageRequest &)>;

// Shows a modal message box (or asks the hook) and returns the button chosen. The title is the
// application's display name when empty.
QMessageBox::StandardButton messageBox(QWidget *parent, MessageRequest request);

// The short form for a warning with OK.
void showError(QWidget *parent, const QString &text);

// Installs a hook that answers every message box instead of the user; an empty hook restores
// the real dialogs. Returns the hook that was installed before.
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

enum class FileDialogKind { Open, Save };

struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString directory; // start directory or proposed file name
    QString filter;
    QString defaultSuffix; // appended to a saved name that has none
};

// Returns the chosen path, or an empty string when the user cancelled.
using FileDialogHook = std::function<QString(const FileDialogRequest &)>;

QString fileDialog(QWidget *parent, const FileDialogRequest &request);
FileDialogHook setFileDialogHook(FileDialogHook hook);

} // namespace norvik::gui
