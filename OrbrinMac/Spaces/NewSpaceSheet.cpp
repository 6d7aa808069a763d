/*
 * Shows the form for a new space as a dialog over a model that it owns. The person's edits go to
 * the model, its changed signal runs refresh(), and refresh() writes the values back into the
 * controls, with m_refreshing keeping those writes from being taken for edits. The first show
 * event loads the choices, and refreshLists() puts them into the combo boxes. submit() asks the
 * model to create the space; if the sheet still exists and was not dismissed, it closes and hands
 * the new id to the callback. An error in the model is shown in one alert at a time.
 */
#include "OrbrinMac/Spaces/NewSpaceSheet.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinKit/Spaces/SpacesNewSpaceModel.h"
#include "OrbrinMac/Design/Cards.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/ErrorAlert.h"
#include "OrbrinMac/Design/Formatting.h"
#include "OrbrinMac/Design/GlassSegmentedPicker.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Design/Spaces.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "OrbrinMac/Spaces/SpaceLookPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

namespace New = L10n::SpacesApp::New;

// Plain text is set because a QLabel otherwise guesses the format, and a template description that
// looks like markup would be rendered as such.
QLabel* calloutLabel(QWidget* parent, bool muted = true)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Font::scaledCallout());
    if (muted) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Colors::named(u"InkMuted"));
        label->setPalette(palette);
    }
    return label;
}

// One group of the form: an optional header over a card.
QVBoxLayout* addSection(QVBoxLayout* form, QWidget* parent, const std::optional<QString>& header,
                        QWidget** holder = nullptr)
{
    // The box holds the header and the card together, so a caller that asks for it through holder
    // can hide the whole group at once. The returned layout is the inside of the card, where the
    // rows go.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (header) {
        auto* title = WebMenuItems::caption(*header, box);
        column->addWidget(title);
    }
    auto* card = new GlassCard(12, box);
    column->addWidget(card);
    form->addWidget(box);
    if (holder)
        *holder = box;
    return card->content();
}

// The template line with the name and the count, one Czech key per plural form.
QString templateLine(const char* ending, const QString& name, qint64 count)
{
    // The ending is part of the key, so each plural form is looked up as a whole sentence, such as
    // "Šablona: %@ · %lld položky". The endings hold Czech letters, hence fromUtf8().
    return L10nTable::literal(QStringLiteral("Šablona: %@ · %lld") + QString::fromUtf8(ending),
                              {L10nTable::Argument::text(name), L10nTable::Argument::number(count)});
}

} // namespace

