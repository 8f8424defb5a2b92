#pragma once
// One row per chosen percentile of a probe series: its caption with the value,
// whether enough probes are answered for it, a tooltip and its line colour.

#include "app/probe/ping_result_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace corvane::app {

class RttStatisticsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        corvane::app::PingResultModel* results READ results WRITE setResults NOTIFY resultsChanged)
    Q_PROPERTY(
        QList<int> percentiles READ percentiles WRITE setPercentiles NOTIFY percentilesChanged)

public:
    enum Role {
        PercentileRole = Qt::UserRole + 1,
        CaptionRole,
        DefinedRole,
        ExplanationRole,
        LineColorRole,
    };

    explicit RttStatisticsModel(QObject* parent = nullptr);
    ~RttStatisticsModel() override;

    PingResultModel* results() const { return results_; }
    void setResults(PingResultModel* results);
    QList<int> percentiles() const { return percentiles_; }
    void setPercentiles(const QList<int>& percentiles);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString explanation(int percentile) const;
    void valuesChanged();

signals:
    void resultsChanged();
    void percentilesChanged();

private:
    // What data() gives before outside text has its direction controls written out.
    QVariant heldData(const QModelIndex& index, int role) const;
    int answered() const;
    // A new probe: at once while the series is short, else at most once a
    // second, in step with the plot.
    void samplesCame();

    QPointer<PingResultModel> results_;
    QList<int> percentiles_;
    QTimer refreshTimer_;
};

} // namespace corvane::app
