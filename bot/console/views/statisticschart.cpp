#include "statisticschart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "bot/console/pagecontext.h"
#include "bot/engine/engine.h"
#include "bot/engine/savetimers.h"
#include "bot/engine/statistics.h"

namespace mervok::console {

namespace {

using Series = engine::Statistics::Series;
constexpr Series kSeries[3] = {Series::IncomingMessages, Series::OutgoingMessages, Series::UsersOnline};
const QColor kColours[3] = {QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0), QColor(0xc6, 0x28, 0x28)};

} // namespace

QStringList StatisticsChart::seriesCaptions()
{
    return {QStringLiteral("Входящие сообщения"), QStringLiteral("Исходящие сообщения"),
            QStringLiteral("Пользователей онлайн")};
}

StatisticsChart::StatisticsChart(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_build(new QCheckBox(QStringLiteral("Строить график")))
    , m_interval(new QSlider(Qt::Horizontal))
    , m_intervalText(new QLabel)
    , m_series(new QComboBox)
    , m_x(new QValueAxis)
    , m_y(new QValueAxis)
{
    setObjectName(QStringLiteral("tsCharts"));
    m_build->setObjectName(QStringLiteral("chBuildChart"));
    m_interval->setObjectName(QStringLiteral("tbChartInterval"));
    m_interval->setRange(1, 60);
    m_interval->setValue(5);
    m_interval->setTickPosition(QSlider::TicksBelow);
    m_interval->setTickInterval(5);
    m_interval->setMaximumWidth(260);
    m_series->setObjectName(QStringLiteral("cbChartSeries"));
    m_series->addItems(seriesCaptions());

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Активность чата"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    m_x->setTitleText(QStringLiteral("Точка"));
    m_x->setLabelFormat(QStringLiteral("%d"));
    m_y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    const QStringList captions = seriesCaptions();
    for (int i = 0; i < 3; ++i) {
        m_lines[i] = new QLineSeries;
        m_lines[i]->setName(captions.at(i));
        m_lines[i]->setPen(QPen(kColours[i], 2));
        chart->addSeries(m_lines[i]);
        m_lines[i]->attachAxis(m_x);
        m_lines[i]->attachAxis(m_y);
    }
    auto *view = new QChartView(chart);
    view->setObjectName(QStringLiteral("chChart"));
    view->setRenderHint(QPainter::Antialiasing);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_build);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Интервал:")));
    bar->addWidget(m_interval);
    bar->addWidget(m_intervalText);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Данные:")));
    bar->addWidget(m_series);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view, 1);

    const auto intervalChanged = [this] {
        m_intervalText->setText(QString::number(m_interval->value()) + QStringLiteral(" сек."));
    };
    intervalChanged();
    connect(m_interval, &QSlider::valueChanged, this, intervalChanged);
    connect(m_interval, &QSlider::valueChanged, this, &StatisticsChart::applyChoice);
    connect(m_build, &QCheckBox::toggled, this, &StatisticsChart::applyChoice);
    connect(m_series, &QComboBox::currentIndexChanged, this, &StatisticsChart::applyChoice);

    engine::Statistics &stats = context.engine->statistics();
    connect(&stats, &engine::Statistics::chartPointAdded, this,
            [this](engine::Statistics::Series s, qint64 value) { addPoint(int(s), value); });
    connect(&stats, &engine::Statistics::statisticsReset, this, &StatisticsChart::reloadSeries);
    reloadSeries();
}

int StatisticsChart::pointCount(int series) const
{
    return series >= 0 && series < 3 ? int(m_lines[series]->count()) : 0;
}

void StatisticsChart::applyChoice()
{
    if (m_context.services.timers)
        m_context.services.timers->setChart(m_build->isChecked(), m_interval->value() * 1000, kSeries[qBound(0, m_series->currentIndex(), 2)]);
}

void StatisticsChart::addPoint(int series, qint64 value)
{
    if (series < 0 || series > 2)
        return;
    QLineSeries *line = m_lines[series];
    line->append(qreal(line->count()), qreal(value));
    m_x->setRange(0, qMax<qreal>(10, line->count()));
    m_y->setRange(0, qMax(m_y->max(), qreal(value) * 1.1 + 1));
}

void StatisticsChart::reloadSeries()
{
    qint64 top = 0;
    int longest = 0;
    for (int i = 0; i < 3; ++i) {
        const QList<qint64> points = m_context.engine->statistics().chartSeries(kSeries[i]);
        QList<QPointF> xy;
        xy.reserve(points.size());
        for (int p = 0; p < points.size(); ++p) {
            xy << QPointF(p, qreal(points.at(p)));
            top = qMax(top, points.at(p));
        }
        m_lines[i]->replace(xy);
        longest = qMax(longest, int(points.size()));
    }
    m_x->setRange(0, qMax(10, longest));
    m_y->setRange(0, qreal(top) * 1.1 + 1);
}

} // namespace mervok::console