// Builds the controls, connects them and then calls refresh() once, which fills in the model's
// values. The date passed as today is just the starting value of the date editor; the model gets a
// due date only through applyDue().
NewSpaceSheet::NewSpaceSheet(std::unique_ptr<SpacesNewSpaceModel> model, Created onCreated, QWidget* parent,
                             QDate today)
    : QDialog(parent), m_model(std::move(model)), m_onCreated(std::move(onCreated))
{
    setObjectName(QStringLiteral("spaces.newSpace"));
    setWindowTitle(L10n::SpacesApp::newSpace());
    // Blocks the parent window while open, but not the other windows of the application.
    setWindowModality(Qt::WindowModal);
    setMinimumSize(500, 480);
    setMaximumWidth(760);
    resize(560, 640);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* formWidget = new QWidget(scroll);
    auto* form = new QVBoxLayout(formWidget);
    form->setContentsMargins(24, 24, 24, 8);
    form->setSpacing(16);
    scroll->setWidget(formWidget);
    outer->addWidget(scroll, 1);

    // Name and look.
    QVBoxLayout* first = addSection(form, formWidget, std::nullopt);
    auto* nameRow = new QHBoxLayout();
    nameRow->setSpacing(16);
    // An empty layout that keeps the place in front of the name: refresh() deletes the tile and
    // adds a new one here when the look changes.
    m_tileSlot = new QVBoxLayout();
    m_tileSlot->setContentsMargins(0, 0, 0, 0);
    nameRow->addLayout(m_tileSlot);
    m_name = new QLineEdit(formWidget);
    m_name->setObjectName(QStringLiteral("spaces.newSpace.name"));
    m_name->setAccessibleName(L10n::SpacesApp::Details::name());
    m_name->setPlaceholderText(New::namePlaceholder());
    m_name->setMinimumHeight(32);
    nameRow->addWidget(m_name, 1);
    first->addLayout(nameRow);
    m_look = new SpaceLookPicker(m_model->color(), m_model->icon(), formWidget);
    first->addWidget(m_look);

    // For whom.
    QVBoxLayout* second = addSection(form, formWidget, New::forWhom());
    // Holds the place of the kind picker in the same way, since rebuildKindPicker() may replace
    // it.
    m_kindSlot = new QVBoxLayout();
    m_kindSlot->setContentsMargins(0, 0, 0, 0);
    second->addLayout(m_kindSlot);
    m_kindCaption = calloutLabel(formWidget);
    second->addWidget(m_kindCaption);
    // A widget of its own, so that the label and the combo box can be hidden together for kinds
    // without a company.
    m_companyRow = new QWidget(formWidget);
    auto* companyForm = new QFormLayout(m_companyRow);
    companyForm->setContentsMargins(0, 0, 0, 0);
    m_company = new QComboBox(m_companyRow);
    m_company->setObjectName(QStringLiteral("spaces.newSpace.company"));
    m_company->setAccessibleName(New::company());
    companyForm->addRow(New::company(), m_company);
    second->addWidget(m_companyRow);

    // Project.
    QVBoxLayout* third = addSection(form, formWidget, std::nullopt, &m_projectSection);
    auto* projectRow = new QHBoxLayout();
    auto* projectText = new QVBoxLayout();
    projectText->addWidget(new QLabel(New::asProject(), formWidget));
    auto* projectDesc = calloutLabel(formWidget);
    projectDesc->setText(New::asProjectDesc());
    projectText->addWidget(projectDesc);
    projectRow->addLayout(projectText, 1);
    m_project = new QCheckBox(formWidget);
    m_project->setObjectName(QStringLiteral("spaces.newSpace.project"));
    m_project->setAccessibleName(New::asProject());
    projectRow->addWidget(m_project);
    third->addLayout(projectRow);
    m_projectDetails = new QWidget(formWidget);
    auto* details = new QFormLayout(m_projectDetails);
    details->setContentsMargins(0, 0, 0, 0);
    m_hasDue = new QCheckBox(New::due(), m_projectDetails);
    m_hasDue->setObjectName(QStringLiteral("spaces.newSpace.hasDue"));
    details->addRow(m_hasDue);
    m_due = new QDateEdit(today, m_projectDetails);
    m_due->setObjectName(QStringLiteral("spaces.newSpace.due"));
    m_due->setAccessibleName(New::due());
    m_due->setCalendarPopup(true);
    m_due->setVisible(false);
    details->addRow(New::due(), m_due);
    m_lead = new QComboBox(m_projectDetails);
    m_lead->setObjectName(QStringLiteral("spaces.newSpace.lead"));
    m_lead->setAccessibleName(New::lead());
    details->addRow(New::lead(), m_lead);
    m_teamLabel = new OrbrinButton(New::addToTeam(), OrbrinButton::Kind::quiet);
    m_teamLabel->setToolTip(New::addToTeam());
    m_teamLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_teamMenu = new WebMenu(
        m_teamLabel,
        [this](WebMenuColumn& column) {
            // The entries come from the staff at the time the column is filled. Until there are
            // options, nobody is left out; after that the member whose id is options->me is
            // skipped.
            const auto& options = m_model->options();
            const QList<QString> team = m_model->team();
            for (const SpacesStaff& member : m_model->staff()) {
                if (options && member.id == options->me)
                    continue;
                WebMenuButton::Options look;
                look.checked = team.contains(member.id);
                // Copied for the handler, which runs after the loop and its reference to the
                // member are gone.
                const QString id = member.id;
                column.add(new WebMenuButton(member.name, look, [this, id] {
                    // Reads the team again at the click instead of using the list from when the
                    // column was filled, so several toggles in a row add up.
                    m_model->setTeam(toggledMember(m_model->team(), id));
                }));
            }
        },
        WebMenuPlacement::Edge::leading, std::nullopt, m_projectDetails);
    m_teamMenu->setObjectName(QStringLiteral("spaces.newSpace.team"));
    details->addRow(New::team(), m_teamMenu);
    third->addWidget(m_projectDetails);
    // Set before the signals are connected, so the starting values are not sent back to the model
    // as edits.
    m_projectDetails->setVisible(m_model->project());
    m_project->setChecked(m_model->project());

    // Start from.
    QVBoxLayout* fourth = addSection(form, formWidget, New::startFrom());
    auto* templateForm = new QFormLayout();
    templateForm->setContentsMargins(0, 0, 0, 0);
    m_template = new QComboBox(formWidget);
    m_template->setObjectName(QStringLiteral("spaces.newSpace.template"));
    m_template->setAccessibleName(New::startFrom());
    templateForm->addRow(New::startFrom(), m_template);
    fourth->addLayout(templateForm);
    m_templateDescription = calloutLabel(formWidget);
    fourth->addWidget(m_templateDescription);
    m_templateSummary = calloutLabel(formWidget, false);
    fourth->addWidget(m_templateSummary);
    form->addStretch(1);

    // Footer.
    auto* footer = new QHBoxLayout();
    footer->setContentsMargins(24, 24, 24, 24);
    footer->setSpacing(8);
    m_hint = calloutLabel(this);
    // Undoes the wrapping that calloutLabel() turns on, so the hint stays on one line in the
    // footer.
    m_hint->setWordWrap(false);
    footer->addWidget(m_hint);
    footer->addStretch(1);
    m_cancel = new OrbrinButton(L10n::SpacesApp::cancel(), OrbrinButton::Kind::quiet, this);
    m_cancel->setObjectName(QStringLiteral("spaces.newSpace.cancel"));
    footer->addWidget(m_cancel);
    m_create = new OrbrinButton(New::create(), OrbrinButton::Kind::primary, this);
    m_create->setObjectName(QStringLiteral("spaces.newSpace.create"));
    // Measured while the button still has its label. refresh() empties the text during saving, and
    // without this minimum the button could shrink.
    m_create->setMinimumWidth(m_create->sizeHint().width());
    // The layout inside the button keeps the spinner centred at any size, so refresh() only has to
    // show or hide it.
    auto* createContent = new QHBoxLayout(m_create);
    createContent->setContentsMargins(0, 0, 0, 0);
    m_busy = new QProgressBar(m_create);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedSize(16, 16);
    m_busy->setVisible(false);
    createContent->addWidget(m_busy, 0, Qt::AlignCenter);
    footer->addWidget(m_create);
    outer->addLayout(footer);

    // The controls write the form; the model's changes redraw the sheet.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->setName(text); });
    connect(m_name, &QLineEdit::returnPressed, this, &NewSpaceSheet::submit);
    connect(m_look, &SpaceLookPicker::colorPicked, this, [this](const QString& color) { m_model->setColor(color); });
    connect(m_look, &SpaceLookPicker::iconPicked, this, [this](const QString& icon) { m_model->setIcon(icon); });
    // activated is sent for a choice by the person and not for setCurrentIndex(), so
    // refreshLists() can set the row without a guard. The first row carries no data, so its
    // QVariant is invalid and the model gets no company.
    connect(m_company, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_company->itemData(index);
        m_model->setCompanyId(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    // toggled is also sent when refresh() calls setChecked(), hence the guard.
    connect(m_project, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing)
            m_model->setProject(on);
    });
    // Needs no guard, because refresh() does not touch the due date controls.
    connect(m_hasDue, &QCheckBox::toggled, this, [this] { applyDue(); });
    // A change of date counts only while the box is ticked; otherwise it would give the space a
    // due date nobody asked for.
    connect(m_due, &QDateEdit::dateChanged, this, [this] {
        if (m_hasDue->isChecked())
            applyDue();
    });
    connect(m_lead, &QComboBox::activated, this,
            [this](int index) { m_model->setOwnerId(m_lead->itemData(index).toString()); });
    // As with the company, the first row has no data and stands for no template.
    connect(m_template, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_template->itemData(index);
        m_model->setTemplateId(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_create, &QAbstractButton::clicked, this, &NewSpaceSheet::submit);
    // Connected after all the controls exist, since refresh() uses nearly every one of them.
    connect(m_model.get(), &SpacesNewSpaceModel::changed, this, &NewSpaceSheet::refresh);
    refresh();
}

// Defined here because the unique_ptr needs the complete type of the model to delete it, and this
// file includes it.
NewSpaceSheet::~NewSpaceSheet() = default;

// Cancel, Escape and closing the window all arrive here. A creation already under way is not
// stopped; the flag just makes runCreate() drop its result.
void NewSpaceSheet::reject()
{
    m_dismissed = true;
    QDialog::reject();
}

// Leading and repeated blanks are skipped, so "  Ada B" gives "Ada". A name made of blanks only
// has no words and comes back unchanged.
QString NewSpaceSheet::firstName(const QString& name)
{
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? name : words.first();
}

// The names follow the order of the staff list, not the order in which they were picked. Ids that
// no staff member has are left out, and if no name remains, the button shows its invitation.
QString NewSpaceSheet::teamLabel(const QList<SpacesStaff>& staff, const QList<QString>& team)
{
    QStringList names;
    for (const SpacesStaff& member : staff)
        if (team.contains(member.id))
            names.append(firstName(member.name));
    if (names.isEmpty())
        return New::addToTeam();
    return names.join(QStringLiteral(", "));
}

// Works on its own copy of the list and returns it, so the caller decides when the model changes.
// A new id goes to the end; a known one is removed even if it is listed twice.
QList<QString> NewSpaceSheet::toggledMember(QList<QString> team, const QString& id)
{
    if (team.contains(id))
        team.removeAll(id);
    else
        team.append(id);
    return team;
}

// Czech has one form for 1, one for 2 to 4 and one for the other whole numbers: 1 položka, 3
// položky, 5 položek. All three lines are built first and pluralForm() picks one by the count.
QString NewSpaceSheet::templateSummary(const SpacesTemplate& chosen)
{
    const int count = SpacesTemplateNode::total(chosen.items);
    return pluralForm(count, templateLine(" položka", chosen.name, count), templateLine(" položky", chosen.name, count),
                      templateLine(" položek", chosen.name, count));
}

QString NewSpaceSheet::kindCaption(SpaceKind kind)
{
    switch (kind) {
    case SpaceKind::client: return New::KindDesc::client();
    case SpaceKind::internal: return New::KindDesc::internal();
    case SpaceKind::personal: return L10n::SpacesApp::Detail::onlyYou();
    }
    // For a value outside the enum the caption is simply empty.
    return {};
}

QString NewSpaceSheet::footerHint(SpaceKind kind)
{
    switch (kind) {
    case SpaceKind::client: return New::guestsLater();
    case SpaceKind::internal: return New::internalHint();
    case SpaceKind::personal: return New::personalHint();
    }
    return {};
}

// A dialog can get several show events, so the flag makes sure the choices are loaded once.
void NewSpaceSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    runLoad();
}

