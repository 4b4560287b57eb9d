// Start-up and reaction times of the window, against a bare Qt window with
// three plain table views measured in the same run, and peak memory.
//
//   window_bench            runs the comparison and prints the figures
//   window_bench --clicks   the reaction times only, without start-ups
//   window_bench --child tessora|bare
//                           one start-up: prints "painted <rss KiB>" once the
//                           last grid has painted, then quits
//
// Run it under the platform you want to measure: offscreen by default when
// there is no display, or under xvfb-run for a real X server.
#include "applicationstyle.h"
#include "uform_zps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProcess>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The bare comparison: three plain views over models of the same sizes.
QWidget *bareWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(QStringLiteral("bare"));
    auto *layout = new QHBoxLayout(window);
    const int shapes[][2] = {{11, 12}, {11, 4}, {4, 10}};
    for (const auto &shape : shapes) {
        auto *model = new QStandardItemModel(shape[0], shape[1], window);
        for (int r = 0; r < shape[0]; ++r)
            for (int c = 0; c < shape[1]; ++c)
                model->setItem(r, c, new QStandardItem(QStringLiteral("装配 %1").arg(r * c)));
        auto *view = new QTableView(window);
        view->setModel(model);
        layout->addWidget(view);
    }
    window->resize(1304, 627);
    return window;
}

// Reports once the given widget (the last grid) has painted.
class PaintWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, [] {
                std::printf("painted %ld\n", peakRssKiB());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

int child(const QString &which, int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget *window = nullptr;
    if (which == QLatin1String("bare")) {
        window = bareWindow();
    } else {
        tessora::ApplicationStyle::install(); // as the program does
        window = new tessora::TForm_ZPS;
    }
    const QList<QAbstractItemView *> views = window->findChildren<QAbstractItemView *>();
    PaintWatch watch;
    for (QAbstractItemView *view : views)
        view->viewport()->installEventFilter(&watch);
    window->show();
    const int status = QApplication::exec();
    delete window;
    return status;
}

struct StartUp
{
    std::vector<double> ms;
    long rssKiB = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool startOnce(const QString &program, const QString &which, StartUp &into)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, {QStringLiteral("--child"), which});
    if (!process.waitForStarted(10000))
        return false;
    QByteArray out;
    while (!out.contains('\n')) {
        if (!process.waitForReadyRead(20000))
            return false;
        out += process.readAllStandardOutput();
    }
    into.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    into.rssKiB = std::max(into.rssKiB, out.split(' ').value(1).trimmed().toLong());
    process.waitForFinished(10000);
    return true;
}

// Milliseconds from a user action to the repainted window, per action: the
// event loop's way (only what the action marked dirty is painted), or the
// whole window painted again as an upper bound.
enum class Repaint
{
    None,
    Dirty,
    Whole
};

template <typename Action>
double reaction(QWidget &window, int rounds, Repaint repaint, Action &&act)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        act(i);
        if (repaint != Repaint::None)
            QCoreApplication::sendPostedEvents(); // delivers the update requests: paints
        if (repaint == Repaint::Whole)
            window.repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (repaint == Repaint::None)
            QCoreApplication::sendPostedEvents(); // paint outside the measurement
    }
    return median(times);
}

int driver(int argc, char **argv, bool clicksOnly)
{
    QApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    StartUp tessora;
    StartUp bare;
    const int runs = clicksOnly ? 0 : 15;
    for (int i = 0; i < runs; ++i) {
        if (!startOnce(self, QStringLiteral("bare"), bare) ||
            !startOnce(self, QStringLiteral("tessora"), tessora)) {
            std::fprintf(stderr, "a child did not report its first paint\n");
            return 1;
        }
    }
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    if (!clicksOnly) {
        std::printf("start-up to first paint (median of %d): tessora %.1f ms, bare %.1f ms, "
                    "ratio %.2f\n",
                    runs, median(tessora.ms), median(bare.ms),
                    median(tessora.ms) / median(bare.ms));
        std::printf("peak memory: tessora %ld KiB, bare %ld KiB\n", tessora.rssKiB, bare.rssKiB);
    }

    tessora::ApplicationStyle::install(); // as the program does
    tessora::TForm_ZPS form;
    form.show();
    QCoreApplication::processEvents();
    QList<QAbstractButton *> levels;
    for (QRadioButton *b : form.findChild<QGroupBox *>(QStringLiteral("推荐装配式比例"))
                               ->findChildren<QRadioButton *>())
        levels << b;
    const auto clickLevel = [&](int i) {
        levels[4 + i % 2]->click(); // "45%" and "50%" in turn
    };
    auto *selection = form.findChild<QTableView *>(QStringLiteral("cxGrid2"));
    const auto commitRatio = [&](int i) {
        selection->model()->setData(selection->model()->index(3, 3), i % 2 ? 65.0 : 85.0);
        form.cxGrid2TableView1Column4PropertiesEditValueChanged();
    };
    std::unique_ptr<QWidget> plain(bareWindow());
    plain->show();
    QCoreApplication::processEvents();
    for (const Repaint repaint : {Repaint::None, Repaint::Dirty, Repaint::Whole}) {
        const char *how = repaint == Repaint::None    ? "updated tables and views, before painting"
                          : repaint == Repaint::Dirty ? "repainted grids"
                                                      : "whole window repainted";
        std::printf("level click to %s: %.3f ms (median of 200)\n", how,
                    reaction(form, 200, repaint, clickLevel));
        std::printf("ratio commit to %s: %.3f ms (median of 200)\n", how,
                    reaction(form, 200, repaint, commitRatio));
    }
    std::printf("whole window repainted, no action: tessora %.3f ms, bare %.3f ms\n",
                reaction(form, 200, Repaint::Whole, [](int) {}),
                reaction(*plain, 200, Repaint::Whole, [](int) {}));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLocal8Bit(argv[2]), argc, argv);
    // --clicks: the reactions only, for a profiler.
    const bool clicksOnly = argc == 2 && QByteArray(argv[1]) == "--clicks";
    return driver(argc, argv, clicksOnly);
}
