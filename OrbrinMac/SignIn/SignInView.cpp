/*
 * Builds the card shown before sign-in and drives it from one state struct. Typed text, focus
 * changes, mode links and the results of session calls are written to m_state, and refresh() then
 * redraws the widgets from it, so the handlers do not show or hide parts themselves. submit() and
 * startDemo() raise a flag, start a coroutine with copies of their inputs and weak pointers, and
 * the flag falls again when the call ends, if the view still exists. The session adds two inputs
 * of its own, whether registration is open and a link problem, and their change signals also lead
 * to refresh().
 */
#include "OrbrinMac/SignIn/SignInView.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinCore/Localisation/L10n/Personalization.h"
#include "OrbrinCore/Localisation/L10n/Site.h"
#include "OrbrinCore/Rules/SignInRules.h"
#include "OrbrinKit/Session/SessionModel.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/SignIn/AutoFillField.h"
#include "OrbrinMac/SignIn/SignInChrome.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The product's public web site, home of the terms and the privacy policy.
constexpr const char* publicSite = "https://orbrin.cz";

// The colour is looked up by its design name and set on a copy of the palette; the copy has no
// effect until setPalette() hands it back.
QLabel* wrappingLabel(QWidget* parent, const QFont& font, QStringView color)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Colors::named(color));
    label->setPalette(palette);
    return label;
}

// The colour is written as text into the style sheet, and QColor::name() gives #rrggbb, so an
// alpha value would not get through.
QPushButton* linkButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Font::scaledBody());
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; }")
                              .arg(Colors::named(u"Ink").name()));
    return button;
}

} // namespace

namespace SignInLogic {

// Asked twice: refresh() uses it to enable the button, and submit() asks again because Return in a
// field does not go through the button.
bool canSubmit(const State& state)
{
    if (state.busy || state.startingDemo)
        return false;
    // Every mode needs an e-mail. The text is not trimmed, so a single blank passes here.
    if (state.email.isEmpty())
        return false;
    // The password rules apply to sign-up alone. Signing in takes any password that is not empty,
    // so one that is too short for sign-up is still sent.
    switch (state.mode) {
    case Mode::magicLink:
    case Mode::resetPassword:
        return true;
    case Mode::password:
        return !state.password.isEmpty();
    case Mode::signUp:
        return !state.fullName.isEmpty() && PasswordRules::check(state.password).isValid();
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new mode is not handled.
    return false;
}

// The territory plays no part: en_GB and en_US both give "en", while de_DE gives "cs" just as
// cs_CZ does.
QString languageCode(const QLocale& locale)
{
    return locale.language() == QLocale::English ? QStringLiteral("en") : QStringLiteral("cs");
}

// refresh() takes the visibility of the name and the password from this list. The e-mail is in the
// list of every mode, so refresh() does not toggle it; a mode without it would need that added.
QList<Field> fields(Mode mode)
{
    switch (mode) {
    case Mode::password: return {Field::email, Field::password};
    case Mode::magicLink:
    case Mode::resetPassword: return {Field::email};
    case Mode::signUp: return {Field::name, Field::email, Field::password};
    }
    return {};
}

} // namespace SignInLogic

// The order matters: the widgets are made first, then the signals are connected, and refresh()
// comes last because it uses nearly all of the widget members. Calling it earlier would read
// pointers that are not set yet.
SignInView::SignInView(SessionModel* session, QWidget* parent) : QWidget(parent), m_session(session)
{
    auto* stack = new QStackedLayout(this);
    // StackAll keeps both pages visible at once, so the backdrop shows behind the form instead of
    // being swapped out for it.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* background = new AuthBackground(this);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page grows with the viewport, which gives the stretches below room to centre the column;
    // when the content is taller than the window, it scrolls.
    scroll->setWidgetResizable(true);
    // The scroll area, its viewport and the page must all leave their background unpainted,
    // otherwise they would cover the backdrop.
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 48, 0, 0);
    // This stretch and its equal below the column centre the column in the free height. The demo
    // button is added after the second one and so ends up at the bottom.
    pageLayout->addStretch(1);
    auto* column = new QWidget(page);
    column->setFixedWidth(380);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(32);
    pageLayout->addWidget(column, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);

    columnLayout->addWidget(new BrandLockup(column));

