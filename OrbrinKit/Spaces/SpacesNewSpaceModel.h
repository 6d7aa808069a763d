#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Records/Space.h"
#include "OrbrinCore/Spaces/SpacesLibrary.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The form behind the new-space sheet: the choices loaded for the
// organisation, the values typed and picked, a chosen template's defaults,
// and the creation through the own API. Main thread. changed() fires when a
// value really changes (every time for the options).
class SpacesNewSpaceModel final : public QObject {
    Q_OBJECT

public:
    // `templateId` and `project` preset the form (the sidebars pass neither).
    explicit SpacesNewSpaceModel(Workplace workplace, std::optional<QString> templateId = std::nullopt,
                                 std::optional<bool> project = std::nullopt, QObject* parent = nullptr);
    ~SpacesNewSpaceModel() override;

    const Workplace& workplace() const { return m_workplace; }
    const std::optional<SpacesNewOptions>& options() const { return m_options; }
    const QString& name() const { return m_name; }
    const QString& color() const { return m_color; }
    const QString& icon() const { return m_icon; }
    SpaceKind kind() const { return m_kind; }
    const std::optional<QString>& companyId() const { return m_companyId; }
    bool project() const { return m_project; }
    const std::optional<CalendarDay>& dueOn() const { return m_dueOn; }
    const std::optional<QString>& ownerId() const { return m_ownerId; }
    const QList<QString>& team() const { return m_team; }
    const std::optional<QString>& templateId() const { return m_templateId; }
    bool saving() const { return m_saving; }
    const std::optional<OrbrinError>& error() const { return m_error; }

    void setName(const QString& name) { set(m_name, name); }
    void setColor(const QString& color) { set(m_color, color); }
    void setIcon(const QString& icon) { set(m_icon, icon); }
    void setKind(SpaceKind kind) { set(m_kind, kind); }
    void setCompanyId(std::optional<QString> id) { set(m_companyId, std::move(id)); }
    void setProject(bool project) { set(m_project, project); }
    void setDueOn(std::optional<CalendarDay> day) { set(m_dueOn, day); }
    void setOwnerId(std::optional<QString> id) { set(m_ownerId, std::move(id)); }
    void setTeam(QList<QString> team) { set(m_team, std::move(team)); }
    // Applies the newly chosen template's look, kind and project flag.
    void setTemplateId(std::optional<QString> id);
    void setError(std::optional<OrbrinError> error) { set(m_error, std::move(error)); }

    // The template named by `templateId` among the loaded ones.
    std::optional<SpacesTemplate> chosenTemplate() const;
    QList<SpacesTemplate> templates() const;
    QList<SpacesStaff> staff() const;
    // Companies without a space, and the chosen one.
    QList<SpacesCompany> companies() const;
    // True until the options say otherwise.
    bool personalAllowed() const;
    // The chosen owner, else the signed-in person.
    std::optional<QString> owner() const;
    // Not saving, options loaded, and at least 2 characters of name.
    bool canSave() const;

    // Loads the choices and applies a preset template.
    QCoro::Task<> load();
    // The new space's id; none when the form cannot be saved or the
    // creation failed (then `error` holds the failure).
    QCoro::Task<std::optional<QString>> create();

signals:
    void changed();

private:
    template <class T>
    void set(T& member, T value)
    {
        if (member == value)
            return;
        member = std::move(value);
        emit changed();
    }
    std::optional<SpacesTemplate> lookup(const std::optional<QString>& id) const;

    Workplace m_workplace;
    std::optional<SpacesNewOptions> m_options;
    QString m_name;
    QString m_color = QStringLiteral("teal");
    QString m_icon = QStringLiteral("globe");
    SpaceKind m_kind = SpaceKind::client;
    std::optional<QString> m_companyId;
    bool m_project = true;
    std::optional<CalendarDay> m_dueOn;
    std::optional<QString> m_ownerId;
    QList<QString> m_team;
    std::optional<QString> m_templateId;
    bool m_saving = false;
    std::optional<OrbrinError> m_error;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
