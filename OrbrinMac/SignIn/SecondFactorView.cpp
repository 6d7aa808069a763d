/*
 * Collects a one-time code and passes it to the session for verification. Each text change goes
 * through codeChanged, which stores the cleaned code in m_code and submits once it is complete;
 * Return and the button lead to the same submit. submit sets m_busy and starts verify, a coroutine
 * that may outlive the view, and its outcome comes back through m_problem and m_busy. refresh is
 * the one place that turns this state into what the widgets show, so it must follow each change of
 * state.
 */
#include "OrbrinMac/SignIn/SecondFactorView.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/TwoFactor.h"
#include "OrbrinCore/Rules/SignInRules.h"
#include "OrbrinKit/Session/SessionModel.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/SignIn/SignInChrome.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QLabel* textLabel(const QString& text, const QFont& font, QStringView color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Colors::named(color));
    label->setPalette(palette);
    return label;
}

} // namespace

SecondFactorView::SecondFactorView(SessionModel* session, QWidget* parent) : QWidget(parent), m_session(session)
{
    auto* stack = new QStackedLayout(this);
    // Shows both pages at once instead of the current one alone, so the card lies over the
    // background. The raise further down keeps it on top.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* background = new AuthBackground(this);
    auto* centre = new QWidget(this);
    auto* centreLayout = new QVBoxLayout(centre);
    auto* card = new QFrame(centre);
    card->setObjectName(QStringLiteral("secondFactorCard"));
    card->setFixedWidth(380);
    card->setStyleSheet(QStringLiteral("#secondFactorCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(Colors::named(u"Raised").name(), Colors::named(u"StageEdge").name()));
    centreLayout->addStretch(1);
    centreLayout->addWidget(card, 0, Qt::AlignHCenter);
    centreLayout->addStretch(1);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(textLabel(L10n::TwoFactor::panelTitle(), Font::scaledTitle2Semibold(), u"Ink", card));
    layout->addWidget(
        textLabel(L10n::App::Mac::zadejteSestimistnyKodZOverovaci(), Font::scaledBody(), u"InkMuted", card));

    m_field = new QLineEdit(card);
    m_field->setPlaceholderText(L10n::App::Mac::t123456());
    m_field->setAccessibleName(L10n::TwoFactor::stepTitle());
    QFont digits = Font::scaledWeight(TextStyle::title2, QFont::Medium);
    digits.setStyleHint(QFont::TypeWriter);
    m_field->setFont(digits);
    applyRoundedTextField(m_field, false, 44);
    layout->addWidget(m_field);

    m_problemLabel = textLabel(QString(), Font::scaledCallout(), u"Warn", card);
    layout->addWidget(m_problemLabel);

    m_verify = new OrbrinButton(L10n::App::Mac::overit(), OrbrinButton::Kind::primary, card);
    m_verify->setControlSize(ControlSize::large);
    m_verify->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A child of the button outside any layout, so refresh has to centre it by hand. The range 0
    // to 0 makes the bar a busy indicator without a percentage.
    m_spinner = new QProgressBar(m_verify);
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(16, 16);
    m_spinner->hide();
    layout->addWidget(m_verify);

    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    layout->addSpacing(4);
    layout->addWidget(divider);
    layout->addSpacing(4);

    m_signOut = new QPushButton(L10n::App::Mac::prihlasitSeJinak(), card);
    m_signOut->setFlat(true);
    m_signOut->setFont(Font::scaledBody());
    m_signOut->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_signOut, 0, Qt::AlignLeft);
    layout->addWidget(
        textLabel(L10n::App::Mac::ztratiliJsteTelefonSAplikaci(), Font::scaledSubheadline(), u"InkSubtle", card));

    stack->addWidget(centre);
    stack->addWidget(background);
    centre->raise();

    connect(m_field, &QLineEdit::textChanged, this, &SecondFactorView::codeChanged);
    connect(m_field, &QLineEdit::returnPressed, this, &SecondFactorView::submit);
    connect(m_verify, &QAbstractButton::clicked, this, &SecondFactorView::submit);
    connect(m_signOut, &QPushButton::clicked, this, [this] { signOut(m_session); });
    refresh();
}

void SecondFactorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
}

// When cleaning alters the text, setText calls this method again before it returns. That nested
// call refreshes and submits, so the outer one must stop there or the work would run twice. This
// relies on cleaned text staying unchanged when it is cleaned again.
void SecondFactorView::codeChanged(const QString& text)
{
    const QString cleaned = OneTimeCode::clean(text);
    m_code = cleaned;
    if (cleaned != text) {
        // Shows the cleaned text; the change comes back here with nothing to do.
        m_field->setText(cleaned);
        return;
    }
    refresh();
    if (OneTimeCode::isComplete(cleaned))
        submit();
}

void SecondFactorView::submit()
{
    // The busy test keeps Return, a click and the automatic submit from starting a second
    // verification while one is running.
    if (m_busy || !OneTimeCode::isComplete(m_code) || !m_session)
        return;
    m_busy = true;
    // An earlier problem stays visible while a new code is typed and goes away here, when the next
    // attempt starts.
    m_problem.reset();
    refresh();
    verify(QPointer<SecondFactorView>(this), m_session, m_code);
}

// Static, with weak pointers and a copy of the code, because the view can be destroyed or the
// field edited while the session is awaited. A session that is already gone takes the same path as
// a refused code.
QCoro::Task<> SecondFactorView::verify(QPointer<SecondFactorView> view, QPointer<SessionModel> session, QString code)
{
    bool refused = false;
    try {
        if (!session)
            throw SignInFailure(SignInProblem::invalidCode);
        co_await session->verifySecondFactor(code);
    } catch (...) {
        refused = true;
    }
    // Nothing of the view may be touched after the await before this test.
    if (!view)
        co_return;
    // clear() runs codeChanged and with it refresh, so the problem and the idle state must be set
    // first; otherwise that refresh would still show the spinner and no message. The code is then
    // empty, which keeps the button disabled until a new one is complete.
    if (refused) {
        view->m_problem = SignInProblem::invalidCode;
        view->m_busy = false;
        view->m_field->clear();
    }
    view->m_busy = false;
    view->refresh();
}

QCoro::Task<> SecondFactorView::signOut(QPointer<SessionModel> session)
{
    if (session)
        co_await session->signOut();
}

void SecondFactorView::refresh()
{
    m_problemLabel->setVisible(m_problem.has_value());
    m_problemLabel->setText(m_problem ? ProblemText::text(*m_problem) : QString());
    // Pins the current width before the label is emptied, so the button does not shrink around the
    // spinner.
    if (m_busy)
        m_verify->setMinimumWidth(m_verify->width());
    m_verify->setText(m_busy ? QString() : L10n::App::Mac::overit());
    m_spinner->setVisible(m_busy);
    m_spinner->move((m_verify->width() - m_spinner->width()) / 2, (m_verify->height() - m_spinner->height()) / 2);
    m_verify->setEnabled(!m_busy && OneTimeCode::isComplete(m_code));
    applyRoundedTextField(m_field, m_field->hasFocus(), 44);
    emit stateChanged();
}
