#include "advertpages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "../pagecontext.h"
#include "bot/engine/engine.h"
#include "bot/news/advertservice.h"
#include "bot/news/announceservice.h"
#include "bot/store/rows.h"

namespace mervok::console {

namespace {
const QString kTimeForm = QStringLiteral("dd.MM.yyyy HH:mm:ss");
}

AdvertEditor::AdvertEditor(const news::Advert &advert, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Рекламный материал"));
    m_available = new QCheckBox(QStringLiteral("Доступен для показа"), this);
    m_available->setChecked(advert.available);
    m_variable = new QLineEdit(advert.variable, this);
    m_variable->setObjectName(QStringLiteral("edAdVariable"));
    m_text = new QPlainTextEdit(advert.text, this);
    m_text->setObjectName(QStringLiteral("memAdText"));
    m_text->setMaximumHeight(80);
    m_start = new QDateTimeEdit(news::Advert::parseTime(advert.start), this);
    m_end = new QDateTimeEdit(news::Advert::parseTime(advert.end), this);
    for (QDateTimeEdit *e : {m_start, m_end}) {
        e->setDisplayFormat(kTimeForm);
        e->setCalendarPopup(true);
    }
    auto *form = new QFormLayout;
    form->addRow(m_available);
    form->addRow(QStringLiteral("Переменная:"), m_variable);
    form->addRow(QStringLiteral("Текст рекламы:"), m_text);
    form->addRow(QStringLiteral("Дата начала:"), m_start);
    form->addRow(QStringLiteral("Дата окончания:"), m_end);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *col = new QVBoxLayout(this);
    col->addLayout(form);
    col->addWidget(buttons);
}

news::Advert AdvertEditor::advert() const
{
    return {m_variable->text(), m_text->toPlainText(), news::Advert::formatTime(m_start->dateTime()),
            news::Advert::formatTime(m_end->dateTime()), m_available->isChecked()};
}

AdvertPage::AdvertPage(PageContext &context, news::AdvertService &adverts, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_adverts(adverts)
{
    auto *options = new QGroupBox(QStringLiteral("Настройки"), this);
    auto *optionsLayout = new QVBoxLayout(options);
    auto *on = new QCheckBox(QStringLiteral("Сервис включен"), options);
    on->setObjectName(QStringLiteral("chAdsOn"));
    on->setChecked(adverts.serviceOn());
    connect(on, &QCheckBox::toggled, this, [this](bool v) { m_adverts.setServiceOn(v); });
    auto *append = new QRadioButton(
        QStringLiteral("Случайный текст из списка добавляется к сообщению после разделителя:"), options);
    append->setObjectName(QStringLiteral("rbAdsAppend"));
    auto *variable = new QRadioButton(QStringLiteral("Заменяется переменная на ее значение (\"Текст рекламы\")"), options);
    variable->setObjectName(QStringLiteral("rbAdsVariable"));
    (adverts.appendMode ? append : variable)->setChecked(true);
    connect(append, &QRadioButton::toggled, this, [this](bool v) { m_adverts.appendMode = v; });
    auto *separator = new QLineEdit(adverts.separator, options);
    separator->setObjectName(QStringLiteral("edAdsSeparator"));
    connect(separator, &QLineEdit::textEdited, this, [this](const QString &t) { m_adverts.separator = t; });
    auto *appendRow = new QHBoxLayout;
    appendRow->addWidget(append);
    appendRow->addWidget(separator, 1);
    optionsLayout->addWidget(on);
    optionsLayout->addLayout(appendRow);
    optionsLayout->addWidget(variable);

    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("lvAds"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Переменная"), QStringLiteral("Текст рекламы"),
                                       QStringLiteral("Дата начала показа"), QStringLiteral("Дата окончания")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->setColumnWidth(0, 130);
    m_grid->setColumnWidth(2, 170);
    m_grid->setColumnWidth(3, 170);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->setAlternatingRowColors(true);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { edit(row); });
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 0 && item->row() < m_adverts.adverts().size()) {
            m_adverts.adverts()[item->row()].available = item->checkState() == Qt::Checked;
            m_adverts.save();
        }
    });

    auto *add = new QPushButton(QStringLiteral("Добавить"), this);
    add->setObjectName(QStringLiteral("btnAddAd"));
    auto *change = new QPushButton(QStringLiteral("Изменить"), this);
    auto *remove = new QPushButton(QStringLiteral("Удалить"), this);
    auto *clear = new QPushButton(QStringLiteral("Очистить"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        const QString now = news::Advert::formatTime(m_context.now());
        AdvertEditor editor({QString(), QString(), now, now, true}, this);
        if (editor.exec() == QDialog::Accepted) {
            m_adverts.adverts().append(editor.advert());
            m_adverts.save();
            showList();
        }
    });
    connect(change, &QPushButton::clicked, this, [this] { edit(m_grid->currentRow()); });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_grid->currentRow();
        if (row >= 0 && row < m_adverts.adverts().size()) {
            m_adverts.adverts().removeAt(row);
            m_adverts.save();
            showList();
        }
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_adverts.adverts().clear(); // written at the next change or at shutdown
        showList();
    });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add, change, remove, clear})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 6, 6, 6);
    col->addWidget(options);
    col->addWidget(m_grid, 1);
    col->addLayout(buttons);
    showList();
}

