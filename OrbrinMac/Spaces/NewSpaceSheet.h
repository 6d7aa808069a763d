#pragma once

#include "OrbrinCore/Records/Space.h"
#include "OrbrinCore/Spaces/SpacesLibrary.h"

#include <QCoroTask>
#include <QDate>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class GlassSegmentedPicker;
class OrbrinButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;
class SpaceLookPicker;
class SpaceTile;
class SpacesNewSpaceModel;
class WebMenu;

// The sheet in which a person creates a space: name and look, for whom it
// is, the client company, the project with due day, lead and team, and the
// template to start from. It owns its form model, loads the choices when
// first shown, and after a successful creation closes itself and then
// hands the new space's id to `onCreated`.
class NewSpaceSheet final : public QDialog {
    Q_OBJECT

public:
    using Created = std::function<void(const QString& id)>;

    // `today` is the due day offered first (the device's day by default).
    NewSpaceSheet(std::unique_ptr<SpacesNewSpaceModel> model, Created onCreated, QWidget* parent = nullptr,
                  QDate today = QDate::currentDate());
    ~NewSpaceSheet() override;

    SpacesNewSpaceModel* model() const { return m_model.get(); }

    // The first word of a full name; the whole name when it has none.
    static QString firstName(const QString& name);
    // The chosen members' first names in staff order, or the add prompt.
    static QString teamLabel(const QList<SpacesStaff>& staff, const QList<QString>& team);
    // Removes every occurrence of a chosen member, else appends the member.
    static QList<QString> toggledMember(QList<QString> team, const QString& id);
    // "Šablona: name · n položek" in the form for the number of items.
    static QString templateSummary(const SpacesTemplate& chosen);
    static QString kindCaption(SpaceKind kind);
    static QString footerHint(SpaceKind kind);

    // Runs the create action: nothing unless the form may be saved.
    void submit();
    // Cancel and Escape: closes without reporting a space.
    void reject() override;

    QLineEdit* nameField() const { return m_name; }
    SpaceTile* tile() const { return m_tile; }
    SpaceLookPicker* lookPicker() const { return m_look; }
    GlassSegmentedPicker* kindPicker() const { return m_kindPicker; }
    QLabel* kindCaptionLabel() const { return m_kindCaption; }
    QComboBox* companyPicker() const { return m_company; }
    QWidget* projectSection() const { return m_projectSection; }
    QCheckBox* projectSwitch() const { return m_project; }
    QCheckBox* dueSwitch() const { return m_hasDue; }
    QDateEdit* duePicker() const { return m_due; }
    QComboBox* leadPicker() const { return m_lead; }
    WebMenu* teamMenu() const { return m_teamMenu; }
    OrbrinButton* teamLabelButton() const { return m_teamLabel; }
    QComboBox* templatePicker() const { return m_template; }
    QLabel* templateDescription() const { return m_templateDescription; }
    QLabel* templateSummaryLabel() const { return m_templateSummary; }
    QLabel* hintLabel() const { return m_hint; }
    OrbrinButton* cancelButton() const { return m_cancel; }
    OrbrinButton* createButton() const { return m_create; }
    QMessageBox* errorAlert() const { return m_alert; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> runCreate();
    void refresh();
    void rebuildKindPicker();
    void refreshLists();
    void refreshError();
    void applyDue();

    std::unique_ptr<SpacesNewSpaceModel> m_model;
    Created m_onCreated;
    bool m_started = false;
    bool m_dismissed = false;
    std::pair<QString, QString> m_tileLook;
    bool m_refreshing = false;
    std::optional<bool> m_kindPickerPersonal;
    QString m_companySignature;
    QString m_leadSignature;
    QString m_templateSignature;

    SpaceTile* m_tile = nullptr;
    QVBoxLayout* m_tileSlot = nullptr;
    QLineEdit* m_name = nullptr;
    SpaceLookPicker* m_look = nullptr;
    QVBoxLayout* m_kindSlot = nullptr;
    GlassSegmentedPicker* m_kindPicker = nullptr;
    QLabel* m_kindCaption = nullptr;
    QWidget* m_companyRow = nullptr;
    QComboBox* m_company = nullptr;
    QWidget* m_projectSection = nullptr;
    QCheckBox* m_project = nullptr;
    QWidget* m_projectDetails = nullptr;
    QCheckBox* m_hasDue = nullptr;
    QDateEdit* m_due = nullptr;
    QComboBox* m_lead = nullptr;
    OrbrinButton* m_teamLabel = nullptr;
    WebMenu* m_teamMenu = nullptr;
    QComboBox* m_template = nullptr;
    QLabel* m_templateDescription = nullptr;
    QLabel* m_templateSummary = nullptr;
    QLabel* m_hint = nullptr;
    OrbrinButton* m_cancel = nullptr;
    OrbrinButton* m_create = nullptr;
    QProgressBar* m_busy = nullptr;
    QPointer<QMessageBox> m_alert;
};
