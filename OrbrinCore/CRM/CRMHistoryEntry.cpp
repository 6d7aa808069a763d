/*
 * Gives history entries of different types a common id, time and hash by visiting the variant they
 * hold. ordered sorts by that common time, so touches and derived events mix in one list. id and
 * at end in a generic lambda for the types without special handling, while qHash names each type.
 */
#include "OrbrinCore/CRM/CRMHistoryEntry.h"

#include <algorithm>
#include <charconv>

namespace {

// The shortest text that reads back to the same double, in plain notation,
// with at least one digit after the point.
QString secondsText(double seconds)
{
    // In fixed notation the longest doubles need well under 400 characters, so to_chars cannot run
    // out of room and its error code needs no check.
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // Whole seconds come out without a point: 1700000000 becomes "1700000000.0".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// Merges the call operators of several lambdas into one overload set for std::visit. A lambda
// naming the exact type wins over a generic auto one, so the latter acts as the fallback.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the base types be deduced from the lambdas in the braces.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

// The suffixes keep entries apart that carry the same id, such as the opening and the closing of
// one deal. A type without its own lambda returns its id unchanged.
QString CRMHistoryEntry::id() const
{
    return std::visit(Overloaded {
                          [](const CRMTouch& t) { return QStringLiteral("touch:") + t.id; },
                          [](const DealOpened& e) { return e.id + QStringLiteral(":opened"); },
                          [](const DealClosed& e) { return e.id + QStringLiteral(":closed"); },
                          [](const DealMoved& e) {
                              // A deal can move more than once, so stages and time join the id:
                              // "d1" moved from lead to won gives
                              // "d1:moved:lead:won:1700000000.0".
                              return e.id + QStringLiteral(":moved:") + EnumText::raw(e.from) + QLatin1Char(':')
                                   + EnumText::raw(e.to) + QLatin1Char(':') + secondsText(e.at.secondsSince1970);
                          },
                          [](const ContactAdded& e) { return e.id + QStringLiteral(":added"); },
                          [](const auto& e) { return e.id; },
                      },
                      m_payload);
}

// A touch names its time happenedAt, so it needs its own lambda.
Instant CRMHistoryEntry::at() const
{
    return std::visit(Overloaded {
                          [](const CRMTouch& t) { return t.happenedAt; },
                          [](const auto& e) { return e.at; },
                      },
                      m_payload);
}

QList<CRMHistoryEntry> CRMHistoryEntry::ordered(const QList<CRMHistoryEntry>& entries)
{
    // Sorts a copy; the caller's list keeps its order.
    QList<CRMHistoryEntry> out = entries;
    std::stable_sort(out.begin(), out.end(), [](const CRMHistoryEntry& a, const CRMHistoryEntry& b) { return a.at() > b.at(); });
    return out;
}

size_t qHash(const CRMHistoryEntry& entry, size_t seed)
{
    // The index of the held type goes in first, so an opened deal and an added contact with equal
    // id, text and time start from different input.
    seed = Hashing::combine(seed, entry.payload().index());
    // There is no generic fallback, so a type added to Payload fails to compile until it gets a
    // lambda here.
    return std::visit(Overloaded {
                          [seed](const CRMTouch& t) { return qHash(t, seed); },
                          [seed](const CRMHistoryEntry::DealOpened& e) { return Hashing::values(seed, e.id, e.title, e.at); },
                          [seed](const CRMHistoryEntry::DealClosed& e) {
                              return Hashing::values(seed, e.id, e.title, e.stage, e.at);
                          },
                          [seed](const CRMHistoryEntry::DealMoved& e) {
                              return Hashing::values(seed, e.id, e.title, e.from, e.to, e.at);
                          },
                          [seed](const CRMHistoryEntry::ContactAdded& e) { return Hashing::values(seed, e.id, e.name, e.at); },
                          [seed](const CRMHistoryEntry::Event& e) {
                              return Hashing::values(seed, e.id, e.title, e.location, e.at);
                          },
                          [seed](const CRMHistoryEntry::Proposal& e) {
                              return Hashing::values(seed, e.id, e.title, e.step, e.person, e.note, e.at);
                          },
                          [seed](const CRMHistoryEntry::Project& e) {
                              return Hashing::values(seed, e.id, e.name, e.completed, e.at);
                          },
                          [seed](const CRMHistoryEntry::Task& e) { return Hashing::values(seed, e.id, e.title, e.done, e.at); },
                          [seed](const CRMHistoryEntry::FieldChanged& e) {
                              return Hashing::values(seed, e.id, e.label, e.from, e.to, e.byName, e.at);
                          },
                      },
                      entry.payload());
}
