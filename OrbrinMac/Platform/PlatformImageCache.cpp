/*
 * Loads remote pictures through a memory cache and paints them in a widget. A request is answered
 * from memory, joins a download already in flight, or starts one; the bytes are decoded on a
 * worker thread, and the result is stored before the waiters resume. The widget numbers its
 * requests so that only the newest address may change what it shows.
 */
#include "OrbrinMac/Platform/PlatformImageCache.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroSignal>

ImageMemory::ImageMemory(int countLimit, qint64 costLimit)
    : m_countLimit(countLimit)
    , m_costLimit(costLimit)
{
}

std::optional<QImage> ImageMemory::find(const QUrl& url)
{
    const auto it = m_entries.find(url);
    if (it == m_entries.end())
        return std::nullopt;
    // Splicing relinks the node without invalidating iterators, so the entry's stored `position`
    // stays valid after the move to the front.
    m_order.splice(m_order.begin(), m_order, it->position);
    return it->image;
}

void ImageMemory::insert(const QUrl& url, const QImage& image, qint64 cost)
{
    // The old entry goes first, its cost with it, so a replacement is never counted twice. If the
    // new picture is too costly to keep, the address ends up with no entry at all.
    if (const auto it = m_entries.find(url); it != m_entries.end()) {
        m_total -= it->cost;
        m_order.erase(it->position);
        m_entries.erase(it);
    }
    if (cost > m_costLimit)
        return;
    // The list node must exist before the entry, which stores its iterator.
    m_order.push_front(url);
    m_entries.insert(url, {image, cost, m_order.begin()});
    m_total += cost;
    evict();
}

void ImageMemory::evict()
{
    // With a cost limit of 100 and entries of 60 (oldest) and 30, adding 40 gives 130; dropping
    // the oldest leaves 70 and the loop stops.
    while (!m_order.empty() && (count() > m_countLimit || m_total > m_costLimit)) {
        // A copy, because `pop_back` destroys the node while the address is still needed for the
        // lookup.
        const QUrl oldest = m_order.back();
        m_order.pop_back();
        m_total -= m_entries.value(oldest).cost;
        m_entries.remove(oldest);
    }
}

// One download in flight; every request for its address waits on it.
class PlatformImageCache::Pending final : public QObject {
    Q_OBJECT
public:
    std::optional<QImage> result;
    bool done = false;

    void finish(std::optional<QImage> image)
    {
        result = std::move(image);
        // Set before the signal, so that a request arriving later reads the result instead of
        // waiting for a signal that has already passed.
        done = true;
        emit finished();
    }

signals:
    void finished();
};

PlatformImageCache& PlatformImageCache::shared()
{
    // Never deleted, so neither the cache nor its network manager is torn down during static
    // destruction, after the application object has gone.
    static PlatformImageCache* cache = new PlatformImageCache;
    return *cache;
}

PlatformImageCache::PlatformImageCache(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_network(network ? network : new QNetworkAccessManager(this))
{
}

PlatformImageCache::~PlatformImageCache() = default;

std::optional<QImage> PlatformImageCache::cached(const QUrl& url)
{
    return m_images.find(url);
}

// Runs on a worker thread, so it must touch nothing but its argument.
std::optional<std::pair<QImage, qint64>> PlatformImageCache::decode(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    // Applies the orientation stored in the picture's metadata, which can swap width and height.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Measures decoded size, not download size: 4096 × 4096 at four bytes a pixel is 67,108,864,
    // exactly the cost limit. It is computed before the image is moved from.
    const qint64 cost = static_cast<qint64>(image.bytesPerLine()) * image.height();
    return std::pair {std::move(image), cost};
}

std::shared_ptr<PlatformImageCache::Pending> PlatformImageCache::startLoad(const QUrl& url)
{
    auto pending = std::make_shared<Pending>();
    // Registered before the request starts, so the next caller for this address joins it.
    m_loading.insert(url, pending);
    QPointer<PlatformImageCache> self(this);
    auto done = [self, url, pending](std::optional<QImage> image) {
        // Unregistered before the waiters resume, so a waiter that asks again after a failure
        // starts a new download.
        if (self)
            self->m_loading.remove(url);
        pending->finish(std::move(image));
    };
    QNetworkReply* reply = m_network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [self, reply, url, done] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool http = status.isValid();
        const int code = status.toInt();
        // When there is an HTTP status it alone decides, so 200 passes and 404 fails; the reply's
        // error counts only without one.
        if ((http && (code < 200 || code >= 300)) || (!http && reply->error() != QNetworkReply::NoError)) {
            done(std::nullopt);
            return;
        }
        const QByteArray data = reply->readAll();
        // Without a parent and bound to itself, the watcher outlives the cache if need be: the
        // waiters still get their picture, and only the storing is skipped.
        auto* watcher = new QFutureWatcher<std::optional<std::pair<QImage, qint64>>>;
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [self, watcher, url, done] {
            watcher->deleteLater();
            auto decoded = watcher->result();
            if (!decoded) {
                done(std::nullopt);
                return;
            }
            // Stored before `done` removes the pending load, so the address is not missing from
            // both places in between. A picture too costly to store still reaches the waiters.
            if (self)
                self->m_images.insert(url, decoded->first, decoded->second);
            done(std::move(decoded->first));
        });
        // The watcher is connected before it gets its future, so a quick decode cannot finish
        // unnoticed.
        watcher->setFuture(QtConcurrent::run([data] { return decode(data); }));
    });
    return pending;
}

