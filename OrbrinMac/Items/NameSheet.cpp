/*
 * Builds a small dialog around one text field and reports the entered name through `saved`. The
 * button and the Return key both lead to `save`, which repeats the check that enables the button,
 * then cleans the text and closes the dialog. Cancel rejects without emitting `saved`.
 */
#include "OrbrinMac/Items/NameSheet.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

NameSheet::NameSheet(const QString& title, const QString& action, const QString& text, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("nameSheet"));
    setWindowTitle(title);
    setFixedWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto* heading = new QLabel(title, this);
    heading->setFont(Font::scaledWeight(TextStyle::title2, QFont::DemiBold));
    layout->addWidget(heading);
    m_field = new QLineEdit(text, this);
    m_field->setAccessibleName(title);
    layout->addWidget(m_field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new OrbrinButton(L10n::SpacesApp::cancel(), OrbrinButton::Kind::quiet, this);
    m_confirm = new OrbrinButton(action, OrbrinButton::Kind::primary, this);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    connect(m_cancel, &OrbrinButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &OrbrinButton::clicked, this, &NameSheet::save);
    connect(m_field, &QLineEdit::returnPressed, this, &NameSheet::save);
    const auto update = [this] { m_confirm->setEnabled(canConfirm(m_field->text())); };
    connect(m_field, &QLineEdit::textChanged, this, update);
    // `textChanged` does not fire for the text given to the field's constructor, so the button's
    // first state is set by hand.
    update();
    m_field->setFocus();
}

// Trimming comes first so that leading white space does not use up the limit: three spaces
// followed by 200 letters keep all 200 letters.
QString NameSheet::cleaned(const QString& text)
{
    return Text::firstCharacters(Text::trimmed(text), maxLength);
}

bool NameSheet::canConfirm(const QString& text)
{
    return !Text::trimmedOfSpaces(text).isEmpty();
}

void NameSheet::save()
{
    // Return in the field follows the button's state.
    if (!canConfirm(m_field->text()))
        return;
    const QString name = cleaned(m_field->text());
    // `cleaned` also removes line breaks, which `canConfirm` does not count as blank, so a text
    // can pass the first check and still end up empty.
    if (name.isEmpty())
        return;
    // Directly connected receivers get the name before `accept` closes the dialog and emits its
    // own signals.
    emit saved(name);
    accept();
}
