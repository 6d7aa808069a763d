#pragma once

#include <QObject>
#include <QUrl>

#include <optional>

// The exact web address of the page shown, when the page has a more precise
// one than its place.
class PlatformHandoff final : public QObject {
    Q_OBJECT

public:
    static PlatformHandoff& shared();

    const std::optional<QUrl>& pageURL() const { return m_pageURL; }
    void setPageURL(std::optional<QUrl> url);
    // A page going away clears the address only when it is still its own.
    void clearIfCurrent(const std::optional<QUrl>& url);

signals:
    void changed();

private:
    std::optional<QUrl> m_pageURL;
};
