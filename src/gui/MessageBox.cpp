// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"
#include "SystemPath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>

namespace norvik::gui {

namespace {
// Shows message boxes and file dialogs, or hands the request to an installed hook that answers in
// their place. Each of the two hooks lives in a function-local static, empty until its setter
// fills it, and is shared by the whole process. messageBox() and fileDialog() look at their hook
// first and build a Qt dialog only when it is empty; showError() goes through messageBox(), so one
// hook covers both.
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

    // Rewrites only the displayed text of column 1 (size) and column 3 (date modified); the rest
    // passes through.
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Null when the source is not a QFileSystemModel; the base class then answers.
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        // size() and lastModified() want an index of the source model, not of this proxy.
        const QModelIndex source = mapToSource(index);
        // A folder shows no size; neither does anything Qt leaves without one.
        if (QIdentityProxyModel::data(index, role).toString().isEmpty())
            return QString();
        if (index.column() == 1)
            return QLocale().formattedDataSize(files->size(source));
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
};
// Qt's file dialog lists a name that is not UTF-8 with U+FFFD for its stray bytes, and then
// takes the chosen entry for a file that does not exist: Open refuses it, Save As writes a new
// file beside it without asking. This one finds such a name by its bytes (pathFromDialog) and
// treats it as the file it is: opened, or replaced after the question Qt asks for a file that
// exists.
class SystemFileDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    QString chosenPath() const
    {
        if (!m_chosen.isEmpty())
            return m_chosen;
        return selectedFiles().isEmpty() ? QString() : pathFromDialog(selectedFiles().first());
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        const QString named = files.isEmpty() ? QString() : files.first();
        const QString found = pathFromDialog(named);
        if (named.isEmpty() || found == named) {
            QFileDialog::accept();
            return;
        }
        if (acceptMode() == AcceptSave) {
            const QString question =
                QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                    .arg(displayedName(QFileInfo(found).fileName()));
            if (messageBox(this, {windowTitle(), question, QMessageBox::Warning,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) !=
                QMessageBox::Yes)
                return;
        }
        m_chosen = found;
        QDialog::accept();
    }

private:
    QString m_chosen;
};

} // namespace

QWidget *WindowUserIsIn(QWidget *parent)
{
    QWidget *owner = parent ? parent->window() : nullptr;
    QWidget *active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (!owner || !active || active == owner || !active->isVisible())
        return parent;
    // Only a window that stands over parent's, directly or through others.
    for (QWidget *over = active->parentWidget(); over; over = over->parentWidget()) {
        if (over->window() == owner)
            return active;
    }
    return parent;
}

QMessageBox::StandardButton messageBox(QWidget *parent, MessageRequest request)
{
    if (request.title.isEmpty())
        request.title = QGuiApplication::applicationDisplayName();
    request.shownOver = WindowUserIsIn(parent);
    if (messageHook())
        return messageHook()(request);
    if (!request.helpButtonText.isEmpty())
        request.buttons |= QMessageBox::Help;
    QPointer<QWidget> over = request.shownOver;
    QMessageBox box(request.icon, request.title, request.text, request.buttons, over);
    // A message quotes names and fields of files: shown as they are, never as rich text.
    box.setTextFormat(Qt::PlainText);
    if (QAbstractButton *help = box.button(QMessageBox::Help);
        help && !request.helpButtonText.isEmpty())
        help->setText(request.helpButtonText);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    for (const auto &[button, text] : std::as_const(request.buttonTexts)) {
        if (QAbstractButton *shown = box.button(button))
            shown->setText(text);
    }
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    // The keys go back to the window the box stood over, with or without a window manager.
    if (over && over->window()->isVisible())
        over->window()->activateWindow();
    return answer;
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
    // The name chosen as the system has it, whatever bytes it holds.
    if (fileHook())
        return pathFromDialog(fileHook()(request));
    // The start shown as Qt lists it: a name's stray bytes as U+FFFD.
    SystemFileDialog dialog(parent, request.caption, displayedName(request.directory),
                            request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setProxyModel(new ProgramLocaleFiles(&dialog));
    if (request.kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.chosenPath();
}

FileDialogHook setFileDialogHook(FileDialogHook hook)
{
    return std::exchange(fileHook(), std::move(hook));
}

} // namespace norvik::gui
