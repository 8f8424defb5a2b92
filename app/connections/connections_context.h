#pragma once
// The view model of the Connections tool: its settings (the keys of launch requests and
// tool links) on the tool-context base; measurements are still to come.

#include "app/core/tool_context.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class ConnectionsContext : public ToolContext {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ConnectionsContexts are created by ToolTabModel")
    Q_PROPERTY(int intervalMs READ intervalMs WRITE setIntervalMs NOTIFY intervalMsChanged FINAL)
    Q_PROPERTY(bool reverseDns READ reverseDns WRITE setReverseDns NOTIFY reverseDnsChanged FINAL)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    Q_PROPERTY(bool listening READ listening WRITE setListening NOTIFY listeningChanged FINAL)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged FINAL)

public:
    static constexpr int kIntervalMsMin = 200;
    static constexpr int kIntervalMsMax = 60000;

    ConnectionsContext(const QString& title, QObject* parent);
    ~ConnectionsContext() override;

    int intervalMs() const { return m_intervalMs; }
    void setIntervalMs(int value);
    bool reverseDns() const { return m_reverseDns; }
    void setReverseDns(bool value);
    QString filter() const { return m_filter; }
    void setFilter(const QString& value);
    bool listening() const { return m_listening; }
    void setListening(bool value);
    bool paused() const { return m_paused; }
    void setPaused(bool value);

signals:
    void intervalMsChanged();
    void reverseDnsChanged();
    void filterChanged();
    void listeningChanged();
    void pausedChanged();

private:
    int m_intervalMs = 2000;
    bool m_reverseDns = true;
    QString m_filter;
    bool m_listening = false;
    bool m_paused = false;
};

} // namespace corvane::app
