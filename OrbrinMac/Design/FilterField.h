#pragma once

#include "OrbrinMac/Design/Glass.h"

class QAction;
class QLineEdit;
class GlassClearButton;

namespace FilterFieldTexts {
// "app.mac.hledatNaStrance"
QString searchOnPage();
} // namespace FilterFieldTexts

// The glass search field of lists: a search symbol, a borderless text
// field and, while there is text, a clear button. The page owns the text;
// the field edits it. Ctrl+F takes the focus; Escape empties the text and
// gives the focus up.
class FilterField final : public GlassControl {
    Q_OBJECT
public:
    static constexpr int idealWidth = 240;

    FilterField(const QString& prompt, GlassControlSize size = GlassControlSize::regular, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isFocused() const;
    QLineEdit* field() const { return m_field; }
    GlassClearButton* clearButton() const { return m_clear; }
    QAction* findAction() const { return m_find; }

    QSize sizeHint() const override;

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateEnds();

    QLineEdit* m_field;
    GlassClearButton* m_clear;
    QAction* m_find;
};
