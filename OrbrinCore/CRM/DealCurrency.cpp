/*
 * Finds the leading currency of a list and sums amounts per currency. In both, a hash finds the
 * entry while a list keeps the first-seen order, so no result depends on the unordered iteration
 * of QHash.
 */
#include "OrbrinCore/CRM/DealCurrency.h"

#include "OrbrinCore/CRM/Deal.h"

namespace DealCurrency {

const QStringList& codes()
{
    static const QStringList list {QStringLiteral("CZK"), QStringLiteral("EUR"), QStringLiteral("USD")};
    return list;
}

QString dominant(const QStringList& list)
{
    QStringList order;
    QHash<QString, int> counts;
    for (const auto& code : list) {
        if (!counts.contains(code))
            order.push_back(code);
        ++counts[code];
    }
    if (order.isEmpty())
        return fallback();
    // Only a strictly greater count replaces the best, so the earlier code wins a tie: EUR, CZK,
    // CZK, EUR gives EUR.
    QString best = order.first();
    for (const auto& code : order)
        if (counts.value(code) > counts.value(best))
            best = code;
    return best;
}

QString dominant(const QList<Deal>& deals)
{
    QStringList list;
    list.reserve(deals.size());
    for (const auto& deal : deals)
        list.push_back(deal.currency);
    return dominant(list);
}

QList<Money> totals(const QList<Money>& amounts)
{
    QList<Money> out;
    // Maps a currency to its place in out, which stays right because out only grows.
    QHash<QString, qsizetype> index;
    for (const auto& amount : amounts) {
        auto it = index.find(amount.currency);
        if (it == index.end()) {
            index.insert(amount.currency, out.size());
            out.push_back({amount.currency, 0});
            // The iterator was end() and insert() may rehash, so the entry is looked up again.
            it = index.find(amount.currency);
        }
        out[*it].value += amount.value;
    }
    return out;
}

} // namespace DealCurrency
