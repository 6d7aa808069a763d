#pragma once

#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Records/Organization.h"
#include "OrbrinCore/Tasks/LabelColor.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class PlatformImageCache;
class QLabel;
struct Workplace;

// The square logo tile of an organisation, with its initials on the primary
// fill while no logo is loaded.
class OrgTile final : public QWidget {
    Q_OBJECT

public:
    OrgTile(const Organization& org, QUrl supabaseURL, double size, QWidget* parent = nullptr,
            PlatformImageCache* cache = nullptr);

    // The first letters of the first two words, or the first two letters of
    // a single word, upper-cased; "?" without a word.
    static QString initials(const QString& name);

    const QString& monogram() const { return m_monogram; }
    // None without a logo path or with an empty one.
    const std::optional<QUrl>& logoURL() const { return m_url; }
    const std::optional<QImage>& logo() const { return m_logo; }

    QSize sizeHint() const override;

signals:
    void logoChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QCoro::Task<> load(QPointer<OrgTile> self, PlatformImageCache* cache, QUrl url, quint64 generation);

    QString m_monogram;
    std::optional<QUrl> m_url;
    double m_size;
    PlatformImageCache* m_cache;
    std::optional<QImage> m_logo;
    // Raised when the tile hides, so that a load still running is dropped.
    quint64 m_generation = 0;
};

// The icon tile of a client organisation without a logo: the people icon in
// the organisation's label colour.
class ClientTile final : public QWidget {
    Q_OBJECT

public:
    explicit ClientTile(const Organization& org, QWidget* parent = nullptr);

    // The brand colour when it names a label colour, else one picked by the name.
    static LabelColor color(const Organization& org);
    LabelColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LabelColor m_color;
};

// The signed-in person at the top of the organisation menu: avatar, name and e-mail.
class AccountHead final : public QWidget {
    Q_OBJECT

public:
    explicit AccountHead(const Workplace& workplace, QWidget* parent = nullptr);

    // The e-mail under the name: when there is one and it is not already the name.
    static std::optional<QString> emailLine(const Account& account);

    QLabel* nameLabel() const { return m_name; }
    // None without a second line.
    QLabel* emailLabel() const { return m_email; }

private:
    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
};
