#pragma once

// The shared parts of the screens before sign-in: the backdrop, the brand
// block, the wording of every sign-in problem, one line of a rule checklist,
// and the rounded look of their text fields.

#include "OrbrinKit/Session/SignInProblem.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class OrbrinIconView;

namespace ProblemText {
// The sentence that explains the problem to the person.
QString text(SignInProblem problem);
} // namespace ProblemText

// "Canvas" with the animated pixel field fading in towards the bottom.
class AuthBackground final : public QWidget {
    Q_OBJECT
public:
    explicit AuthBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_field;
    QWidget* m_fade;
};

// The product's symbol, wordmark and tagline; read as the one header "ORBRIN".
class BrandLockup final : public QWidget {
    Q_OBJECT
public:
    explicit BrandLockup(QWidget* parent = nullptr);
};

// A checklist line: a mark that shows whether the rule is met, and its title.
class RuleMark final : public QWidget {
    Q_OBJECT
public:
    RuleMark(const QString& title, QWidget* parent = nullptr);
    void setMet(bool met);
    bool isMet() const { return m_met; }

private:
    bool m_met = false;
    OrbrinIconView* m_icon;
    QLabel* m_title;
};

// The shared rounded frame of text fields: "Input" fill, radius 12, and an
// outline of the accent (2 points) while focused or "Border" (0.5) otherwise.
void applyRoundedTextField(QLineEdit* field, bool focused, int minHeight);
