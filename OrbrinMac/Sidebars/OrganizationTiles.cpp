/*
 * Paints the square tiles that stand for organisations and builds the head that names the
 * signed-in account. An organisation tile starts with its monogram; each time it is shown it takes
 * what the image cache holds and also starts a load, which swaps the logo in and repaints when it
 * ends. A generation counter, raised on show and on hide, ties a load to the showing that started
 * it. The client tile and the account head are settled in their constructors and load nothing here
 * themselves. Both tiles repaint when the design theme changes.
 */
#include "OrbrinMac/Sidebars/OrganizationTiles.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Settings/OrgSettingsGeneral.h"
#include "OrbrinKit/Workplace/Workplace.h"
#include "OrbrinMac/Design/Avatars.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Platform/PlatformImageCache.h"
#include "OrbrinMac/Sidebars/AccountBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr double tileRadius = 8;

// The radius stays 8 whatever the size, so a small tile looks rounder than a large one.
QPainterPath roundedSquare(double size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, size, size), tileRadius, tileRadius);
    return path;
}

QLabel* line(const QString& text, const QFont& font, const char* colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Colors::named(QString::fromLatin1(colour)));
    label->setPalette(palette);
    return label;
}

} // namespace

// ---- OrgTile

OrgTile::OrgTile(const Organization& org, QUrl supabaseURL, double size, QWidget* parent, PlatformImageCache* cache)
    : QWidget(parent)
    , m_monogram(initials(org.name))
    , m_url(OrgMark::logoURL({org.name, org.brandColor, org.logoPath}, supabaseURL))
    , m_size(size)
    , m_cache(cache ? cache : &PlatformImageCache::shared())
{
    // Widget sizes are whole numbers while painting uses the exact size: a tile of 27.5 takes a 28
    // by 28 widget and draws 27.5 of it.
    setFixedSize(qCeil(size), qCeil(size));
    setFocusPolicy(Qt::NoFocus);
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

QString OrgTile::initials(const QString& name)
{
    return OrgSettingsBrand::initials(name);
}

QSize OrgTile::sizeHint() const
{
    return {qCeil(m_size), qCeil(m_size)};
}

void OrgTile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Raised on show as well, so a load left from an earlier showing can't write into this one.
    ++m_generation;
    // What the cache holds shows at once; without it the monogram stays until a load ends.
    m_logo = m_url ? m_cache->cached(*m_url) : std::nullopt;
    // The load below runs even when the cache had a picture, so a logo already on view can still
    // be replaced by the loaded one.
    update();
    if (m_url)
        load(QPointer<OrgTile>(this), m_cache, *m_url, m_generation);
}

void OrgTile::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    ++m_generation;
}

// Static, with the tile behind a QPointer and the URL by value: the tile can be destroyed while
// the image is awaited, and a member coroutine would then resume on a dead object.
QCoro::Task<> OrgTile::load(QPointer<OrgTile> self, PlatformImageCache* cache, QUrl url, quint64 generation)
{
    // After this wait the tile may be gone, hidden or shown anew, so the pointer is tested first
    // and the generation next. A load without an image leaves the present logo or monogram as it
    // is.
    std::optional<QImage> image = co_await cache->image(url);
    if (!self || self->m_generation != generation || !image)
        co_return;
    self->m_logo = std::move(image);
    self->update();
    emit self->logoChanged();
}

void OrgTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(0, 0, m_size, m_size);
    const QPainterPath shape = roundedSquare(m_size);
    painter.setClipPath(shape);
    if (m_logo) {
        // Expanding keeps the logo's proportions and fills the tile, and the clip cuts the rest. A
        // 200 by 100 logo in a 32 tile becomes 64 by 32 and starts at x = (32 - 64) / 2 = -16.
        const QSizeF target = QSizeF(m_logo->size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF((m_size - target.width()) / 2, (m_size - target.height()) / 2, target.width(),
                                 target.height()),
                          *m_logo);
        painter.setClipping(false);
        // A 0.5-point border inside the tile, around the logo only.
        painter.setPen(QPen(Colors::named(u"Border"), 0.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half the pen's width, so the stroke covers 0 to 0.5 from the edge and stays
        // inside the widget. The radius shrinks by the same 0.25 to keep the corners parallel.
        painter.drawRoundedRect(bounds.adjusted(0.25, 0.25, -0.25, -0.25), tileRadius - 0.25, tileRadius - 0.25);
        return;
    }
    painter.fillPath(shape, Colors::named(u"PrimaryFill"));
    painter.setFont(Font::scaledWeight(TextStyle::caption, QFont::DemiBold));
    painter.setPen(Colors::named(u"PrimaryInk"));
    painter.drawText(bounds, Qt::AlignCenter, m_monogram);
}

// ---- ClientTile

ClientTile::ClientTile(const Organization& org, QWidget* parent) : QWidget(parent), m_color(color(org))
{
    setFixedSize(28, 28);
    setFocusPolicy(Qt::NoFocus);
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

LabelColor ClientTile::color(const Organization& org)
{
    if (const auto stored = EnumText::from<LabelColor>(org.brandColor))
        return *stored;
    return LabelColors::forName(org.name);
}

QSize ClientTile::sizeHint() const
{
    return {28, 28};
}

void ClientTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedSquare(28), Colors::named(Colors::labelSubtleName(m_color)));
    // The icon is rendered for the screen's pixel ratio and its full pixel area is then drawn into
    // 16 units; the offset of 6 is (28 - 16) / 2.
    const QPixmap icon = OrbrinIcon::pixmap(OrbrinIcon::Name::users, false, 16, Colors::named(Colors::labelColorName(m_color)),
                                            devicePixelRatioF());
    painter.drawPixmap(QRectF(6, 6, 16, 16), icon, QRectF(icon.rect()));
}

// ---- AccountHead

std::optional<QString> AccountHead::emailLine(const Account& account)
{
    // An account whose display name is its e-mail gets no second line, which would repeat the
    // first.
    if (!account.email || AccountBar::displayName(account) == account.email)
        return std::nullopt;
    return account.email;
}

AccountHead::AccountHead(const Workplace& workplace, QWidget* parent) : QWidget(parent)
{
    const Account& account = workplace.account;
    const std::optional<QString> name = AccountBar::displayName(account);
    std::optional<QUrl> picture;
    if (workplace.backend)
        picture = account.profile.avatarURL(workplace.backend->config().supabaseURL);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(new AvatarView(name, account.profile.avatarColor, 36, picture, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->setContentsMargins(0, 0, 0, 0);
    m_name = line(name.value_or(QStringLiteral("—")), Font::scaledWeight(TextStyle::title3, QFont::DemiBold), "Ink", this);
    texts->addWidget(m_name);
    // Collects what is visible, for instance "Name, e-mail", and is just the name when there is no
    // second line.
    QString accessible = m_name->text();
    if (const auto email = emailLine(account)) {
        m_email = line(*email, Font::scaled(TextStyle::body), "InkMuted", this);
        texts->addWidget(m_email);
        accessible += QStringLiteral(", ") + *email;
    }
    row->addLayout(texts);
    row->addStretch(1);
    // One accessibility element for the whole head.
    setAccessibleName(accessible);
}