    // ---- the card
    auto* card = new QFrame(column);
    card->setObjectName(QStringLiteral("signInCard"));
    // The object name in the selector keeps the fill and the border on the card itself;
    // declarations without a selector would also reach its child widgets.
    card->setStyleSheet(QStringLiteral("#signInCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(Colors::named(u"Raised").name(), Colors::named(u"StageEdge").name()));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(12);
    m_title = wrappingLabel(card, Font::scaledTitle2Semibold(), u"Ink");
    m_subtitle = wrappingLabel(card, Font::scaledBody(), u"InkMuted");
    cardLayout->addWidget(m_title);
    cardLayout->addWidget(m_subtitle);

    m_form = new QWidget(card);
    auto* formLayout = new QVBoxLayout(m_form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(12);
    const auto makeField = [this](const QString& placeholder, bool secure) {
        auto* edit = new AutoFillField(placeholder, secure, m_form);
        // The filter reports focus changes to eventFilter(), which keeps m_state.focus in step
        // with the keyboard focus.
        edit->installEventFilter(this);
        // refresh() applies the frame again with the same height of 40, so the two values must be
        // changed together.
        applyRoundedTextField(edit, false, 40);
        return edit;
    };
    m_name = makeField(L10n::Personalization::fullName(), false);
    m_email = makeField(L10n::Auth::email(), false);
    m_password = makeField(L10n::Auth::password(), true);
    formLayout->addWidget(m_name);
    formLayout->addWidget(m_email);
    formLayout->addWidget(m_password);

    m_checklist = new QWidget(m_form);
    auto* checklistLayout = new QHBoxLayout(m_checklist);
    checklistLayout->setContentsMargins(0, 0, 0, 0);
    checklistLayout->setSpacing(16);
    // The order is fixed: refresh() sets the marks by index, 0 for the length, 1 for a letter and
    // 2 for a digit.
    for (const QString& title : {L10n::App::Mac::aspon10Znaku(), L10n::App::Mac::pismeno(), L10n::App::Mac::cislici()}) {
        auto* mark = new RuleMark(title, m_checklist);
        m_rules.push_back(mark);
        checklistLayout->addWidget(mark);
    }
    checklistLayout->addStretch(1);
    formLayout->addWidget(m_checklist);

    m_problem = wrappingLabel(m_form, Font::scaledCallout(), u"Warn");
    formLayout->addWidget(m_problem);

    // The label stays empty here, since refresh() chooses it by the mode.
    m_submit = new OrbrinButton(QString(), OrbrinButton::Kind::primary, m_form);
    m_submit->setControlSize(ControlSize::large);
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_submitSpinner = new QProgressBar(m_submit);
    // A range from 0 to 0 turns the bar into an indeterminate indicator. It is a child of the
    // button but in no layout, so refresh() has to place it by hand.
    m_submitSpinner->setRange(0, 0);
    m_submitSpinner->setTextVisible(false);
    m_submitSpinner->setFixedSize(16, 16);
    m_submitSpinner->hide();
    formLayout->addWidget(m_submit);

    m_consent = wrappingLabel(m_form, Font::scaledSubheadline(), u"InkSubtle");
    m_consent->setTextFormat(Qt::RichText);
    m_consent->setOpenExternalLinks(true);
    // One arg() call fills both links, because it replaces every occurrence of the lowest numbered
    // marker.
    m_consent->setText(tr("Vytvořením účtu souhlasíte s <a href=\"%1/terms\">podmínkami</a> a "
                          "<a href=\"%1/privacy\">zásadami ochrany soukromí</a>.")
                           .arg(QLatin1String(publicSite)));
    formLayout->addWidget(m_consent);
    cardLayout->addWidget(m_form);

    // Takes turns with m_form inside the card: refresh() shows exactly one of the two.
    m_confirmation = new QFrame(card);
    m_confirmation->setObjectName(QStringLiteral("signInSent"));
    m_confirmation->setStyleSheet(QStringLiteral("#signInSent { background: %1; border-radius: 12px; }")
                                      .arg(Colors::named(u"GroupedCard").name()));
    auto* sentLayout = new QHBoxLayout(m_confirmation);
    sentLayout->setContentsMargins(12, 12, 12, 12);
    sentLayout->setSpacing(8);
    sentLayout->addWidget(new OrbrinIconView(OrbrinIcon::Name::mail, 20, false, m_confirmation), 0, Qt::AlignTop);
    m_confirmationText = wrappingLabel(m_confirmation, Font::scaledBody(), u"Ink");
    sentLayout->addWidget(m_confirmationText, 1);
    cardLayout->addWidget(m_confirmation);
    columnLayout->addWidget(card);

    // ---- the links
    auto* links = new QWidget(column);
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->setSpacing(8);
    m_linkMagic = linkButton(L10n::App::Mac::prihlasitSeOdkazemZE(), links);
    m_linkForgot = linkButton(L10n::Auth::forgotTitle(), links);
    m_registrationRow = new QWidget(links);
    auto* rowLayout = new QHBoxLayout(m_registrationRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);
    rowLayout->addStretch(1);
    rowLayout->addWidget(wrappingLabel(m_registrationRow, Font::scaledBody(), u"InkMuted"));
    // Item 0 is the stretch, so the label is item 1. Putting anything before it in the row would
    // make this cast hit the wrong item.
    static_cast<QLabel*>(rowLayout->itemAt(1)->widget())->setText(L10n::App::Mac::nemateUcet());
    auto* signUpLink = linkButton(L10n::Auth::signUp(), m_registrationRow);
    // visibleLinks() finds the button by this name, as no member points to it.
    signUpLink->setObjectName(QStringLiteral("signUpLink"));
    signUpLink->setFont(Font::scaledBodySemibold());
    rowLayout->addWidget(signUpLink);
    rowLayout->addStretch(1);
    m_closedNote = wrappingLabel(links, Font::scaledCallout(), u"InkMuted");
    m_closedNote->setTextFormat(Qt::RichText);
    m_closedNote->setOpenExternalLinks(true);
    m_closedNote->setAlignment(Qt::AlignCenter);
    m_closedNote->setContentsMargins(12, 12, 12, 12);
    m_closedNote->setText(RegistrationNotice::html(L10n::App::Mac::orbrinSpoustimeProVerejnost()));
    m_closedNote->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 12px; }")
                                    .arg(Colors::named(u"GroupedCard").name()));
    m_linkBack = linkButton(L10n::App::Mac::zpetNaPrihlaseniHeslem(), links);
    // The casts give the list one element type. The note gets no alignment and so fills the width
    // of the column, while the links keep their own width and are centred.
    for (QWidget* w : {static_cast<QWidget*>(m_linkMagic), static_cast<QWidget*>(m_linkForgot), m_registrationRow,
                       static_cast<QWidget*>(m_closedNote), static_cast<QWidget*>(m_linkBack)})
        linksLayout->addWidget(w, 0, w == m_closedNote ? Qt::Alignment() : Qt::AlignHCenter);
    columnLayout->addWidget(links);

    // ---- the demo button
    m_demo = new OrbrinButton(L10n::Site::Ui::demo(), OrbrinButton::Kind::quiet, page);
    m_demo->setOrbrinIcon(OrbrinIcon::Name::sparkles);
    m_demo->setToolTip(L10n::App::Mac::ukazkovaAgenturaJenProVas());
    pageLayout->addWidget(m_demo, 0, Qt::AlignHCenter);
    pageLayout->addSpacing(24);

    scroll->setWidget(page);
    // The first widget added becomes the current one, and StackAll keeps the current one in front;
    // the backdrop goes in second, behind it.
    stack->addWidget(scroll);
    stack->addWidget(background);
    scroll->raise();

    // ---- behaviour
    const auto bind = [this](AutoFillField* edit, QString SignInLogic::State::*member, Field which) {
        // The member pointer names the string of m_state that this field fills. It is captured by
        // value because the connection outlives the call to bind. Each edit runs refresh(), which
        // brings the button and the checklist up to date.
        connect(edit, &AutoFillField::boundTextChanged, this, [this, member](const QString& text) {
            m_state.*member = text;
            refresh();
        });
        connect(edit, &AutoFillField::submitted, this, [this, which] { returnIn(which); });
    };
    bind(m_name, &SignInLogic::State::fullName, Field::name);
    bind(m_email, &SignInLogic::State::email, Field::email);
    bind(m_password, &SignInLogic::State::password, Field::password);
    connect(m_submit, &QAbstractButton::clicked, this, &SignInView::submit);
    connect(m_demo, &QAbstractButton::clicked, this, &SignInView::startDemo);
    connect(m_linkMagic, &QPushButton::clicked, this, [this] { switchMode(Mode::magicLink); });
    connect(m_linkForgot, &QPushButton::clicked, this, [this] { switchMode(Mode::resetPassword); });
    connect(signUpLink, &QPushButton::clicked, this, [this] { switchMode(Mode::signUp); });
    connect(m_linkBack, &QPushButton::clicked, this, [this] { switchMode(Mode::password); });
    // The screen can be built without a session: refresh() then treats registration as closed, and
    // submit() and startDemo() return at once.
    if (m_session) {
        connect(m_session, &SessionModel::registrationOpenChanged, this, &SignInView::refresh);
        connect(m_session, &SessionModel::linkProblemChanged, this, &SignInView::refresh);
    }
    refresh();
}

QLineEdit* SignInView::field(Field which) const
{
    switch (which) {
    case Field::name: return m_name;
    case Field::email: return m_email;
    case Field::password: return m_password;
    }
    return m_email;
}

// Uses isHidden() rather than isVisible(), which would be false for every link until the window is
// on screen. In password mode with open registration the list is the magic link, the forgotten
// password and sign-up; in the other modes it holds just the way back.
QList<QPushButton*> SignInView::visibleLinks() const
{
    QList<QPushButton*> shown;
    for (QPushButton* link : {m_linkMagic, m_linkForgot, m_linkBack})
        if (!link->isHidden())
            shown.push_back(link);
    if (!m_registrationRow->isHidden())
        shown.push_back(m_registrationRow->findChild<QPushButton*>(QStringLiteral("signUpLink")));
    return shown;
}

// Runs on every show event, not just the first, so the registration state is asked for again and
// the e-mail takes the focus whichever mode is set.
void SignInView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocusField(Field::email);
    // Not awaited: the coroutine starts at once and goes on by itself, and a change reaches the
    // screen through registrationOpenChanged.
    checkRegistration(m_session);
}

