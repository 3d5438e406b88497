#include "upgradewindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "bot/engine/engine.h"

namespace mervok::console {

UpgradeWindow::UpgradeWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_table(new QLabel(QStringLiteral("Обновление таблицы")))
    , m_column(new QLabel(QStringLiteral("Добавление полей...")))
    , m_bar(new QProgressBar)
{
    setObjectName(QStringLiteral("UpgradeF"));
    setWindowTitle(QStringLiteral("Обновление базы данных"));
    // Left open after a failed upgrade, it must not keep the program running once the main
    // window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_table->setObjectName(QStringLiteral("lbTable"));
    m_column->setObjectName(QStringLiteral("lbField"));
    m_bar->setObjectName(QStringLiteral("pbUpgrade"));
    QFont bold = m_table->font();
    bold.setBold(true);
    m_table->setFont(bold);
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(8);
    col->addWidget(m_table);
    col->addWidget(m_column);
    col->addWidget(m_bar);
    setFixedSize(420, 120);
}

void UpgradeWindow::follow(engine::Engine &engine)
{
    connect(&engine, &engine::Engine::databaseUpgrade, this, [this](const QString &table, const QString &column, int position, int maximum) {
        if (!isVisible())
            showCentred();
        showState(table, column, position, maximum);
    });
    connect(&engine, &engine::Engine::databaseUpgradeEnded, this, [this](bool ok) {
        if (ok)
            hide();
    });
}

QString UpgradeWindow::tableLine() const
{
    return m_table->text();
}

QString UpgradeWindow::columnLine() const
{
    return m_column->text();
}

int UpgradeWindow::position() const
{
    return m_bar->value();
}

int UpgradeWindow::maximum() const
{
    return m_bar->maximum();
}

void UpgradeWindow::showState(const QString &tableLine, const QString &columnLine, int position, int maximum)
{
    m_table->setText(tableLine);
    m_column->setText(columnLine);
    setProgress(position, maximum);
}

void UpgradeWindow::setTableLine(const QString &text)
{
    m_table->setText(text);
    repaint();
}

void UpgradeWindow::setColumnLine(const QString &text)
{
    m_column->setText(text);
    repaint();
}

void UpgradeWindow::setProgress(int position, int maximum)
{
    m_bar->setRange(0, qMax(1, maximum));
    m_bar->setValue(qBound(0, position, qMax(1, maximum)));
    repaint();
}

void UpgradeWindow::showCentred()
{
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    show();
    raise();
    repaint();
}

} // namespace mervok::console
