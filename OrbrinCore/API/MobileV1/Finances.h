/*
 * Holds the finance answer in its transferred form, before overview() turns it into domain values.
 * Each record pairs plain members with a static fields() template that hands a visitor each key
 * and its member pointer, so one listing serves different visitors. Days, months and links stay
 * text and minutes stay fractional here; parsing and rounding wait for overview(). A member added
 * to a record but not to its fields() stays unknown to those visitors.
 */
#pragma once

#include "OrbrinCore/Finance/FinanceOverview.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <QList>
#include <QString>

#include <optional>

// The answer of the finance overview endpoint.
namespace MobileV1::Finances {

// Each member is optional, so a default Media carries no values at all; overview() relies on that
// when a project has no media. brandId is not passed on to the overview.
struct Media {
    std::optional<double> budget;
    std::optional<QString> brandId;
    std::optional<QString> brandName;
    std::optional<double> spent;
    template <class F>
    static void fields(F& f)
    {
        f("budget", &Media::budget);
        f("brandId", &Media::brandId);
        f("brandName", &Media::brandName);
        f("spent", &Media::spent);
    }
};

// An unset budgetAmount is distinct from a budget of 0, whereas actualAmount is a plain number
// that starts at 0.
struct Project {
    QString id;
    QString workspaceId;
    QString name;
    QString status;
    std::optional<double> budgetAmount;
    QString currency;
    double actualAmount = 0;
    std::optional<Media> media;
    template <class F>
    static void fields(F& f)
    {
        f("id", &Project::id);
        f("workspaceId", &Project::workspaceId);
        f("name", &Project::name);
        f("status", &Project::status);
        f("budgetAmount", &Project::budgetAmount);
        f("currency", &Project::currency);
        f("actualAmount", &Project::actualAmount);
        f("media", &Project::media);
    }
};

// month stays text here; overview() leaves the entry out when FinanceMonth cannot read it.
struct CashflowMonth {
    QString month;
    double won = 0;
    double recurring = 0;
    double out = 0;
    template <class F>
    static void fields(F& f)
    {
        f("month", &CashflowMonth::month);
        f("won", &CashflowMonth::won);
        f("recurring", &CashflowMonth::recurring);
        f("out", &CashflowMonth::out);
    }
};

struct Cashflow {
    QString currency;
    QList<CashflowMonth> months;
    template <class F>
    static void fields(F& f)
    {
        f("currency", &Cashflow::currency);
        f("months", &Cashflow::months);
    }
};

// minutes may be fractional and is rounded on conversion, 89.5 becoming 90. color is not carried
// into the overview.
struct Unbilled {
    QString id;
    QString name;
    std::optional<QString> color;
    double minutes = 0;
    std::optional<double> amount;
    template <class F>
    static void fields(F& f)
    {
        f("id", &Unbilled::id);
        f("name", &Unbilled::name);
        f("color", &Unbilled::color);
        f("minutes", &Unbilled::minutes);
        f("amount", &Unbilled::amount);
    }
};

// An unusable url does not remove the invoice: overview() keeps the entry and leaves its address
// unset.
struct Invoice {
    QString id;
    QString number;
    std::optional<QString> url;
    std::optional<QString> issuedOn;
    QString company;
    double minutes = 0;
    template <class F>
    static void fields(F& f)
    {
        f("id", &Invoice::id);
        f("number", &Invoice::number);
        f("url", &Invoice::url);
        f("issuedOn", &Invoice::issuedOn);
        f("company", &Invoice::company);
        f("minutes", &Invoice::minutes);
    }
};

// overview() passes on the totals, effectiveRate and currency; workspaceId, model and rate stay in
// this record.
struct Year {
    double minutes = 0;
    double billableMinutes = 0;
    double revenue = 0;
    double labour = 0;
    double expenses = 0;
    double cost = 0;
    double margin = 0;
    std::optional<double> effectiveRate;
    QString currency;
    std::optional<QString> workspaceId;
    std::optional<FinanceBillingModel> model;
    std::optional<double> rate;
    template <class F>
    static void fields(F& f)
    {
        f("minutes", &Year::minutes);
        f("billableMinutes", &Year::billableMinutes);
        f("revenue", &Year::revenue);
        f("labour", &Year::labour);
        f("expenses", &Year::expenses);
        f("cost", &Year::cost);
        f("margin", &Year::margin);
        f("effectiveRate", &Year::effectiveRate);
        f("currency", &Year::currency);
        f("workspaceId", &Year::workspaceId);
        f("model", &Year::model);
        f("rate", &Year::rate);
    }
};

// cashflow and year are whole blocks that may be missing, and overview() keeps that absence
// instead of filling in zeros. It reduces billLink to whether one is present and does not read ok.
struct Response {
    bool ok = false;
    QString today;
    int months = 0;
    QList<Project> projects;
    std::optional<Cashflow> cashflow;
    QList<Unbilled> unbilled;
    QList<Invoice> invoices;
    std::optional<QString> billLink;
    QString currency;
    std::optional<Year> year;
    template <class F>
    static void fields(F& f)
    {
        f("ok", &Response::ok);
        f("today", &Response::today);
        f("months", &Response::months);
        f("projects", &Response::projects);
        f("cashflow", &Response::cashflow);
        f("unbilled", &Response::unbilled);
        f("invoices", &Response::invoices);
        f("billLink", &Response::billLink);
        f("currency", &Response::currency);
        f("year", &Response::year);
    }
};

// The overview the answer describes; `deviceToday` stands in for a server
// day that cannot be read.
FinanceOverview overview(const Response& answer, CalendarDay deviceToday);

} // namespace MobileV1::Finances
