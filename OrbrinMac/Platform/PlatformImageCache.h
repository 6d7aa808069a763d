#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <list>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Decoded pictures kept in memory under a count limit and a total cost
// limit, evicting the least recently used entry while either is passed.
class ImageMemory {
public:
    ImageMemory(int countLimit, qint64 costLimit);

    std::optional<QImage> find(const QUrl& url);
    // An entry costlier than the whole limit is not kept.
    void insert(const QUrl& url, const QImage& image, qint64 cost);
    int count() const { return static_cast<int>(m_order.size()); }
    qint64 totalCost() const { return m_total; }
    bool contains(const QUrl& url) const { return m_entries.contains(url); }

private:
    struct Entry {
        QImage image;
        qint64 cost;
        std::list<QUrl>::iterator position;
    };
    void evict();

    int m_countLimit;
    qint64 m_costLimit;
    qint64 m_total = 0;
    std::list<QUrl> m_order; // most recently used first
    QHash<QUrl, Entry> m_entries;
};

// The one loader of remote pictures: each address is downloaded and decoded
// once (decoding runs off the main thread), concurrent requests share one
// download, and pictures stay in memory within the limits. Failures give no
// picture and are not cached.
class PlatformImageCache final : public QObject {
    Q_OBJECT
public:
    static constexpr int countLimit = 400;
    static constexpr qint64 costLimit = 67'108'864;

    static PlatformImageCache& shared();

    explicit PlatformImageCache(QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~PlatformImageCache() override;

    // What memory holds for the address now; never starts a load.
    std::optional<QImage> cached(const QUrl& url);
    QCoro::Task<std::optional<QImage>> image(QUrl url);
    // Fetches every address into the cache; returns when all have ended.
    QCoro::Task<> preload(QSet<QUrl> urls);

    // Decodes downloaded bytes; the cost is bytes per row × height.
    static std::optional<std::pair<QImage, qint64>> decode(const QByteArray& data);

    bool isLoading(const QUrl& url) const { return m_loading.contains(url); }
    const ImageMemory& memory() const { return m_images; }

private:
    class Pending;
    std::shared_ptr<Pending> startLoad(const QUrl& url);

    QNetworkAccessManager* m_network;
    ImageMemory m_images {countLimit, costLimit};
    QHash<QUrl, std::shared_ptr<Pending>> m_loading;
};

// Shows the picture of an address, filling its frame with the aspect ratio
// kept; clear while there is none. A picture already in memory shows in the
// first frame.
class CachedImage final : public QWidget {
    Q_OBJECT
public:
    explicit CachedImage(std::optional<QUrl> url = std::nullopt, QWidget* parent = nullptr,
        PlatformImageCache* cache = nullptr);

    void setUrl(std::optional<QUrl> url);
    std::optional<QUrl> url() const { return m_url; }
    bool hasImage() const { return !m_image.isNull(); }
    QImage image() const { return m_image; }

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> follow(QPointer<CachedImage> self, PlatformImageCache* cache, QUrl url, quint64 generation);

    PlatformImageCache* m_cache;
    std::optional<QUrl> m_url;
    QImage m_image;
    quint64 m_generation = 0;
};
