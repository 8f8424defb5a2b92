#pragma once
// The view model of the Path MTU tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class PathMtuContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PathMtuContexts are created by ToolTabModel")
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY targetChanged FINAL)
    Q_PROPERTY(Family family READ family WRITE setFamily NOTIFY familyChanged FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged FINAL)
    Q_PROPERTY(int tries READ tries WRITE setTries NOTIFY triesChanged FINAL)

public:
    enum Family { IPv4, IPv6 };
    Q_ENUM(Family)

    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;
    static constexpr int kIntervalMsMin = 200;
    static constexpr int kIntervalMsMax = 60000;
    static constexpr int kTriesMin = 1;
    static constexpr int kTriesMax = 5;

    PathMtuContext(const QString& title, QObject* parent);
    ~PathMtuContext() override;

    Q_INVOKABLE void start();

    QString target() const { return m_target; }
    void setTarget(const QString& value);
    Family family() const { return m_family; }
    void setFamily(Family value);
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int value);
    int intervalMs() const { return m_intervalMs; }
    void setIntervalMs(int value);
    int tries() const { return m_tries; }
    void setTries(int value);

signals:
    void targetChanged();
    void familyChanged();
    void timeoutMsChanged();
    void intervalMsChanged();
    void triesChanged();

private:
    QString m_target;
    Family m_family = IPv4;
    int m_timeoutMs = 2000;
    int m_intervalMs = 1000;
    int m_tries = 3;
};

} // namespace corvane::app