QCoro::Task<std::optional<QImage>> PlatformImageCache::image(QUrl url)
{
    if (auto hit = m_images.find(url))
        co_return hit;
    // The local pointer keeps the signal's sender alive across the wait, even after the load has
    // left `m_loading`.
    std::shared_ptr<Pending> pending = m_loading.value(url);
    if (!pending)
        pending = startLoad(url);
    if (!pending->done)
        co_await qCoro(pending.get(), &Pending::finished);
    // A copy: the task's return moves from what it is given, and every waiter
    // shares this one result.
    std::optional<QImage> result = pending->result;
    co_return result;
}

QCoro::Task<> PlatformImageCache::preload(QSet<QUrl> urls)
{
    // Tasks start running when created, so the downloads overlap; awaiting them in turn only
    // gathers their ends.
    std::vector<QCoro::Task<std::optional<QImage>>> tasks;
    tasks.reserve(static_cast<std::size_t>(urls.size()));
    for (const auto& url : urls)
        tasks.push_back(image(url));
    for (auto& task : tasks)
        co_await std::move(task);
}

CachedImage::CachedImage(std::optional<QUrl> url, QWidget* parent, PlatformImageCache* cache)
    : QWidget(parent)
    , m_cache(cache ? cache : &PlatformImageCache::shared())
{
    // Mouse events pass through to whatever lies beneath the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setUrl(std::move(url));
}

void CachedImage::setUrl(std::optional<QUrl> url)
{
    // Generation 0 means no address was ever set, so the constructor's call goes through even when
    // its empty address equals the initial `m_url`.
    const bool first = m_generation == 0;
    if (!first && url == m_url)
        return;
    m_url = std::move(url);
    // Raised before the empty case returns, so clearing the address also drops a load still under
    // way.
    const quint64 generation = ++m_generation;
    if (!m_url) {
        if (!m_image.isNull()) {
            m_image = QImage();
            emit imageChanged();
        }
        update();
        return;
    }
    if (first)
        if (auto hit = m_cache->cached(*m_url))
            m_image = *hit;
    // The previous picture stays while the new address loads; a late result
    // of an address shown before is dropped by the generation.
    follow(QPointer<CachedImage>(this), m_cache, *m_url, generation);
}

// Static, with a guarded pointer, because the widget may be destroyed during the wait; `self` must
// be tested before any member is used.
QCoro::Task<> CachedImage::follow(QPointer<CachedImage> self, PlatformImageCache* cache, QUrl url, quint64 generation)
{
    std::optional<QImage> result = co_await cache->image(url);
    if (!self || self->m_generation != generation)
        co_return;
    // A failed load clears the previous picture.
    self->m_image = result.value_or(QImage());
    self->update();
    emit self->imageChanged();
}

void CachedImage::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture covers the widget and the overflow is cut evenly: 200 × 100 in a 100 × 100
    // widget keeps its size and is drawn at x = -50, y = 0.
    const QSizeF target = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF rect((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(), target.height());
    painter.drawImage(rect, m_image);
}

#include "PlatformImageCache.moc"
