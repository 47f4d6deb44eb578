// SPDX-License-Identifier: GPL-3.0-or-later
// The text boxes as a screen reader reads them: the whole text as one run without attributes
// (a screen reader joins the runs it is given, and runs of no length cut off the last
// character: "446.0062" for 446.00625), named by the name set over a label that says less, and
// inside the grid a child of the cell they edit.
#include "AccessibleParts.h"

#include <QFontMetrics>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QValidator>

namespace norvik::gui {

namespace {

// Lets a screen reader read, select and edit a QLineEdit through Qt's text and editable-text
// interfaces. Reading goes through shown(), which is empty unless the echo mode is Normal, so
// text, length and character places give nothing of a hidden entry. Editing starts from the box's
// real text and puts the result back with setText(). The before, after and at queries first ask
// hidden(), turn -2 into the caret's place, and leave the search for boundaries to Qt, which calls
// back into text() and characterCount().
class LineEditAccessible : public ControlAccessible,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit *edit)
        : ControlAccessible(edit, QAccessible::EditableText)
    {
        // Signals are named by their signature as text, so a misspelt one is not caught when
        // compiling. Qt uses them to report the widgets connected to them as controlled by this
        // box.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Each interface is a separate base, so the cast has to shift the pointer to that base
        // before it becomes void*; returning plain this would give Qt the wrong address.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        if (t == QAccessible::Value)
            text = shown();
        // The placeholder is the last resort for the description: it is used only when the widget
        // has none of its own.
        if (text.isEmpty())
            text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // validate() takes its text by reference and may rewrite it, so it works on a copy, and
        // the rewritten copy is what gets set. A text that is merely Intermediate is refused like
        // an Invalid one, and the box keeps its old value.
        QString value = text;
        int pos = 0;
        if (edit()->validator() &&
            edit()->validator()->validate(value, pos) != QValidator::Acceptable)
            return;
        edit()->setText(value);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        if (edit()->isReadOnly())
            state.readOnly = true;
        // Any echo mode but Normal counts as a password, the same test as in shown() and hidden().
        // The three must agree, or a box would be announced as readable while its text comes back
        // empty.
        if (edit()->echoMode() != QLineEdit::Normal)
            state.passwordEdit = true;
        return state;
    }

    // --- text ------------------------------------------------------------------------------
    QString text(int startOffset, int endOffset) const override
    {
        // A negative length must not reach mid(), which takes -1 as "up to the end": text(5, 4) on
        // "446.00625" would return "0625" instead of nothing. An end past the text is simply cut
        // off there.
        if (startOffset > endOffset)
            return {};
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has one selection at most, so only index 0 can name it. Without one,
        // selectionStart() is -1, and the zeros set above are returned instead.
        if (index != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + int(edit()->selectedText().size());
    }
    void addSelection(int startOffset, int endOffset) override
    {
        // There is room for one selection only, so adding one replaces the current one.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        // QLineEdit wants a start and a length: offsets 2 and 5 become start 2, length 3.
        if (index == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    // One run, the whole text: a text box has no attributes.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    // From the caret's place: the box may be scrolled.
    QRect characterRect(int offset) const override
    {
        const QString text = shown();
        // The place after the last character is a valid caret position but has no character, so it
        // gets an empty rectangle and text.at() stays in range.
        if (offset < 0 || offset >= text.size())
            return {};
        // sendEvent() returns once the box has answered, so the caret's rectangle, in the box's
        // own coordinates, can be read from the query on the next line.
        QInputMethodQueryEvent query(Qt::ImCursorRectangle);
        QCoreApplication::sendEvent(edit(), &query);
        const QRect caret = query.value(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(edit()->font());
        const int caretAt = edit()->cursorPosition();
        // The width of the text between caret and character is added or taken away. With the caret
        // at 4 in "446.00625", offset 6 lies the width of "00" to the right of it, and offset 1
        // the width of "46." to the left.
        const int x =
            offset >= caretAt
                ? caret.x() + metrics.horizontalAdvance(text.mid(caretAt, offset - caretAt))
                : caret.x() - metrics.horizontalAdvance(text.mid(offset, caretAt - offset));
        const QRect place(x, caret.y(), metrics.horizontalAdvance(text.at(offset)),
                          metrics.height());
        return QRect(edit()->mapToGlobal(place.topLeft()), place.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Moving the caret scrolls the box. The end goes first and the start last, so that the
        // start is in view even if the whole range does not fit; the caret stays at startIndex.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        if (hidden(startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(caretIfAsked(offset), type, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        if (hidden(startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAfterOffset(caretIfAsked(offset), type, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        if (hidden(startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAtOffset(caretIfAsked(offset), type, startOffset,
                                                      endOffset);
    }

    // --- editing ---------------------------------------------------------------------------
    void deleteText(int startOffset, int endOffset) override
    {
        // Built on text(), not shown(): for a hidden entry shown() is empty and would wipe the
        // content. Deleting 3 to 5 from "446.00625" removes two characters and leaves "4460625".
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override
    {
        edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // What may be read: nothing of a password.
    QString shown() const
    {
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString();
    }
    bool hidden(int *startOffset, int *endOffset) const
    {
        // When the text is hidden, both offsets become -1, meaning no range, and the caller
        // returns an empty string without asking Qt.
        if (edit()->echoMode() == QLineEdit::Normal)
            return false;
        *startOffset = *endOffset = -1;
        return true;
    }
    // -2 asks for the caret's place.
    int caretIfAsked(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

} // namespace

// Gives null for anything but a QLineEdit, a null object included. The caller takes over the new
// interface.
QAccessibleInterface *LineEditAccessibleFor(QObject *object)
{
    auto *edit = qobject_cast<QLineEdit *>(object);
    return edit ? new LineEditAccessible(edit) : nullptr;
}

} // namespace norvik::gui
