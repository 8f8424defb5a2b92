// Drawing the round-trip plot and its overview strip: one paint of the plot
// at 1920 x 500 for 10,000, 100,000 and 1,000,000 samples in the latest, the
// whole and a zoomed view, and the strip's paint for one drag step (a pan of
// the plot's view followed by a repaint of the strip at 1920 x 26).
//
//   bench_app_rtt_plot [REPEATS]        (default 20)
//
// Goal: the whole view of 1,000,000 samples draws in under 8 ms. Each figure
// is the median of REPEATS paints into an image of the plot's size, except
// "first", the whole view's first paint (nothing kept from earlier paints),
// and "growing", the whole view painted after every 1,000 samples more, as
// the page repaints while a long series fills. Run with TZ set
// (TZ=Europe/Berlin), as for the model benchmark.

#include "app/plot/rtt_overview.h"
#include "app/plot/rtt_plot.h"
#include "bench/bench_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using corvane::app::PingResultModel;
using corvane::app::RttOverview;
using corvane::app::RttPlot;

// A steady series around 20 ms with jitter, a slow tail and runs of losses,
// one probe a second; more() goes on where the last call ended.
class Feeder {
public:
    void more(PingResultModel& model, int count) {
        for (int i = 0; i < count; ++i, ++next) {
            PingResultModel::Sample sample;
            sample.sequence = next + 1;
            sample.time = QDateTime::fromMSecsSinceEpoch(kStart + next * 1000LL);
            if (lost > 0) {
                --lost;
            } else if (percent(random) == 0) {
                lost = percent(random) % 8;
            } else {
                sample.status = PingResultModel::Reply;
                sample.rttMs = jitter(random) + (percent(random) < 5 ? tail(random) : 0.0);
            }
            model.append(sample);
        }
    }

private:
    static constexpr qint64 kStart = 1'700'000'000'000LL;
    std::mt19937 random{42};
    std::normal_distribution<double> jitter{20.0, 2.0};
    std::exponential_distribution<double> tail{0.2};
    std::uniform_int_distribution<int> percent{0, 99};
    int lost = 0;
    int next = 0;
};

template <class Paint> double medianMs(int repeats, Paint paint) {
    std::vector<double> took;
    for (int i = 0; i < repeats; ++i) {
        const auto begin = Clock::now();
        paint();
        took.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    std::nth_element(took.begin(), took.begin() + long(took.size() / 2), took.end());
    return took[took.size() / 2];
}

// The paint alone: clearing the image is the painted item's own work.
double onePaint(RttPlot& plot, QImage& image) {
    image.fill(Qt::black);
    QPainter painter(&image);
    const auto begin = Clock::now();
    plot.paint(&painter);
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

double plotPaint(RttPlot& plot, QImage& image, int repeats) {
    std::vector<double> took;
    for (int i = 0; i < repeats; ++i)
        took.push_back(onePaint(plot, image));
    std::nth_element(took.begin(), took.begin() + long(took.size() / 2), took.end());
    return took[took.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const corvane::bench::PrivateHome home("bench_app_rtt_plot");
    QGuiApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::printf("RTT plot at 1920 x 500, median of %d paints\n", repeats);
    std::printf("  %9s  %10s  %10s  %10s  %10s  %10s  %14s\n", "samples", "latest", "first",
                "whole", "growing", "zoomed", "strip per drag");
    bool met = true;
    for (int count : {10000, 100000, 1000000}) {
        PingResultModel model(PingResultModel::RepliesOnly, nullptr);
        Feeder feeder;
        feeder.more(model, count);
        RttPlot plot;
        plot.setSize(QSizeF(1920, 500));
        plot.setResults(&model);
        plot.setPercentiles({50, 95, 99});
        QImage image(1920, 500, QImage::Format_ARGB32_Premultiplied);

        plot.showLatest();
        const double latest = plotPaint(plot, image, repeats);
        plot.showAll();
        const double first = onePaint(plot, image);
        const double whole = plotPaint(plot, image, repeats);
        // A tenth of the series in the middle: still bucketed.
        const double t0 = plot.seriesRange().start;
        const double span = plot.seriesRange().end - t0;
        plot.showRange(t0 + span * 0.45, t0 + span * 0.55);
        const double zoomed = plotPaint(plot, image, repeats);

        RttOverview strip;
        strip.setSize(QSizeF(1920, 26));
        strip.setPlot(&plot);
        QImage band(1920, 26, QImage::Format_ARGB32_Premultiplied);
        double step = 1;
        const double perDrag = medianMs(repeats, [&] {
            plot.pan(step);
            step = -step;
            band.fill(Qt::black);
            QPainter painter(&band);
            strip.paint(&painter);
        });

        plot.showAll();
        std::vector<double> grown;
        for (int i = 0; i < repeats; ++i) {
            feeder.more(model, 1000);
            grown.push_back(onePaint(plot, image));
        }
        std::nth_element(grown.begin(), grown.begin() + long(grown.size() / 2), grown.end());
        const double growing = grown[grown.size() / 2];
        std::printf("  %9d  %7.2f ms  %7.2f ms  %7.2f ms  %7.2f ms  %7.2f ms  %11.2f ms\n", count,
                    latest, first, whole, growing, zoomed, perDrag);
        if (count == 1000000 && (whole >= 8 || growing >= 8)) met = false;
    }
    std::printf("goal (whole view of 1,000,000 samples, also growing, under 8 ms): %s\n",
                met ? "met" : "missed");
    return 0;
}
