#pragma once

// The answer of calls whose answer carries nothing but success: "ok".

namespace MobileV1 {

struct Done {
    bool ok = false;
    template <class F>
    static void fields(F& f) { f("ok", &Done::ok); }
    bool operator==(const Done&) const = default;
};

} // namespace MobileV1
