// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace norvik::gui {

namespace {
MessageBoxHook &messageHook()
{
    static MessageBoxHook hook;
    return hook;
}

FileDialogHook &fileHook()
{
    static FileDialogHook hook;
    return hook;
}

// The file dialog's sizes and dates in the language of the program: Qt writes them in the
// system's locale ("4 bytes", "16 Dec 2026"), whatever language the program speaks.
class ProgramLocaleFiles : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        // A folder shows no size; neither does anything Qt leaves without one.
        if (QIdentityProxyModel::data(index, role).toString().isEmpty())
            return QString();
        if (index.column() == 1)
            return QLocale().formattedDataSize(files->size(source));
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
};
} // namespace

QMessageBox::StandardButton messageBox(QWidget *parent, MessageRequest request)
{
    if (request.title.isEmpty())
        request.title = QGuiApplication::applicationDisplayName();
    if (messageHook())
        return messageHook()(request);
    if (!request.helpButtonText.isEmpty())
        request.buttons |= QMessageBox::Help;
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    if (QAbstractButton *help = box.button(QMessageBox::Help);
        help && !request.helpButtonText.isEmpty())
        help->setText(request.helpButtonText);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    for (const auto &[button, text] : std::as_const(request.buttonTexts)) {
        if (QAbstractButton *shown = box.button(button))
            shown->setText(text);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void showError(QWidget *parent, const QString &text)
{
    messageBox(parent, {QString(), text, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
}

MessageBoxHook setMessageBoxHook(MessageBoxHook hook)
{
    return std::exchange(messageHook(), std::move(hook));
}

QString fileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (fileHook())
        return fileHook()(request);
    QFileDialog dialog(parent, request.caption, request.directory, request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setProxyModel(new ProgramLocaleFiles(&dialog));
    if (request.kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

FileDialogHook setFileDialogHook(FileDialogHook hook)
{
    return std::exchange(fileHook(), std::move(hook));
}

} // namespace norvik::gui