void AdvertPage::showList()
{
    const QSignalBlocker block(m_grid);
    const QList<news::Advert> &ads = m_adverts.adverts();
    m_grid->setRowCount(int(ads.size()));
    for (int r = 0; r < ads.size(); ++r) {
        const news::Advert &a = ads.at(r);
        const QStringList cells = {a.variable, a.text, a.start, a.end};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            if (c == 0) {
                cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
                cell->setCheckState(a.available ? Qt::Checked : Qt::Unchecked);
            }
            m_grid->setItem(r, c, cell);
        }
    }
}

void AdvertPage::edit(int row)
{
    if (row < 0 || row >= m_adverts.adverts().size())
        return;
    AdvertEditor editor(m_adverts.adverts().at(row), this);
    if (editor.exec() == QDialog::Accepted) {
        m_adverts.adverts()[row] = editor.advert();
        m_adverts.save();
        showList();
    }
}

AnnouncePage::AnnouncePage(PageContext &context, news::AnnounceService &announce, QWidget *parent)
    : QWidget(parent)
{
    const news::AnnounceOptions &o = announce.options();
    auto *box = new QGroupBox(QStringLiteral("Уведомления"), this);
    auto *form = new QFormLayout(box);
    auto *on = new QCheckBox(QStringLiteral("Сервис включен"), box);
    on->setObjectName(QStringLiteral("chAnnounceOn"));
    on->setChecked(o.enabled);
    connect(on, &QCheckBox::toggled, this, [&announce](bool v) { announce.setEnabled(v); });
    auto *text = new QPlainTextEdit(o.text, box);
    text->setObjectName(QStringLiteral("memAnnounceText"));
    text->setMaximumHeight(110);
    connect(text, &QPlainTextEdit::textChanged, this, [&announce, text] { announce.setText(text->toPlainText()); });
    auto *interval = new QSpinBox(box);
    interval->setObjectName(QStringLiteral("seAnnounceInterval"));
    interval->setRange(1, 100000);
    interval->setValue(o.interval);
    interval->setSuffix(QStringLiteral(" минут"));
    connect(interval, &QSpinBox::valueChanged, this, [&announce](int v) { announce.setInterval(v); });
    auto *all = new QRadioButton(QStringLiteral("Всех, кто в сети"), box);
    all->setObjectName(QStringLiteral("rbAnnounceAll"));
    auto *group = new QRadioButton(QStringLiteral("Группу пользователей:"), box);
    group->setObjectName(QStringLiteral("rbAnnounceGroup"));
    (o.sendToAll ? all : group)->setChecked(true);
    connect(all, &QRadioButton::toggled, this, [&announce](bool v) { announce.setSendToAll(v); });
    auto *groups = new QComboBox(box);
    groups->setObjectName(QStringLiteral("cbAnnounceGroup"));
    if (context.engine) {
        for (const QVariant &v : context.engine->rows(store::TableId::Groups).list(store::Groups::GName))
            groups->addItem(v.toString());
    }
    groups->setCurrentIndex(groups->findText(o.group));
    connect(groups, &QComboBox::currentTextChanged, this, [&announce](const QString &g) { announce.setGroup(g); });
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(group);
    groupRow->addWidget(groups, 1);
    form->addRow(on);
    form->addRow(QStringLiteral("Текст:"), text);
    form->addRow(QStringLiteral("Уведомлять каждые:"), interval);
    form->addRow(QStringLiteral("Кому:"), all);
    form->addRow(QString(), groupRow);
    auto *version = new QLabel(QStringLiteral("Версия 1.1"), this);
    version->setProperty("role", QStringLiteral("note"));
    auto *col = new QVBoxLayout(this);
    col->addWidget(box);
    col->addWidget(version, 0, Qt::AlignRight);
    col->addStretch();
}

} // namespace mervok::console
