/*
 * Paints round person avatars, rounded organisation marks and space colour dots, looking colours
 * up by name on each paint so that a theme change needs only a repaint. Widget sizes are rounded
 * up to whole pixels, while drawing uses the exact fractional size. An avatar's picture is a child
 * widget above the painted initials, whereas an organisation's logo is painted directly from an
 * image requested through load() and follow(). Until that image is there, the mark shows a
 * monogram on the brand colour.
 */
#include "OrbrinMac/Design/Avatars.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Platform/PlatformImageCache.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cstdlib>

void paintColourGradient(QPainter& painter, const QPainterPath& shape, const QColor& color)
{
    // The gradient spans the shape's own height, so shapes of different sizes get the same shading
    // from top to bottom.
    const QRectF bounds = shape.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    // A factor of 118 multiplies the HSV value by 1.18, so a value of 100 becomes 118 at the top
    // edge.
    gradient.setColorAt(0, color.lighter(118));
    gradient.setColorAt(1, color);
    painter.fillPath(shape, gradient);
}

namespace {

// Draws `text` centred in `rect` in white, shrinking the font down to
// `minimumScale` of its size so that it fits.
void drawFittedText(QPainter& painter, const QRectF& rect, const QString& text, QFont font, double minimumScale)
{
    const double points = font.pointSizeF();
    QFontMetricsF metrics(font);
    const double available = rect.width() * 0.9;
    const double width = metrics.horizontalAdvance(text);
    if (width > available && width > 0) {
        // The scale comes from one measurement, not from repeated tries. In a rect 40 wide, 36 is
        // available: text 48 wide is scaled by 0.75, while text 100 wide would need 0.36 and stops
        // at a minimum of 0.5.
        font.setPointSizeF(points * std::max(minimumScale, available / width));
        metrics = QFontMetricsF(font);
    }
    painter.setFont(font);
    // ElideNone keeps the text whole, so initials still too wide at the minimum scale are not
    // replaced by an ellipsis.
    painter.drawText(rect, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideNone, rect.width()));
}

} // namespace

AvatarView::AvatarView(std::optional<QString> name, std::optional<QString> color, double size, std::optional<QUrl> picture,
    QWidget* parent, PlatformImageCache* cache)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_color(std::move(color))
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(qCeil(size), qCeil(size));
    if (picture) {
        m_picture = new CachedImage(picture, this, cache);
        m_picture->setGeometry(rect());
        // The mask makes the picture as round as the circle beneath it. Geometry and mask are set
        // once, which is enough because the widget's size is fixed.
        m_picture->setMask(QRegion(rect(), QRegion::Ellipse));
    }
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

QString AvatarView::colorName() const
{
    return Colors::spaceColorName(m_color);
}

double AvatarView::initialsPoints() const
{
    // A size of 40 with a text factor of 1 gives 16 points; paintEvent() lets that shrink to 8 at
    // the least.
    return m_size * 0.4 * textSizeFactor();
}

QSize AvatarView::sizeHint() const
{
    return {qCeil(m_size), qCeil(m_size)};
}

void AvatarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    const QRectF bounds(0, 0, m_size, m_size);
    circle.addEllipse(bounds);
    paintColourGradient(painter, circle, Colors::named(colorName()));
    painter.setPen(Qt::white);
    QFont font(Font::family());
    font.setPointSizeF(initialsPoints());
    font.setWeight(QFont::DemiBold);
    drawFittedText(painter, bounds, initials(), font, 0.5);
}

std::optional<QUrl> OrgMark::logoURL(const Organization& org, const QUrl& backend)
{
    if (!org.logoPath || org.logoPath->isEmpty())
        return std::nullopt;
    QUrl url = backend;
    QString path = url.path();
    // The backend address may or may not end in a slash: "/api" and "/api/" both lead to
    // "/api/storage/...", and an empty path to "/storage/...".
    if (!path.endsWith(u'/'))
        path += u'/';
    path += QStringLiteral("storage/v1/object/public/avatars/") + *org.logoPath;
    url.setPath(path);
    return url;
}

QString OrgMark::monogram(const QString& name)
{
    if (name.isEmpty())
        return {};
    // A character outside the basic plane takes two UTF-16 units, and cutting after the first
    // would leave half a character.
    if (name.size() >= 2 && name[0].isHighSurrogate())
        return name.left(2).toUpper();
    return name.left(1).toUpper();
}

