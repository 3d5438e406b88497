#pragma once
// The sub-page "Графики": the chart of the three series (incoming, outgoing, users online), one
// point of the chosen series per chart interval while "Строить график" is on.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QLineSeries;
class QValueAxis;

namespace mervok::console {

class PageContext;

class StatisticsChart : public QWidget
{
    Q_OBJECT
public:
    static QStringList seriesCaptions();

    explicit StatisticsChart(PageContext &context, QWidget *parent = nullptr);

    int pointCount(int series) const;
    // Applies the switch, interval and series to the engine's chart timer.
    void applyChoice();

    QCheckBox *buildSwitch() const { return m_build; }
    QSlider *intervalBar() const { return m_interval; }
    QComboBox *seriesChoice() const { return m_series; }

private:
    void addPoint(int series, qint64 value);
    void reloadSeries();

    PageContext &m_context;
    QCheckBox *m_build;
    QSlider *m_interval;
    QLabel *m_intervalText;
    QComboBox *m_series;
    QLineSeries *m_lines[3];
    QValueAxis *m_x;
    QValueAxis *m_y;
};

} // namespace mervok::console
