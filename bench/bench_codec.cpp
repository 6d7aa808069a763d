// Typed decoding of a realistic answer through the record codec, against the
// raw JSON parse of the same bytes alone.

#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>

namespace {

enum class Priority { low, normal, high, urgent };
// The unnamed parameter carries only the type, so overloads for other enums can stand beside this
// one. makeAnswer() writes just "normal" and "high".
constexpr auto enumTexts(Priority)
{
    return std::to_array<EnumEntry<Priority>>(
        {{Priority::low, "low"}, {Priority::normal, "normal"}, {Priority::high, "high"}, {Priority::urgent, "urgent"}});
}

struct Assignee {
    QString id;
    QString name;
    std::optional<QString> avatarUrl;
    // Hands each JSON key with its member pointer to the visitor. A member that is not listed here
    // is not visited, so a new one needs a line of its own.
    template <class F>
    static void fields(F& f)
    {
        f("id", &Assignee::id);
        f("name", &Assignee::name);
        f("avatarUrl", &Assignee::avatarUrl);
    }
};

// The keys in fields() must match those makeAnswer() writes. The optional members include the ones
// sent as null in some rows: description, estimate and assignee.
struct TaskRow {
    QString id;
    QString title;
    std::optional<QString> description;
    Priority priority = Priority::normal;
    int number = 0;
    std::optional<double> estimate;
    bool done = false;
    QString spaceId;
    std::optional<QString> dueDate;
    Instant updatedAt;
    std::optional<Assignee> assignee;
    QList<QString> labels;
    template <class F>
    static void fields(F& f)
    {
        f("id", &TaskRow::id);
        f("title", &TaskRow::title);
        f("description", &TaskRow::description);
        f("priority", &TaskRow::priority);
        f("number", &TaskRow::number);
        f("estimate", &TaskRow::estimate);
        f("done", &TaskRow::done);
        f("spaceId", &TaskRow::spaceId);
        f("dueDate", &TaskRow::dueDate);
        f("updatedAt", &TaskRow::updatedAt);
        f("assignee", &TaskRow::assignee);
        f("labels", &TaskRow::labels);
    }
};

// Builds an array of count rows that depend on the index alone, so both benchmarks work on
// identical bytes. A count of 0 gives "[]".
QByteArray makeAnswer(int count)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ',';
        // Each arg() fills the lowest marker left, so the calls must follow the order %1 to %7;
        // the first fills all three places of %1. Row 4 has a description, priority "normal", a
        // null estimate, done false, due day 14 and no assignee. The day runs from 10 to 27, which
        // keeps it at two digits and within May.
        json += QStringLiteral(R"({"id":"7f1c2a9e-%1","title":"Připravit podklady pro klienta %1",)"
                               R"("description":%2,"priority":"%3","number":%1,"estimate":%4,"done":%5,)"
                               R"("spaceId":"b2c4d6e8-0000-4000-8000-000000000001","dueDate":"2024-05-%6",)"
                               R"("updatedAt":"2024-05-06T07:08:09.123Z","assignee":%7,"labels":["design","q2"]})")
                    .arg(i)
                    .arg(i % 3 ? QStringLiteral("\"Popis úkolu s několika větami textu.\"") : QStringLiteral("null"))
                    .arg(QLatin1StringView(i % 2 ? "high" : "normal"))
                    .arg(i % 4 ? QStringLiteral("2.5") : QStringLiteral("null"))
                    .arg(QLatin1StringView(i % 5 ? "false" : "true"))
                    .arg(10 + i % 18)
                    .arg(i % 2 ? QStringLiteral(R"({"id":"u1","name":"Jana Nováková","avatarUrl":null})")
                               : QStringLiteral("null"))
                    .toUtf8();
    }
    return json + "]";
}

} // namespace

static void RawParse(benchmark::State& state)
{
    // Built before the loop, so its cost is not timed.
    const QByteArray json = makeAnswer(10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(json));
    // Lets the library report bytes per second beside the time per pass.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * json.size());
}
BENCHMARK(RawParse)->Unit(benchmark::kMillisecond);

static void TypedDecode(benchmark::State& state)
{
    // Must use the same count as RawParse, or the two times can no longer be compared.
    const QByteArray json = makeAnswer(10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONCodec::decode<QList<TaskRow>>(json));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * json.size());
}
BENCHMARK(TypedDecode)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
