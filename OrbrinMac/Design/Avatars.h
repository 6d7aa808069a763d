#pragma once

#include "OrbrinCore/Records/Space.h"
#include "OrbrinCore/Tasks/Person.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class CachedImage;
class PlatformImageCache;

// Fills `rect` with the platform-style gradient derived from one colour.
void paintColourGradient(class QPainter& painter, const class QPainterPath& shape, const QColor& color);

// A person as a coloured circle with initials, or their picture over it.
class AvatarView final : public QWidget {
    Q_OBJECT
public:
    AvatarView(std::optional<QString> name, std::optional<QString> color, double size,
        std::optional<QUrl> picture = std::nullopt, QWidget* parent = nullptr, PlatformImageCache* cache = nullptr);

    QString initials() const { return Person {QString(), m_name, std::nullopt}.initials(); }
    QString colorName() const;
    // The initials' font size in points before shrinking to fit.
    double initialsPoints() const;
    CachedImage* picture() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_name;
    std::optional<QString> m_color;
    double m_size;
    CachedImage* m_picture = nullptr;
};

// An organisation's logo in a rounded square, with a monogram while no
// logo is available.
class OrgMark final : public QWidget {
    Q_OBJECT
public:
    struct Organization {
        QString name;
        std::optional<QString> brandColor;
        std::optional<QString> logoPath;
    };
    struct LoadedLogo {
        QUrl url;
        QImage image;
    };

    // The logo's address below the backend's public avatars storage; none
    // without a logo path or with an empty one.
    static std::optional<QUrl> logoURL(const Organization& org, const QUrl& backend);
    static QString monogram(const QString& name);

    OrgMark(Organization org, double size, QUrl backend, QWidget* parent = nullptr, PlatformImageCache* cache = nullptr);

    void setOrganization(Organization org);
    // The image shown now: the loaded logo of the current address, else
    // whatever memory holds for it.
    std::optional<QImage> shownImage() const;
    QSize sizeHint() const override;

signals:
    void logoChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    static QCoro::Task<> follow(QPointer<OrgMark> self, PlatformImageCache* cache, QUrl url);

    Organization m_org;
    double m_size;
    QUrl m_backend;
    PlatformImageCache* m_cache;
    std::optional<LoadedLogo> m_loaded;
    std::optional<QUrl> m_loadingFor;
};

// A space's colour dot.
class SpaceSwatch final : public QWidget {
    Q_OBJECT
public:
    // The colour name: the space's own colour when it has one (the empty name
    // included), else one of four chosen by the id's scalar sum.
    static QString colorName(const std::optional<Space>& space);

    SpaceSwatch(std::optional<Space> space, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Space> m_space;
    double m_size;
};