// Mirrors the real focus into the state, so the outline also follows clicks and the Tab key, not
// just setFocusField().
bool SignInView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const std::optional<Field> which = watched == m_name ? std::optional(Field::name)
            : watched == m_email                          ? std::optional(Field::email)
            : watched == m_password                       ? std::optional(Field::password)
                                                          : std::nullopt;
        if (which) {
            // Losing focus clears the state only if it still names this field. When
            // setFocusField() moves from the name to the e-mail, the state already says e-mail as
            // the name reports its loss, and must stay so.
            if (event->type() == QEvent::FocusIn)
                m_state.focus = which;
            else if (m_state.focus == which)
                m_state.focus.reset();
            refresh();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Static and given a weak pointer, so nothing in it depends on the view being alive while the call
// is pending.
QCoro::Task<> SignInView::checkRegistration(QPointer<SessionModel> session)
{
    if (session)
        co_await session->checkRegistration();
}

// Stores the field before moving the focus, which eventFilter() relies on. The closing refresh()
// covers the cases where Qt sends no focus event, such as a field that already has the focus.
void SignInView::setFocusField(std::optional<Field> which)
{
    m_state.focus = which;
    if (which)
        field(*which)->setFocus(Qt::OtherFocusReason);
    refresh();
}

// In sign-up Return goes from the name to the e-mail, then to the password, then submits. With a
// magic link or a reset the e-mail is the last field, so Return there submits directly.
void SignInView::returnIn(Field which)
{
    const Mode mode = m_state.mode;
    if (which == Field::name)
        setFocusField(Field::email);
    else if (which == Field::email && (mode == Mode::password || mode == Mode::signUp))
        setFocusField(Field::password);
    else
        submit();
}

void SignInView::submit()
{
    if (!SignInLogic::canSubmit(m_state) || !m_session)
        return;
    // Must be set before perform() starts: the coroutine runs at once up to its first suspension
    // and may even finish inside the call. Set afterwards, the flag would then never be cleared.
    m_state.busy = true;
    m_state.problem.reset();
    // refresh() falls back to the session's link problem when the state has none, so clearing just
    // the state could bring an old message back.
    m_session->setLinkProblem(std::nullopt);
    refresh();
    perform(QPointer<SignInView>(this), m_session, m_state.mode, m_state.fullName, m_state.email, m_state.password,
            SignInLogic::languageCode(m_locale));
}

// Static, because the view may be destroyed during a co_await; it is reached only through the weak
// pointer at the end. The texts are parameters by value, so typing during the call does not change
// what is sent.
QCoro::Task<> SignInView::perform(QPointer<SignInView> view, QPointer<SessionModel> session, Mode mode,
                                  QString fullName, QString email, QString password, QString language)
{
    bool sent = false;
    bool succeeded = false;
    std::optional<SignInProblem> problem;
    try {
        // A missing session is thrown as a failure, so it takes the same way out as a refused
        // call.
        if (!session)
            throw SignInFailure(SignInProblem::unknown);
        switch (mode) {
        case Mode::password:
            co_await session->signIn(email, password);
            break;
        case Mode::magicLink:
            co_await session->sendMagicLink(email);
            sent = true;
            break;
        case Mode::resetPassword:
            co_await session->sendPasswordReset(email);
            sent = true;
            break;
        case Mode::signUp: {
            // Only checkEmail brings up the confirmation; any other outcome counts as a success
            // without one.
            const auto outcome = co_await session->signUp(fullName, email, password, language);
            sent = outcome == SessionModel::SignUpOutcome::checkEmail;
            break;
        }
        }
        succeeded = true;
    } catch (const SignInFailure& failure) {
        problem = failure.problem;
    } catch (...) {
        // Any other exception must be caught here too, since otherwise finishSubmission() would
        // not run and the card would stay busy.
        problem = SignInProblem::unknown;
    }
    if (view)
        view->finishSubmission(mode, succeeded, sent, problem);
}

// The mode is the one that was submitted, not the current one, since the links still work during
// the call. A magic link sent while the person has moved on to the reset is recorded as a magic
// link, and the reset form stays open.
void SignInView::finishSubmission(Mode mode, bool succeeded, bool sent, std::optional<SignInProblem> problem)
{
    if (succeeded && sent)
        m_state.sent = mode;
    if (!succeeded)
        m_state.problem = problem;
    m_state.busy = false;
    refresh();
}

// The typed texts are kept, so the e-mail carries over from one mode to the next, while both
// sources of a problem are cleared. setFocusField() ends with refresh(), so no separate call is
// needed.
void SignInView::switchMode(Mode mode)
{
    m_state.mode = mode;
    m_state.problem.reset();
    if (m_session)
        m_session->setLinkProblem(std::nullopt);
    setFocusField(mode == Mode::signUp ? Field::name : Field::email);
}

void SignInView::startDemo()
{
    if (m_state.startingDemo || !m_session)
        return;
    // Raised before the coroutine starts, as with busy. canSubmit() also checks it, so no
    // submission can begin while the demo is being prepared.
    m_state.startingDemo = true;
    m_state.problem.reset();
    refresh();
    runDemo(QPointer<SignInView>(this), m_session, SignInLogic::languageCode(m_locale));
}

QCoro::Task<> SignInView::runDemo(QPointer<SignInView> view, QPointer<SessionModel> session, QString language)
{
    std::optional<SignInProblem> problem;
    try {
        if (!session)
            throw SignInFailure(SignInProblem::demoUnavailable);
        co_await session->startDemo(language);
    } catch (const SignInFailure& failure) {
        problem = failure.problem;
    } catch (...) {
        // Unlike in perform(), an unexpected exception is reported as demoUnavailable and not as
        // unknown.
        problem = SignInProblem::demoUnavailable;
    }
    // The view may have gone while the demo was starting, so its state must not be touched before
    // this check.
    if (!view)
        co_return;
    if (problem)
        view->m_state.problem = problem;
    view->m_state.startingDemo = false;
    view->refresh();
}

// Redraws everything from m_state and the session, so it can be called at any time after
// construction. It does not write the text of the input fields. Hiding a focused field moves the
// focus, which can run refresh() again through eventFilter() before this pass ends.
void SignInView::refresh()
{
    const Mode mode = m_state.mode;
    switch (mode) {
    case Mode::password: m_title->setText(L10n::Auth::signIn()); break;
    case Mode::magicLink: m_title->setText(L10n::App::Mac::odkazEMailem()); break;
    case Mode::resetPassword: m_title->setText(L10n::Auth::newPassword()); break;
    case Mode::signUp: m_title->setText(L10n::Auth::signUp()); break;
    }
    m_subtitle->setVisible(mode == Mode::magicLink || mode == Mode::resetPassword);
    m_subtitle->setText(mode == Mode::magicLink ? tr("Pošleme vám odkaz, kterým se přihlásíte bez hesla.")
                                                : tr("Pošleme vám odkaz pro nastavení nového hesla."));

    // An empty optional equals no mode, so the form shows until something was sent. With sent at
    // magicLink, the confirmation appears in that mode and the reset mode still shows its form.
    const bool showsSent = m_state.sent == mode;
    m_form->setVisible(!showsSent);
    m_confirmation->setVisible(showsSent);
    switch (mode) {
    case Mode::password: m_confirmationText->setText(QString()); break;
    case Mode::magicLink: m_confirmationText->setText(L10n::App::Mac::odkazJeNaCesteOtevrete()); break;
    case Mode::resetPassword: m_confirmationText->setText(L10n::App::Mac::pokudKEMailuExistuje()); break;
    case Mode::signUp: m_confirmationText->setText(L10n::App::Mac::potvrdteEMailOdkazemKtery()); break;
    }

    const auto shown = SignInLogic::fields(mode);
    m_name->setVisible(shown.contains(Field::name));
    m_password->setVisible(shown.contains(Field::password));
    for (auto [edit, which] : {std::pair {m_name, Field::name}, std::pair {m_email, Field::email},
                               std::pair {m_password, Field::password}})
        applyRoundedTextField(edit, m_state.focus == which, 40);
    m_checklist->setVisible(mode == Mode::signUp);
    // The same check decides in canSubmit(), so the marks and the button agree in sign-up.
    const auto check = PasswordRules::check(m_state.password);
    m_rules[0]->setMet(check.longEnough);
    m_rules[1]->setMet(check.hasLetter);
    m_rules[2]->setMet(check.hasDigit);

    // A problem from the person's own action comes first; the session's link problem shows only
    // when there is none.
    std::optional<SignInProblem> problem = m_state.problem;
    if (!problem && m_session)
        problem = m_session->linkProblem();
    m_problem->setVisible(problem.has_value());
    m_problem->setText(problem ? ProblemText::text(*problem) : QString());

    QString label;
    switch (mode) {
    case Mode::password: label = tr("Přihlásit se"); break;
    case Mode::magicLink:
    case Mode::resetPassword: label = tr("Poslat odkaz"); break;
    case Mode::signUp: label = tr("Vytvořit účet"); break;
    }
    // While busy the label steps aside for the spinner; the width stays.
    if (m_state.busy)
        m_submit->setMinimumWidth(m_submit->width());
    m_submit->setText(m_state.busy ? QString() : label);
    m_submitSpinner->setVisible(m_state.busy);
    // Centres the spinner by hand: in a button of 300 by 40 the spinner of 16 by 16 goes to 142,
    // 12.
    m_submitSpinner->move((m_submit->width() - m_submitSpinner->width()) / 2,
                          (m_submit->height() - m_submitSpinner->height()) / 2);
    m_submit->setEnabled(SignInLogic::canSubmit(m_state));
    m_consent->setVisible(mode == Mode::signUp);

    // Without a session this is false, so the note takes the place of the sign-up link; in
    // password mode exactly one of the two is shown.
    const bool open = m_session && m_session->registrationOpen();
    m_linkMagic->setVisible(mode == Mode::password);
    m_linkForgot->setVisible(mode == Mode::password);
    m_registrationRow->setVisible(mode == Mode::password && open);
    m_closedNote->setVisible(mode == Mode::password && !open);
    m_linkBack->setVisible(mode != Mode::password);

    m_demo->setText(m_state.startingDemo ? L10n::App::Mac::pripravujemeDemo() : L10n::Site::Ui::demo());
    m_demo->setEnabled(!m_state.busy && !m_state.startingDemo);
    // Sent at the end of every pass, even when nothing has changed, so a receiver should compare
    // before doing costly work.
    emit stateChanged();
}
