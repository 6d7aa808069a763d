#pragma once

#include "OrbrinCore/Tasks/Person.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// The large heading at the top of a page: the title, a line of facts under
// it and room for buttons on the right.
class PageHead final : public QWidget {
    Q_OBJECT
public:
    // The facts joined by " · "; empty when there are none.
    static QString factsLine(const QStringList& facts);

    PageHead(const QString& title, QStringList facts, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* factsLabel() const { return m_facts; }

private:
    QLabel* m_title;
    QLabel* m_facts = nullptr;
};

// The heading of a section inside a page, with an optional count.
class SectionTitle final : public QWidget {
    Q_OBJECT
public:
    SectionTitle(const QString& text, std::optional<int> count = std::nullopt, QWidget* parent = nullptr);
    QLabel* countLabel() const { return m_count; }

private:
    QLabel* m_count = nullptr;
};

// A group of people as overlapping avatars with a plus count past the third.
class AvatarStack final : public QWidget {
    Q_OBJECT
public:
    static QString accessibilityLabel(const QList<Person>& people);
    // "+" and the number of people past the third; none for three or fewer.
    static std::optional<QString> overflowText(qsizetype people);

    AvatarStack(QList<Person> people, double size, QWidget* parent = nullptr);
    int avatarCount() const { return m_avatars; }

private:
    int m_avatars = 0;
};

// A small up-right arrow after the text of a link that opens a web address.
class WebMark final : public QWidget {
    Q_OBJECT
public:
    explicit WebMark(QWidget* parent = nullptr);
};

// A neutral circle with a person's initials and their name as tooltip.
class InitialsBadge final : public QWidget {
    Q_OBJECT
public:
    InitialsBadge(std::optional<QString> name, double size, QWidget* parent = nullptr);

    QString initials() const;
    // 0.4 × size × the text-size factor, not rounded.
    double initialsPoints() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_name;
    double m_size;
};
