#pragma once
// The view model of the Whois tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class WhoisContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WhoisContexts are created by ToolTabModel")
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY targetChanged FINAL)
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timeoutMsChanged FINAL)

public:
    static constexpr int kTimeoutMsMin = 100;
    static constexpr int kTimeoutMsMax = 60000;

    WhoisContext(const QString& title, QObject* parent);
    ~WhoisContext() override;

    Q_INVOKABLE void start();

    QString target() const { return m_target; }
    void setTarget(const QString& value);
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int value);

signals:
    void targetChanged();
    void timeoutMsChanged();

private:
    QString m_target;
    int m_timeoutMs = 10000;
};

} // namespace corvane::app