// Return is handled here before QDialog can use it to press a default button, and it submits. The
// other keys go on to QDialog, where Escape leads to reject().
void NewSpaceSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        return;
    }
    QDialog::keyPressEvent(event);
}

QCoro::Task<> NewSpaceSheet::runLoad()
{
    // The sheet may be deleted while the load is pending. The weak pointer lives in the coroutine,
    // so it can still be asked afterwards, before any member is used.
    QPointer<NewSpaceSheet> self(this);
    SpacesNewSpaceModel* model = m_model.get();
    co_await model->load();
    // The name takes the focus once the choices are there, also after a failure.
    if (self)
        m_name->setFocus();
}

// Return reaches this even while the button is disabled, so the model is asked again.
void NewSpaceSheet::submit()
{
    if (!m_model->canSave())
        return;
    runCreate();
}

QCoro::Task<> NewSpaceSheet::runCreate()
{
    // As in runLoad(), no member may be read after the co_await until this pointer has been
    // checked; the check below therefore tests it first.
    QPointer<NewSpaceSheet> self(this);
    SpacesNewSpaceModel* model = m_model.get();
    const std::optional<QString> id = co_await model->create();
    // A sheet dismissed meanwhile reports nothing.
    if (!self || !id || m_dismissed)
        co_return;
    // Closing the sheet can lead to its deletion, and m_onCreated would go with it. The copy and
    // the id live in the coroutine, so the callback can still be called after accept().
    const Created onCreated = m_onCreated;
    accept();
    if (onCreated)
        onCreated(*id);
}

