#include "splashwindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "imagelist.h"

namespace mervok::console {

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_stage(new QLabel(QStringLiteral("Инициализация..."), this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("Загрузка..."));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(380, 150);

    auto *name = new QLabel(QStringLiteral("Mervok"), this);
    name->setObjectName(QStringLiteral("lbSplashName"));
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    name->setFont(big);
    auto *icon = new QLabel(this);
    icon->setPixmap(ImageList::instance().pixmap(ImageList::Bot).scaled(
        36, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    m_stage->setObjectName(QStringLiteral("lbStage"));
    m_bar->setObjectName(QStringLiteral("pbLoading"));
    m_bar->setRange(0, 100);
    m_bar->setValue(1);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(10);

    auto *head = new QHBoxLayout;
    head->addWidget(icon);
    head->addSpacing(8);
    head->addWidget(name);
    head->addStretch();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(22, 18, 22, 18);
    col->addLayout(head);
    col->addStretch();
    col->addWidget(m_stage);
    col->addWidget(m_bar);

    setStyleSheet(QStringLiteral("#SplashForm { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff,"
                                 " stop:1 #e3ecf5); border: 1px solid #8aa4c0; }"
                                 "#lbSplashName { color: #23466e; } #lbStage { color: #3a4a5a; }"
                                 "QProgressBar { border: 1px solid #9fb3c8; border-radius: 4px; background: #f4f7fa; }"
                                 "QProgressBar::chunk { border-radius: 3px; background: #3a7bd5; }"));
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString SplashWindow::stageText() const
{
    return m_stage->text();
}

int SplashWindow::progress() const
{
    return m_bar->value();
}

void SplashWindow::setStage(const QString &text, int progress)
{
    if (!text.isEmpty())
        m_stage->setText(text);
    setProgress(progress);
}

void SplashWindow::setProgress(int progress)
{
    if (progress >= 0)
        m_bar->setValue(progress);
    if (isVisible())
        repaint();
}

} // namespace mervok::console
