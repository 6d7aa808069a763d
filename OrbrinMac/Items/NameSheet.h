#pragma once

#include <QDialog>

class OrbrinButton;
class QLineEdit;

// Asks for one name: a heading, a text field, Cancel and a confirming button.
// Confirming hands the cleaned name to `saved` and closes; an empty result
// keeps the sheet open.
class NameSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr qsizetype maxLength = 200;

    NameSheet(const QString& title, const QString& action, const QString& text, QWidget* parent = nullptr);

    // Trimmed of white space and line breaks, then cut to 200 characters.
    static QString cleaned(const QString& text);
    // The confirming button is enabled while the text has more than spaces and tabs.
    static bool canConfirm(const QString& text);

    QLineEdit* field() const { return m_field; }
    OrbrinButton* confirmButton() const { return m_confirm; }
    OrbrinButton* cancelButton() const { return m_cancel; }

    // Runs what the confirming button does.
    void save();

signals:
    void saved(const QString& name);

private:
    QLineEdit* m_field = nullptr;
    OrbrinButton* m_confirm = nullptr;
    OrbrinButton* m_cancel = nullptr;
};
