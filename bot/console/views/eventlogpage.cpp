#include "eventlogpage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "bot/console/markup.h"
#include "bot/console/markupdelegate.h"
#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/store/textfile.h"
#include "linemodel.h"
#include "listfollower.h"
#include "paperstyle.h"
#include "userlinks.h"

namespace mervok::console {

EventLogPage::EventLogPage(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_model(nullptr)
    , m_list(new QListView)
    , m_delegate(new MarkupDelegate(this))
    , m_plain(new QRadioButton(QStringLiteral("Текстовый вид")))
    , m_html(new QRadioButton(QStringLiteral("HTML вид")))
    , m_count(new QLabel)
{
    setObjectName(QStringLiteral("tsEvents"));
    engine::EventLog &log = context.engine->eventLog();
    m_model = new LineModel([&log] { return int(log.lines().size()); },
                            [&log](int row) { return log.lines().at(row); }, this);
    connect(&log, &engine::EventLog::lineAdded, this, [this] {
        m_model->linesAppended();
        showCount();
    });
    connect(&log, &engine::EventLog::cleared, this, [this] {
        m_model->linesReset();
        showCount();
    });

    m_list->setObjectName(QStringLiteral("lbEvents"));
    m_list->setModel(m_model);
    // One line per event: uniform rows keep a list of a hundred thousand events quick to scroll.
    m_list->setUniformItemSizes(true);
    PaperStyle::apply(m_list);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAlternatingRowColors(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Follow the log while the operator looks at its end; leave him where he scrolled to.
    new ListFollower(m_list, [this] {
        return m_list->currentIndex().row() < 0 || m_list->currentIndex().row() >= m_model->rowCount() - 2;
    });
    connect(m_delegate, &MarkupDelegate::linkActivated, this,
            [this](const QString &href) { UserLinks::open(m_context, href, this); });

    m_plain->setObjectName(QStringLiteral("rbPlainEvents"));
    m_html->setObjectName(QStringLiteral("rbHtmlEvents"));
    auto *clear = new QPushButton(QStringLiteral("Очистить"));
    clear->setObjectName(QStringLiteral("btnClearEvents"));
    auto *save = new QPushButton(QStringLiteral("Сохранить в файл..."));
    save->setObjectName(QStringLiteral("btnSaveEvents"));
    m_count->setObjectName(QStringLiteral("lbEventCount"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_plain);
    bar->addWidget(m_html);
    bar->addSpacing(16);
    bar->addWidget(m_count);
    bar->addStretch(1);
    bar->addWidget(save);
    bar->addWidget(clear);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_list, 1);

    connect(m_html, &QRadioButton::toggled, this, &EventLogPage::setHtmlView);
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_context.prompter->ask(this, QStringLiteral("Предупреждение"),
                                    QStringLiteral("Очистить журнал событий?")))
            m_context.engine->eventLog().clear();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить журнал событий"), QString(),
                                                          QStringLiteral("Журнал (*.log *.txt)"));
        if (!path.isEmpty() && !store::writeTextLinesAtomic(path, m_context.engine->eventLog().lines()))
            m_context.prompter->warn(this, QString(), QStringLiteral("Не удалось сохранить файл ") + path);
    });

    const bool html = context.engine->consoleOptions().eventLogHtml;
    (html ? m_html : m_plain)->setChecked(true);
    setHtmlView(html);
}

bool EventLogPage::isHtmlView() const
{
    return m_html->isChecked();
}

void EventLogPage::setHtmlView(bool html)
{
    engine::Engine &engine = *m_context.engine;
    engine.consoleOptions().eventLogHtml = html;
    engine.eventLog().setHtmlView(html);
    if (m_html->isChecked() != html)
        (html ? m_html : m_plain)->setChecked(true);
    if (html)
        m_list->setItemDelegate(m_delegate);
    else
        m_list->setItemDelegate(new QStyledItemDelegate(m_list));
    m_list->viewport()->update();
    showCount();
}

void EventLogPage::showCount()
{
    const QString hint = m_context.engine->eventLog().countHint();
    m_count->setText(hint);
    // The formatted view carries the count as its hint.
    m_list->setToolTip(isHtmlView() ? hint : QString());
}

} // namespace mervok::console
