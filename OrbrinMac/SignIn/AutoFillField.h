#pragma once

// A text field that hands every value it comes to hold to its binding:
// typed text, and also values that other code (a password manager, a paste
// helper, an accessibility tool) writes into it. Each new value is logged by
// its source and length, never by its content. Return reports the latest
// value first and then submits.

#include <QLineEdit>
#include <QString>

class AutoFillField final : public QLineEdit {
    Q_OBJECT
public:
    AutoFillField(const QString& placeholder, bool secure, QWidget* parent = nullptr);

    // The binding's value from the model side. A value in the field that has
    // not been handed on yet wins and is handed on instead.
    void setBoundText(const QString& text);
    const QString& knownText() const { return m_known; }

signals:
    // A new value reached the field; the binding takes it.
    void boundTextChanged(const QString& text);
    void submitted();
    void focusChanged(bool focused);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Brings a new value of the field into the binding; `via` names what happened.
    void pull(const char* via);

    QString m_placeholder;
    QString m_known;
    bool m_writing = false;
};
