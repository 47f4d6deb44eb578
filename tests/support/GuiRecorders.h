// SPDX-License-Identifier: GPL-3.0-or-later
// Test stand-ins for the user at a message box or a file dialog: every request is recorded and
// answered from a script, through the hooks of MessageBox.h. One recorder of each kind at a time.
#pragma once

#include "MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace norvik::test {

// Answers message boxes from a script (Ok when the script is empty).
struct MessageRecorder
{
    QList<norvik::gui::MessageRequest> asked;
    std::deque<QMessageBox::StandardButton> answers;

    MessageRecorder()
    {
        norvik::gui::setMessageBoxHook([this](const norvik::gui::MessageRequest &request) {
            asked.append(request);
            if (answers.empty())
                return QMessageBox::Ok;
            const auto answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~MessageRecorder() { norvik::gui::setMessageBoxHook({}); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QStringList texts() const
    {
        QStringList list;
        for (const norvik::gui::MessageRequest &request : asked)
            list << request.text;
        return list;
    }
};

// Answers file dialogs with scripted paths (an empty path: cancelled).
struct FileDialogRecorder
{
    QList<norvik::gui::FileDialogRequest> asked;
    std::deque<QString> answers;

    FileDialogRecorder()
    {
        norvik::gui::setFileDialogHook([this](const norvik::gui::FileDialogRequest &request) {
            asked.append(request);
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~FileDialogRecorder() { norvik::gui::setFileDialogHook({}); }
    FileDialogRecorder(const FileDialogRecorder &) = delete;
    FileDialogRecorder &operator=(const FileDialogRecorder &) = delete;
};

} // namespace norvik::test