// Serves both the box and the date editor. Clearing the box removes the due date from the model,
// but the editor keeps its date, so ticking the box again brings the same day back.
void NewSpaceSheet::applyDue()
{
    if (m_hasDue->isChecked()) {
        const QDate day = m_due->date();
        m_model->setDueOn(CalendarDay {day.year(), day.month(), day.day()});
    } else {
        m_model->setDueOn(std::nullopt);
    }
    m_due->setVisible(m_hasDue->isChecked());
    // The label was made by the form layout and is a separate widget, so hiding the editor leaves
    // it on screen unless it is hidden too.
    if (auto* form = qobject_cast<QFormLayout*>(m_projectDetails->layout()))
        if (auto* label = form->labelForField(m_due))
            label->setVisible(m_hasDue->isChecked());
}

// The picker gets its options when it is made, so it is replaced only when the personal kind
// becomes available or stops being so. In the usual case just the selection is moved.
void NewSpaceSheet::rebuildKindPicker()
{
    const bool personal = m_model->personalAllowed();
    if (m_kindPicker && m_kindPickerPersonal == personal) {
        m_kindPicker->setSelection(static_cast<int>(m_model->kind()));
        return;
    }
    // Deleting the widget also takes it out of the slot's layout; on the first run the pointer is
    // null and delete does nothing.
    delete m_kindPicker;
    QList<GlassSegmentedPicker::Option> options {
        {static_cast<int>(SpaceKind::client), L10n::SpacesApp::KindLabel::client(), OrbrinIcon::Name::users},
        {static_cast<int>(SpaceKind::internal), L10n::SpacesApp::Chips::internal(), OrbrinIcon::Name::lock},
    };
    if (personal)
        options.append({static_cast<int>(SpaceKind::personal), L10n::SpacesApp::Chips::personal(),
                        OrbrinIcon::Name::user});
    m_kindPicker = new GlassSegmentedPicker(New::forWhom(), options, static_cast<int>(m_model->kind()),
                                            GlassSegmentedPicker::Appearance::system);
    m_kindPicker->setObjectName(QStringLiteral("spaces.newSpace.kind"));
    m_kindSlot->addWidget(m_kindPicker);
    m_kindPickerPersonal = personal;
    // The options carry the enum value as a number, which is turned back into a SpaceKind here.
    // The guard ignores selections set by refresh().
    connect(m_kindPicker, &GlassSegmentedPicker::selectionChanged, this, [this](const QVariant& value) {
        if (!m_refreshing)
            m_model->setKind(static_cast<SpaceKind>(value.toInt()));
    });
}

