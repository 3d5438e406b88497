#include "paidservicespage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "../pagecontext.h"
#include "bot/economy/paidservices.h"
#include "bot/engine/engine.h"
#include "bot/prices/prices.h"

namespace mervok::console {

namespace {

QSpinBox *priceSpin(const QString &name)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(0, 1000000000);
    spin->setMaximumWidth(160);
    return spin;
}

} // namespace

PaidServicesPage::PaidServicesPage(PageContext &context, economy::PaidServices &services, QWidget *parent)
    : FormPage(context, parent), m_services(services)
{
    group(QStringLiteral("Платные услуги"));
    auto *enabled = new QCheckBox(QStringLiteral("Сервис включен"));
    enabled->setObjectName(QStringLiteral("chAVServices"));
    enabled->setChecked(services.enabled());
    connect(enabled, &QCheckBox::toggled, this, [&services](bool on) { services.setEnabled(on); });
    row(enabled);
    profileField(QStringLiteral("ShopName"), QStringLiteral("Название сервиса:"), QStringLiteral("eShopName"));
    note(QStringLiteral("Пользователь покупает услугу за поинты командой \"Услуги за поинты\"; действие услуги "
                        "зависит от её места в списке."));

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lvServices"));
    m_list->setHeaderLabels({QStringLiteral("Описание услуги"), QStringLiteral("Цена")});
    m_list->setRootIsDecorated(false);
    m_list->header()->resizeSection(0, 320);
    m_list->setMinimumHeight(m_list->sizeHintForRow(0) > 0 ? 9 * m_list->sizeHintForRow(0) : 200);
    block(m_list, 1);

    group(QStringLiteral("Услуга"));
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("sEdit10"));
    row(QStringLiteral("Описание:"), m_description);
    m_price = priceSpin(QStringLiteral("sSpinEdit4"));
    row(QStringLiteral("Стоимость:"), m_price);
    auto *buttons = new QWidget;
    auto *line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString &text, const QString &name, std::function<void()> slot) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        line->addWidget(b);
    };
    button(QStringLiteral("Применить"), QStringLiteral("btnServiceApply"), [this] { apply(); });
    button(QStringLiteral("Включить"), QStringLiteral("btnServiceOn"), [this] { switchSelected(true); });
    button(QStringLiteral("Отключить"), QStringLiteral("btnServiceOff"), [this] { switchSelected(false); });
    line->addStretch(1);
    row(buttons);

    group(QStringLiteral("Другие цены"));
    engine::Engine *engine = context.engine;
    const auto other = [&](prices::Price price, const QString &label, const QString &name) {
        QSpinBox *spin = priceSpin(name);
        if (engine)
            spin->setValue(int(std::min<qint64>(prices::price(*engine, price), 1000000000)));
        connect(spin, &QSpinBox::valueChanged, this, [engine, price](int v) {
            if (engine)
                prices::setPrice(*engine, price, v);
        });
        row(label, spin);
    };
    other(prices::Price::ChangeNick, QStringLiteral("Стоимость смены ника:"), QStringLiteral("eChangeNickPrice"));
    other(prices::Price::CreateRoom, QStringLiteral("Стоимость создания комнаты:"), QStringLiteral("eCreateRoomPrice"));
    finish();

    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(&services, &economy::PaidServices::changed, this, &PaidServicesPage::reload);
    reload();
    m_list->setCurrentItem(m_list->topLevelItem(0));
    m_list->setMinimumHeight(9 * std::max(20, m_list->sizeHintForRow(0)));
}

void PaidServicesPage::reload()
{
    const int selected = selectedRow();
    m_list->clear();
    const QList<economy::PaidService> &entries = m_services.entries();
    for (int i = 0; i < entries.size(); ++i) {
        auto *item = new QTreeWidgetItem(m_list, {entries.at(i).description, QString::number(m_services.priceOf(i))});
        // An entry that is off is shown greyed.
        if (!entries.at(i).on) {
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
            item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
        }
    }
    if (selected >= 0 && selected < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(selected));
}

int PaidServicesPage::selectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void PaidServicesPage::showSelected()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_services.entries().size())
        return;
    m_description->setText(m_services.entries().at(row).description);
    m_price->setValue(int(std::min<qint64>(m_services.priceOf(row), 1000000000)));
}

void PaidServicesPage::apply()
{
    const int row = selectedRow();
    if (row >= 0)
        m_services.setEntry(row, m_description->text(), m_price->value());
}

void PaidServicesPage::switchSelected(bool on)
{
    const int row = selectedRow();
    if (row >= 0)
        m_services.setEntryOn(row, on);
}

} // namespace mervok::console
