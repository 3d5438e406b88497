// The event log page with up to 100,000 lines, drawn offscreen: appending lines while the page is
// shown (the list following the end), and scrolling and painting a long list, in both views.
// Compare the sizes: the cost per line should not grow with the length of the log.

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bot/console/engineview.h"
#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/console/views/eventlogpage.h"
#include "bot/console/views/linemodel.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/app/wiring.h"

using namespace mervok;

namespace {

// One started engine and its event log page, shared by every benchmark.
struct Bench
{
    Bench()
        : engine(dir.path(), std::make_unique<engine::FakeClock>(QDateTime(QDate(2024, 3, 8), QTime(9, 30))))
        , features(app::wireFeatures(engine))
        , view(engine, features.console())
    {
        engine.start();
        view.attach(context);
        context.prompter = &prompter;
        page = std::make_unique<console::EventLogPage>(context);
        page->resize(900, 600);
        page->show();
        QApplication::processEvents();
    }
    ~Bench()
    {
        page.reset();
        engine.shutdown();
    }

    // The log at exactly lines lines (no limit), the page following it, its end in view.
    void fill(int lines, bool html)
    {
        engine::EventLog &log = engine.eventLog();
        log.setMaxLines(0);
        log.setAutoPack({});
        page->setHtmlView(html);
        log.clear();
        for (int i = 0; i < lines; ++i)
            log.add(line(i, html));
        QApplication::processEvents();
    }
    static QString line(int i, bool html)
    {
        return html ? QStringLiteral("<font color=\"clGreen\">ICQ 700100200:</font> <b>%1</b> вошёл в чат <a href=\"u%1\">профиль</a>")
                          .arg(100000 + i)
                    : QStringLiteral("ICQ 700100200: пользователь %1 вошёл в чат").arg(100000 + i);
    }
    void paint() { page->list()->viewport()->repaint(); }

    QTemporaryDir dir;
    engine::Engine engine;
    app::Features features;
    console::EngineView view;
    console::Prompter prompter;
    console::PageContext context;
    std::unique_ptr<console::EventLogPage> page;
};

Bench *bench = nullptr;

// Lines arrive one by one while the page is shown; each is drawn as it comes.
void BM_AppendWhileShown(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const bool html = state.range(1) != 0;
    bench->fill(lines, html);
    engine::EventLog &log = bench->engine.eventLog();
    int i = lines;
    for (auto _ : state) {
        log.add(Bench::line(i++, html));
        QApplication::processEvents();
        bench->paint();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = double(bench->page->model()->rowCount());
}

// A burst: a thousand lines in one turn of the event loop (a start-up, a flood), then one paint.
void BM_AppendBurst(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const bool html = state.range(1) != 0;
    constexpr int kBurst = 1000;
    engine::EventLog &log = bench->engine.eventLog();
    int i = lines;
    for (auto _ : state) {
        state.PauseTiming();
        bench->fill(lines, html);
        state.ResumeTiming();
        for (int n = 0; n < kBurst; ++n)
            log.add(Bench::line(i++, html));
        QApplication::processEvents();
        bench->paint();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}

// The same with the log at its limit: every new line drops the oldest.
void BM_AppendAtLimit(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const bool html = state.range(1) != 0;
    bench->fill(lines, html);
    engine::EventLog &log = bench->engine.eventLog();
    log.setMaxLines(lines);
    int i = lines;
    for (auto _ : state) {
        log.add(Bench::line(i++, html));
        QApplication::processEvents();
        bench->paint();
    }
    log.setMaxLines(0);
    state.SetItemsProcessed(state.iterations());
}

// The operator drags the scroll bar through the list a page at a time; each step is painted.
void BM_ScrollAndPaint(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const bool html = state.range(1) != 0;
    bench->fill(lines, html);
    QScrollBar *bar = bench->page->list()->verticalScrollBar();
    const int step = qMax(1, bar->maximum() / 97); // uneven, so steps land all over the list
    int value = 0;
    for (auto _ : state) {
        value = (value + step) % (bar->maximum() + 1);
        bar->setValue(value);
        bench->paint();
    }
    state.SetItemsProcessed(state.iterations());
}

// Jumping from the top to the end and back, the worst case for a list that lays out its rows.
void BM_JumpEnds(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const bool html = state.range(1) != 0;
    bench->fill(lines, html);
    QListView *list = bench->page->list();
    bool top = false;
    for (auto _ : state) {
        top ? list->scrollToTop() : list->scrollToBottom();
        top = !top;
        bench->paint();
    }
    state.SetItemsProcessed(state.iterations());
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int html : {0, 1}) {
        for (int lines : {1000, 10000, 100000})
            b->Args({lines, html});
    }
    b->ArgNames({"lines", "html"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_AppendWhileShown)->Apply(sizes);
BENCHMARK(BM_AppendBurst)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_AppendAtLimit)->Apply(sizes);
BENCHMARK(BM_ScrollAndPaint)->Apply(sizes);
BENCHMARK(BM_JumpEnds)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Bench shared;
    bench = &shared;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench = nullptr;
    return 0;
}
