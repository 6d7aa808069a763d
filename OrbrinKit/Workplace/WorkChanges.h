#pragma once

#include <QObject>

// The application-wide change counter: a model bumps it after a successful
// write, and every page whose model saw an older version reloads. Main thread.
class WorkChanges final : public QObject {
    Q_OBJECT
public:
    static WorkChanges& shared();

    qint64 version() const { return m_version; }
    void bump();

signals:
    void changed();

private:
    WorkChanges() = default;
    qint64 m_version = 0;
};