OrgMark::OrgMark(Organization org, double size, QUrl backend, QWidget* parent, PlatformImageCache* cache)
    : QWidget(parent)
    , m_org(std::move(org))
    , m_size(size)
    , m_backend(std::move(backend))
    , m_cache(cache ? cache : &PlatformImageCache::shared())
{
    setFixedSize(qCeil(size), qCeil(size));
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

void OrgMark::setOrganization(Organization org)
{
    // The old address has to be taken before m_org is replaced. A hidden mark does not load here,
    // since showEvent() does so later.
    const auto before = logoURL(m_org, m_backend);
    m_org = std::move(org);
    if (logoURL(m_org, m_backend) != before && isVisible())
        load();
    // Needed even when the address is the same, because the name or brand colour may differ.
    update();
}

std::optional<QImage> OrgMark::shownImage() const
{
    const auto url = logoURL(m_org, m_backend);
    if (!url)
        return std::nullopt;
    // The stored address is compared because m_loaded may still hold the logo of the previous
    // organisation.
    if (m_loaded && m_loaded->url == *url)
        return m_loaded->image;
    return m_cache->cached(*url);
}

QSize OrgMark::sizeHint() const
{
    return {qCeil(m_size), qCeil(m_size)};
}

void OrgMark::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

void OrgMark::load()
{
    const auto url = logoURL(m_org, m_backend);
    // Clearing m_loadingFor also makes follow() discard a request that is still running.
    if (!url) {
        m_loaded.reset();
        m_loadingFor.reset();
        return;
    }
    // Has to be set before follow() starts, which compares its result against it. The returned
    // task is not kept; the coroutine runs on by itself.
    m_loadingFor = *url;
    follow(QPointer<OrgMark>(this), m_cache, *url);
}

// Static and given a QPointer because the widget may be deleted during the wait; the pointer is
// then null and nothing is touched.
QCoro::Task<> OrgMark::follow(QPointer<OrgMark> self, PlatformImageCache* cache, QUrl url)
{
    std::optional<QImage> image = co_await cache->image(url);
    // A result for an address that is no longer the organisation's is dropped.
    if (!self || self->m_loadingFor != url)
        co_return;
    // Without an image the logo loaded before is forgotten too, so painting falls back to the
    // cache or the monogram.
    if (image)
        self->m_loaded = LoadedLogo {url, *image};
    else
        self->m_loaded.reset();
    self->update();
    emit self->logoChanged();
}

void OrgMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(0, 0, m_size, m_size);
    const double radius = m_size * 0.28;
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    painter.setClipPath(shape);
    if (const auto image = shownImage()) {
        // Scaled to cover the square, centred, with the excess cut off by the clip. A 200 by 100
        // logo in a mark of 40 becomes 80 by 40 and starts at x = -20, losing 20 on either side.
        const QSizeF target = QSizeF(image->size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF((m_size - target.width()) / 2, (m_size - target.height()) / 2, target.width(), target.height()), *image);
    } else {
        paintColourGradient(painter, shape, Colors::named(Colors::spaceColorName(m_org.brandColor)));
        const QString letter = monogram(m_org.name);
        if (!letter.isEmpty()) {
            QFont font(Font::family());
            font.setPointSizeF(m_size * 0.5 * textSizeFactor());
            font.setWeight(QFont::Bold);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(bounds, Qt::AlignCenter, letter);
        }
    }
    painter.setClipping(false);
    painter.setPen(QPen(Colors::named(u"Border"), 0.5));
    painter.setBrush(Qt::NoBrush);
    // The inset of 0.25 is half the pen's width, so the stroke ends exactly at the mark's edge;
    // the radius shrinks equally to keep the corners parallel.
    painter.drawRoundedRect(bounds.adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25, radius - 0.25);
}

QString SpaceSwatch::colorName(const std::optional<Space>& space)
{
    if (space && space->color)
        return Colors::spaceColorName(space->color);
    // The order is part of the result: moving or adding an entry recolours spaces that have no
    // colour of their own.
    static const char* const palette[] {"orange", "blue", "green", "purple"};
    const QString id = space ? space->id : QString();
    long long sum = 0;
    // Sums whole code points, so the same id gives the same colour each time. The id "ab" gives 97
    // + 98 = 195, remainder 3, hence purple; no space or an empty id gives 0, hence orange.
    for (const char32_t scalar : id.toUcs4())
        sum += scalar;
    const auto index = static_cast<std::size_t>(std::llabs(sum) % 4);
    return Colors::spaceColorName(QString::fromLatin1(palette[index]));
}

SpaceSwatch::SpaceSwatch(std::optional<Space> space, double size, QWidget* parent)
    : QWidget(parent)
    , m_space(std::move(space))
    , m_size(size)
{
    setFixedSize(qCeil(size), qCeil(size));
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

QSize SpaceSwatch::sizeHint() const
{
    return {qCeil(m_size), qCeil(m_size)};
}

void SpaceSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::named(colorName(m_space)));
    painter.drawEllipse(QRectF(0, 0, m_size, m_size));
}
