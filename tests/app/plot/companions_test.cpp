// The plot's QML companions beside a live series: the statistics row's boxes
// refreshing in place, the probe tip following the hover and placing its
// bubble, and the overview strip panning the plot by a drag.

#include "app/plot/rtt_plot.h"
#include "plot_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace corvane::app;
using namespace corvane::app::test;

namespace {

const char* kPage = R"(
import QtQuick
import corvane
import corvane.style

Item {
    id: page
    width: 700
    height: 340
    property alias plot: plot
    property alias statistics: statistics

    RttStatisticsRow {
        id: statistics
        width: parent.width
        title: "Session:"
        results: plot.results
        percentiles: [0, 50, 95]
        shownPercentiles: [50]
    }
    RttPlot {
        id: plot
        objectName: "plot"
        y: 40
        width: parent.width
        height: 240
        RttProbeTip { objectName: "tip"; plot: plot }
    }
    RttOverviewStrip {
        objectName: "strip"
        y: 300
        width: parent.width
        plot: plot
    }
}
)";

QQuickItem* named(QQuickItem* root, const char* name) {
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}

QList<QQuickItem*> boxes(QQuickItem* row) {
    QList<QQuickItem*> result;
    for (QQuickItem* child : row->childItems())
        if (child->property("percentile").isValid()) result.append(child);
    return result;
}

} // namespace

class CompanionsTest : public QObject {
    Q_OBJECT

    QQuickView view_;
    PingResultModel model_{PingResultModel::RepliesOnly, nullptr};
    RttPlot* plot_ = nullptr;

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English));
        view_.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view_.engine());
        component.setData(kPage, QUrl(QStringLiteral("qrc:/companions_test.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        auto* root = qobject_cast<QQuickItem*>(component.create());
        QVERIFY(root);
        view_.setContent(QUrl(), nullptr, root);
        plot_ = root->property("plot").value<RttPlot*>();
        QVERIFY(plot_);
        plot_->setResults(&model_);
        view_.resize(700, 340);
        view_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view_));
    }

    void statisticsFollowTheSeries() {
        auto* row = view_.rootObject()->property("statistics").value<QQuickItem*>();
        QCOMPARE(boxes(row).size(), 3);
        QCOMPARE(boxes(row).at(1)->property("text").toString(), QStringLiteral("Median \u2013"));
        fill(model_, 20, 1000, [](int i) { return i == 3 ? kLost : 10.0 + i % 4; });
        const QList<QQuickItem*> list = boxes(row);
        QCOMPARE(list.at(0)->property("text").toString(), QStringLiteral("Min 10.0 ms"));
        QCOMPARE(list.at(2)->property("text").toString(), QStringLiteral("p95 \u2013"));
        QVERIFY(list.at(1)->property("checked").toBool());
        QCOMPARE(named(row, "lossLabel")->property("text").toString(),
                 QStringLiteral("Loss: 5.0% (1 of 20)"));
        // The boxes were refreshed, not rebuilt.
        model_.append(sample(21, kStart + 20000, 11));
        QCOMPARE(boxes(row).at(0), list.at(0));
    }

    void probeTipFollowsTheHover() {
        QQuickItem* tip = named(view_.rootObject(), "tip");
        QVERIFY(!tip->isVisible());
        const double x = plot_->xAt(double(kStart + 10000));
        QTest::mouseMove(&view_, QPoint(int(x), 40 + 180));
        QTRY_VERIFY(tip->isVisible());
        QVERIFY(plot_->probeText().startsWith(QStringLiteral("#11 ")));
        QQuickItem* bubble = named(tip, "probeBubble");
        // Right of the point; below it in the upper half, above it in the lower.
        const QPointF p = plot_->probePosition();
        QCOMPARE(bubble->x(), std::round(p.x() + 12));
        if (p.y() < tip->height() / 2)
            QCOMPARE(bubble->y(),
                     std::round(std::min(tip->height() - bubble->height() - 4, p.y() + 12)));
        else
            QCOMPARE(bubble->y(), std::round(std::max(4.0, p.y() - bubble->height() - 12)));
        // An unanswered probe sits on the top edge, so its bubble hangs below it.
        QTest::mouseMove(&view_, QPoint(int(plot_->xAt(double(kStart + 3000))), 40 + 180));
        QTRY_VERIFY(plot_->probeText().contains(QStringLiteral("Request timed out")));
        QCOMPARE(bubble->y(), std::round(plot_->probePosition().y() + 12));
        // Near the right edge it goes left of the point.
        QTest::mouseMove(&view_, QPoint(int(plot_->xAt(double(kStart + 20000))), 40 + 180));
        QTRY_VERIFY(plot_->probeText().startsWith(QStringLiteral("#21 ")));
        const QPointF q = plot_->probePosition();
        if (q.x() + bubble->width() + 16 > tip->width())
            QCOMPARE(bubble->x(), std::round(std::max(4.0, q.x() - bubble->width() - 12)));
        QTest::mouseMove(&view_, QPoint(690, 335));
        QTRY_VERIFY(!tip->isVisible());
    }

    void stripPansThePlot() {
        model_.clear();
        fill(model_, 3000, 1000, [](int i) { return 10.0 + i % 7; });
        QQuickItem* strip = named(view_.rootObject(), "strip");
        const double start = plot_->viewStart();
        const QPoint from = strip->mapToScene(QPointF(strip->width() - 10, 13)).toPoint();
        QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, from);
        for (int dx = 10; dx <= 200; dx += 10)
            QTest::mouseMove(&view_, from - QPoint(dx, 0));
        QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, from - QPoint(200, 0));
        QVERIFY(plot_->viewStart() < start - 200000);
        QVERIFY(!plot_->following());
        QTest::mouseDClick(&view_, Qt::LeftButton, Qt::NoModifier, from);
        QVERIFY(plot_->showsAll());
    }
};

QTEST_MAIN(CompanionsTest)
#include "companions_test.moc"