// Each list is turned into one string of ids and names, and its combo box is refilled only when
// that string changes. An edit elsewhere in the form thus leaves the rows alone, while the current
// row is set on every pass.
void NewSpaceSheet::refreshLists()
{
    // Companies: none first, then the ones that may be chosen.
    QString signature;
    const QList<SpacesCompany> companies = m_model->companies();
    // The line break after each part keeps different lists apart: id "ab" with name "c" and id "a"
    // with name "bc" would otherwise both give "abc".
    for (const SpacesCompany& company : companies)
        signature += company.id + QLatin1Char('\n') + company.name + QLatin1Char('\n');
    // With no companies the signature is empty, so it may show no change on the first pass; the
    // count makes sure that the "none" row is still added.
    if (signature != m_companySignature || m_company->count() == 0) {
        m_companySignature = signature;
        m_company->clear();
        m_company->addItem(New::noCompany());
        for (const SpacesCompany& company : companies)
            m_company->addItem(company.name, company.id);
    }
    const auto companyId = m_model->companyId();
    // findData() gives -1 for a company that is no longer listed, and max() turns that into row 0,
    // no company.
    m_company->setCurrentIndex(companyId ? std::max(0, m_company->findData(*companyId)) : 0);

    // Lead: the staff; the shown value is the chosen owner or the person.
    signature.clear();
    const QList<SpacesStaff> staff = m_model->staff();
    for (const SpacesStaff& member : staff)
        signature += member.id + QLatin1Char('\n') + member.name + QLatin1Char('\n');
    // There is no fixed first row here, so an empty staff list rightly leaves the box empty and no
    // count is needed.
    if (signature != m_leadSignature) {
        m_leadSignature = signature;
        m_lead->clear();
        for (const SpacesStaff& member : staff)
            m_lead->addItem(member.name, member.id);
    }
    const auto owner = m_model->owner();
    // Here -1 is kept: with no owner, or one who is not on the staff, the box shows no selection
    // instead of somebody else.
    m_lead->setCurrentIndex(owner ? m_lead->findData(*owner) : -1);

    // Templates: blank first.
    signature.clear();
    const QList<SpacesTemplate> templates = m_model->templates();
    for (const SpacesTemplate& entry : templates)
        signature += entry.id + QLatin1Char('\n') + entry.name + QLatin1Char('\n');
    if (signature != m_templateSignature || m_template->count() == 0) {
        m_templateSignature = signature;
        m_template->clear();
        m_template->addItem(New::blank());
        for (const SpacesTemplate& entry : templates)
            m_template->addItem(entry.name, entry.id);
    }
    const auto templateId = m_model->templateId();
    // A template that is not in the list falls back to row 0, the blank start.
    m_template->setCurrentIndex(templateId ? std::max(0, m_template->findData(*templateId)) : 0);
}

