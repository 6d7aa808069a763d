#include "OrbrinKit/Session/SessionCaches.h"

#include <map>

namespace {

struct Registry {
    int nextId = 1;
    std::map<int, SessionCaches::Clearer> clearers;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

namespace SessionCaches {

int add(Clearer clearer)
{
    auto& r = registry();
    const int id = r.nextId++;
    r.clearers.emplace(id, std::move(clearer));
    return id;
}

void remove(int id)
{
    registry().clearers.erase(id);
}

void clearAll()
{
    // A clearer may register or remove others; run over a copy.
    const auto clearers = registry().clearers;
    for (const auto& [id, clear] : clearers)
        clear();
}

} // namespace SessionCaches
