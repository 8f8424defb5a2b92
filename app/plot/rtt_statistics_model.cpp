// RttStatisticsModel: captions, readiness and explanations of the chosen
// percentiles, refreshed in place as probes arrive.
#include "app/plot/rtt_statistics_model.h"

#include "app/core/visible_text.h"
#include "app/plot/rtt_plot.h"

#include <QColor>
#include <QLocale>

namespace corvane::app {

namespace {

// Each refresh reads the percentiles, which folds the new answers into the
// sorted times: over a long series a burst of probes would take that pass once
// per probe.
constexpr int kCoalesceAbove = 10000;
constexpr int kRefreshDelayMs = 1000;

} // namespace

RttStatisticsModel::RttStatisticsModel(QObject* parent) : QAbstractListModel(parent) {
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshDelayMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &RttStatisticsModel::valuesChanged);
}

RttStatisticsModel::~RttStatisticsModel() = default;

void RttStatisticsModel::setResults(PingResultModel* results) {
    if (results == results_.data()) return;
    if (results_) disconnect(results_, nullptr, this, nullptr);
    results_ = results;
    if (results) {
        connect(results, &PingResultModel::countChanged, this, &RttStatisticsModel::samplesCame);
        connect(results, &QObject::destroyed, this, &RttStatisticsModel::valuesChanged);
    }
    emit resultsChanged();
    valuesChanged();
}

void RttStatisticsModel::setPercentiles(const QList<int>& percentiles) {
    if (percentiles == percentiles_) return;
    beginResetModel();
    percentiles_ = percentiles;
    endResetModel();
    emit percentilesChanged();
}

int RttStatisticsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(percentiles_.size());
}

int RttStatisticsModel::answered() const {
    return results_ ? int(results_->sortedRtts().size()) : 0;
}

QVariant RttStatisticsModel::data(const QModelIndex& index, int role) const {
    return withVisibleDirectionMarks(heldData(index, role));
}

QVariant RttStatisticsModel::heldData(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int p = percentiles_.at(index.row());
    const bool defined = results_ && answered() >= PingResultModel::answersNeeded(p);
    switch (role) {
    case PercentileRole:
        return p;
    case CaptionRole: {
        const std::optional<double> value = defined ? results_->rttPercentile(p) : std::nullopt;
        return QStringLiteral("%1 %2").arg(PingResultModel::percentileName(p),
                                           value ? PingResultModel::formatRtt(*value)
                                                 : QStringLiteral("\u2013"));
    }
    case DefinedRole:
        return defined;
    case ExplanationRole:
        return explanation(p);
    case LineColorRole:
        return RttPlot::percentileColor(p);
    default:
        return {};
    }
}

QHash<int, QByteArray> RttStatisticsModel::roleNames() const {
    return {{PercentileRole, "percentile"},
            {CaptionRole, "caption"},
            {DefinedRole, "defined"},
            {ExplanationRole, "explanation"},
            {LineColorRole, "lineColor"}};
}

QString RttStatisticsModel::explanation(int percentile) const {
    const int n = answered();
    if (n == 0) return tr("No probe has been answered yet.");
    const QLocale locale;
    const QString count = tr("Answered probes so far: %1.").arg(locale.toString(n));
    const int needed = PingResultModel::answersNeeded(percentile);
    if (n < needed) {
        return tr("Shows once %1 probes are answered: before that, the slowest answer alone "
                  "would decide it.")
                   .arg(locale.toString(needed)) +
               QLatin1Char(' ') + count;
    }
    QString sentence;
    switch (percentile) {
    case 0:
        sentence = tr("The shortest response time: how long the path takes at least.");
        break;
    case 50:
        sentence = tr("The median: half the response times are shorter, half longer.");
        break;
    case 100:
        sentence = tr("The longest response time.");
        break;
    default:
        sentence = tr("%1% of the response times are shorter.").arg(QString::number(percentile));
        break;
    }
    return sentence + QLatin1Char(' ') + count;
}

void RttStatisticsModel::samplesCame() {
    if (results_ && results_->count() > kCoalesceAbove) {
        if (!refreshTimer_.isActive()) refreshTimer_.start();
        return;
    }
    valuesChanged();
}

void RttStatisticsModel::valuesChanged() {
    refreshTimer_.stop();
    if (percentiles_.isEmpty()) return;
    emit dataChanged(index(0), index(int(percentiles_.size()) - 1),
                     {CaptionRole, DefinedRole, ExplanationRole});
}

} // namespace corvane::app