void NewSpaceSheet::refresh()
{
    // Tells the project box and the kind picker that changes from here on are not edits. It is a
    // plain flag and not a counter, so a nested refresh() would lower it too early.
    m_refreshing = true;
    const SpacesNewSpaceModel& model = *m_model;

    // The tile is made anew only when the colour or the icon differs from the last one, so typing
    // a name does not rebuild it.
    if (!m_tile || m_tileLook != std::pair(model.color(), model.icon())) {
        m_tileLook = {model.color(), model.icon()};
        delete m_tile;
        m_tile = new SpaceTile(EnumText::from<LabelColor>(model.color()), model.icon(), 48, 12);
        m_tileSlot->addWidget(m_tile);
    }
    // setText() puts the cursor at the end. Typed text comes back from the model through this very
    // line, so without the comparison an edit in the middle of the name would lose its place.
    if (m_name->text() != model.name())
        m_name->setText(model.name());
    m_look->setColor(model.color());
    m_look->setIcon(model.icon());

    rebuildKindPicker();
    m_kindCaption->setText(kindCaption(model.kind()));
    m_companyRow->setVisible(model.kind() == SpaceKind::client);
    refreshLists();

    // For a personal space the whole section goes, including the details inside it, whatever the
    // project box says.
    m_projectSection->setVisible(model.kind() != SpaceKind::personal);
    m_project->setChecked(model.project());
    m_projectDetails->setVisible(model.project());
    m_teamLabel->setText(teamLabel(model.staff(), model.team()));

    const auto chosen = model.chosenTemplate();
    m_templateDescription->setVisible(chosen.has_value());
    m_templateSummary->setVisible(chosen.has_value());
    if (chosen) {
        m_templateDescription->setText(chosen->description);
        m_templateSummary->setText(templateSummary(*chosen));
    }

    m_hint->setText(footerHint(model.kind()));
    m_create->setEnabled(model.canSave());
    // The label gives way to the spinner while saving, and canSave() decides separately whether
    // the button can be pressed.
    m_create->setText(model.saving() ? QString() : New::create());
    m_busy->setVisible(model.saving());
    m_refreshing = false;
    // Comes after the flag is lowered, so opening or closing the alert lies outside the guarded
    // part.
    refreshError();
}

// Runs after every refresh() and matches the alert to the model: no error closes an open alert,
// and an error opens one. While an alert is up it stays as it is, so repeated changes do not stack
// new ones.
void NewSpaceSheet::refreshError()
{
    const auto& error = m_model->error();
    if (!error) {
        if (m_alert)
            m_alert->close();
        return;
    }
    if (m_alert)
        return;
    // The sheet owns the model, so as long as self is set the plain pointer is valid as well. The
    // callback checks self because the alert might outlast the sheet.
    SpacesNewSpaceModel* model = m_model.get();
    QPointer<NewSpaceSheet> self(this);
    m_alert = ErrorAlert::present(this, *error, {[self, model] {
                                                     if (self)
                                                         model->setError(std::nullopt);
                                                 },
                                                 {}});
}
