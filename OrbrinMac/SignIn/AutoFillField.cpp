/*
 * Hands each new value of the field on once, whichever signal reveals it. All roads lead to pull,
 * which compares the text with m_known, the last value exchanged with the binding in either
 * direction.
 */
#include "OrbrinMac/SignIn/AutoFillField.h"

#include "OrbrinMac/Design/TypeScale.h"

#include <QKeyEvent>
#include <QLoggingCategory>

namespace {

// Which road a value took into a field, and its length; never the value.
Q_LOGGING_CATEGORY(lcAutofill, "orbrin.autofill")

} // namespace

AutoFillField::AutoFillField(const QString& placeholder, bool secure, QWidget* parent)
    : QLineEdit(parent), m_placeholder(placeholder)
{
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    setFont(Font::scaledBody());
    setFrame(false);
    if (secure)
        setEchoMode(QLineEdit::Password);
    connect(this, &QLineEdit::textEdited, this, [this] { pull("typing"); });
    // Every other write of the value: programmatic, pasted by a tool, undo.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_writing)
            pull("field string");
    });
    connect(this, &QLineEdit::editingFinished, this, [this] { pull("end of editing"); });
}

// One edit can arrive through several signals; the first updates m_known and the rest return
// early. It is updated before the emit, so a listener may call setBoundText from the signal.
void AutoFillField::pull(const char* via)
{
    const QString value = text();
    if (value == m_known)
        return;
    qCInfo(lcAutofill, "%s: value set via %s, %lld characters", qUtf8Printable(m_placeholder), via,
           static_cast<long long>(value.size()));
    m_known = value;
    emit boundTextChanged(value);
}

void AutoFillField::setBoundText(const QString& value)
{
    if (text() != m_known) {
        pull("update");
        return;
    }
    if (text() == value)
        return;
    // Both steps precede setText so that the model's own value is not sent back to it.
    m_known = value;
    m_writing = true;
    setText(value);
    m_writing = false;
}

void AutoFillField::keyPressEvent(QKeyEvent* event)
{
    // The base class does not see Return, so submitted stands in for its returnPressed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pull("return");
        emit submitted();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void AutoFillField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit focusChanged(true);
}

void AutoFillField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    pull("end of editing");
    emit focusChanged(false);
}
