/*
 * Holds the shared pieces of the sign-in screens: problem messages, the background, the brand
 * block, rule marks and the text field style. The background is built from three layers, a plain
 * fill painted by AuthBackground, the pixel field above it and a fade on top. Colours are looked
 * up by name when a widget is built, painted or restyled, so those placed in palettes and style
 * sheets stay as they are until the code that sets them runs again.
 */
#include "OrbrinMac/SignIn/SignInChrome.h"

#include "OrbrinCore/Localisation/L10n/AccountSettings.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/PixelField.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace ProblemText {

QString text(SignInProblem problem)
{
    using L10n::App::Mac::demoSeTedNepodariloPripravit;
    // There is no default case, so a compiler that checks enum switches can point out a new
    // problem without a message. The return after the switch covers a value outside the
    // enumerators, with the same text as unknown.
    switch (problem) {
    case SignInProblem::invalidCredentials: return L10n::App::Mac::eMailNeboHesloNesouhlasi();
    case SignInProblem::emailNotConfirmed: return L10n::App::Mac::nejdrivPotvrdteEMailOdkazem();
    case SignInProblem::invalidEmail: return L10n::Auth::invalidEmail();
    case SignInProblem::weakPassword: return L10n::App::Mac::hesloMusiMitAspon10();
    case SignInProblem::nameTooShort: return L10n::Auth::nameTooShort();
    case SignInProblem::invalidCode: return L10n::App::Mac::kodNesouhlasiZadejteAktualniKod();
    case SignInProblem::signUpFailed: return L10n::App::Mac::ucetSeNepodariloZalozitZkuste();
    case SignInProblem::registrationClosed: return L10n::Auth::signUpClosed();
    case SignInProblem::rateLimited: return L10n::AccountSettings::Security::EmailErrors::rate_limited();
    case SignInProblem::offline: return L10n::App::Mac::jsteOffline2();
    case SignInProblem::linkExpired: return L10n::App::Mac::odkazUzNeplatiOtevreteNejnovejsi();
    case SignInProblem::demoUnavailable: return demoSeTedNepodariloPripravit();
    case SignInProblem::unknown: return L10n::App::Mac::necoSeNepovedloZkusteTo2();
    }
    return L10n::App::Mac::necoSeNepovedloZkusteTo2();
}

} // namespace ProblemText

namespace {

// "Canvas" over the pixel field, fading out down the window: the field is
// hidden at the top, shows at 35 % strength at 0.35 of the height and fully
// from 0.85 on.
class FieldFade final : public QWidget {
public:
    explicit FieldFade(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor canvas = Colors::named(u"Canvas");
        QLinearGradient fade(0, 0, 0, height());
        // Strength is how much of the pixel field shows, so the canvas colour gets the opposite
        // alpha: strength 0.35 paints it at alpha 0.65. Between stops the gradient interpolates;
        // at 0.6 of the height, halfway from 0.35 to 0.85, the strength is 0.675.
        const auto at = [&](double position, double strength) {
            canvas.setAlphaF(static_cast<float>(1.0 - strength));
            fade.setColorAt(position, canvas);
        };
        at(0.0, 0.0);
        at(0.35, 0.35);
        at(0.85, 1.0);
        at(1.0, 1.0);
        painter.fillRect(rect(), fade);
    }
};

} // namespace

// The fade has to lie above the pixel field to hide its upper part. Both let mouse events through,
// so neither child intercepts a click.
AuthBackground::AuthBackground(QWidget* parent) : QWidget(parent), m_field(new PixelField(10, 3, this))
{
    m_field->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade = new FieldFade(this);
    m_fade->raise();
}

void AuthBackground::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // There is no layout here, so the two layers get the full area by hand on each resize.
    m_field->setGeometry(rect());
    m_fade->setGeometry(rect());
}

void AuthBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::named(u"Canvas"));
}

BrandLockup::BrandLockup(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* wordmark = new QLabel(QStringLiteral("ORBRIN"), this);
    wordmark->setFont(Font::scaledLargeTitleBold());
    wordmark->setAlignment(Qt::AlignCenter);
    auto* tagline = new QLabel(L10n::App::Mac::praceKlientiATymNa(), this);
    tagline->setFont(Font::scaledBody());
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);
    // Starts from the label's own palette and changes just the text role, leaving its other
    // colours alone.
    QPalette muted = tagline->palette();
    muted.setColor(QPalette::WindowText, Colors::named(u"InkMuted"));
    tagline->setPalette(muted);
    layout->addWidget(wordmark);
    layout->addWidget(tagline);
    setAccessibleName(QStringLiteral("ORBRIN"));
}

RuleMark::RuleMark(const QString& title, QWidget* parent)
    : QWidget(parent), m_icon(new OrbrinIconView(OrbrinIcon::Name::circle, 14, false, this)),
      m_title(new QLabel(title, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    m_title->setFont(Font::scaledSubheadline());
    // Draws the unmet look.
    m_met = true;
    setMet(false);
}

void RuleMark::setMet(bool met)
{
    if (met == m_met)
        return;
    m_met = met;
    // Deleting the icon also takes it out of the layout, so the new one goes in at index 0 to stay
    // before the title. The cast holds because the constructor installs a QHBoxLayout.
    delete m_icon;
    m_icon = new OrbrinIconView(met ? OrbrinIcon::Name::checkCircle2 : OrbrinIcon::Name::circle, 14, met, this);
    m_icon->setColorName(met ? QStringLiteral("Success") : QStringLiteral("InkSubtle"));
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_icon);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Colors::named(met ? u"Ink" : u"InkMuted"));
    m_title->setPalette(palette);
    // Puts the state into words, as icon and colour alone tell a screen reader nothing.
    setAccessibleDescription(met ? L10n::App::Mac::splneno2() : L10n::App::Mac::nesplneno());
}

// Sets the whole style from the state at the time of the call: a 2px accent border with focus, a
// 0.5px one without. The style sheet holds fixed colour values, so a change of focus, accent or
// theme shows only after another call. It replaces any style sheet the field had, and its
// QLineEdit selector matches subclasses as well.
void applyRoundedTextField(QLineEdit* field, bool focused, int minHeight)
{
    const QColor accent = DesignTheme::shared().personalAccent();
    const QString border = focused ? QStringLiteral("2px solid %1").arg(accent.name())
                                   : QStringLiteral("0.5px solid %1").arg(Colors::named(u"Border").name());
    field->setMinimumHeight(minHeight);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: %3; border-radius: 12px;"
                                        " padding: 0 10px; }")
                             .arg(Colors::named(u"Input").name(), Colors::named(u"Ink").name(), border));
}
