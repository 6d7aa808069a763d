#pragma once

#include "OrbrinCore/Records/Space.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/OrbrinIcon.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class WebMenu;

// A space's icon on a pale square of its colour.
class SpaceTile final : public QWidget {
    Q_OBJECT
public:
    // The icon of a stored icon string; `folder` for anything unknown.
    static OrbrinIcon::Name iconName(const std::optional<QString>& stored);
    // Two thirds of the side rounded up to 20, 0.6 of it above.
    static double symbolSize(double size);

    SpaceTile(std::optional<LabelColor> color, std::optional<QString> icon, double size, double radius,
        QWidget* parent = nullptr);
    QSize sizeHint() const override;
    std::optional<LabelColor> color() const { return m_color; }
    const std::optional<QString>& icon() const { return m_icon; }
    double side() const { return m_size; }
    double radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<LabelColor> m_color;
    std::optional<QString> m_icon;
    double m_size;
    double m_radius;
};

// An 8-point square of a space's colour beside its name.
class SpaceSquare final : public QWidget {
    Q_OBJECT
public:
    static QString colorName(const std::optional<QString>& color);
    explicit SpaceSquare(std::optional<QString> color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_color;
};

namespace SpacesPopupTexts {
// "nav.allSpaces"
QString allSpaces();
// "calendar.space"
QString space();
// "chat.filterSpaces"
QString filterSpaces();
// "app.mac.upravitProstory"
QString editSpaces();
} // namespace SpacesPopupTexts

// A popup menu that narrows a page to one space or to all spaces.
class SpacesPopup final : public QWidget {
    Q_OBJECT
public:
    static QString title(const QList<Space>& spaces, const std::optional<QString>& spaceId);
    // "⌘" and the position for the first nine spaces when shortcuts are on.
    static std::optional<QString> hint(int index, bool shortcuts);

    SpacesPopup(QList<Space> spaces, std::optional<QString> spaceId, bool shortcuts,
        std::function<void()> editSpaces = {}, QWidget* parent = nullptr);

    std::optional<QString> spaceId() const { return m_spaceId; }
    void setSpaceId(std::optional<QString> spaceId);
    WebMenu* menu() const { return m_menu; }

signals:
    void spaceIdChanged(const std::optional<QString>& spaceId);

private:
    void refreshLabel();

    QList<Space> m_spaces;
    std::optional<QString> m_spaceId;
    bool m_shortcuts;
    std::function<void()> m_editSpaces;
    QPushButton* m_label;
    WebMenu* m_menu;
};
