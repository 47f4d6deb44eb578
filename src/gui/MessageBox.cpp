#include "MessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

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
} // namespace

QMessageBox::StandardButton messageBox(QWidget *parent, MessageRequest request)
{
    if (request.title.isEmpty())
        request.title = QGuiApplication::applicationDisplayName();
    if (messageHook())
        return messageHook()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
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
