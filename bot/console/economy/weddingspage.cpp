#include "weddingspage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "economycontrols.h"
#include "bot/economy/weddings.h"

namespace mervok::console {

using namespace economycontrols;

namespace {

QWidget *pair(QWidget *a, QWidget *b)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a);
    l->addWidget(b);
    l->addStretch(1);
    return w;
}

} // namespace

WeddingsPage::WeddingsPage(PageContext &context, economy::WeddingService &weddings, QWidget *parent)
    : FormPage(context, parent)
{
    economy::WeddingOptions &o = weddings.options();
    group(QStringLiteral("Свадьбы"));
    runtimeCheck(o.enabled, QStringLiteral("Сервис включен"), QStringLiteral("chAVWedding"));
    note(QStringLiteral("Пользователь с правом проведения свадеб женит двух пользователей командой "
                        "\"ID невесты ID жениха\" и разводит пару. %wedding:woman% — невеста, %wedding:man% — жених."));
    row(QStringLiteral("Стоимость проведения:"), boundSpin(this, QStringLiteral("seWeddingPrice"), o.price));
    group(QStringLiteral("Согласие"));
    runtimeCheck(o.askConsent, QStringLiteral("Спрашивать согласие обеих сторон"), QStringLiteral("chWeddingConsent"));
    row(QStringLiteral("Подтверждение (Ж):"), boundLine(this, QStringLiteral("eWeddingBride"), o.brideQuestion));
    row(QStringLiteral("Подтверждение (М):"), boundLine(this, QStringLiteral("eWeddingGroom"), o.groomQuestion));
    row(QStringLiteral("Окончание:"), boundLine(this, QStringLiteral("eWeddingEnd"), o.announcement));
    group(QStringLiteral("Оплата жениха"));
    auto *charge = new QCheckBox(QStringLiteral("Списывать со счета жениха:"));
    charge->setObjectName(QStringLiteral("chWeddingChargeGroom"));
    charge->setChecked(o.chargeGroom);
    connect(charge, &QCheckBox::toggled, this, [&o](bool on) { o.chargeGroom = on; });
    row(pair(charge, boundSpin(this, QStringLiteral("seWeddingGroomPoints"), o.groomAmount)));
    runtimeCheck(o.chargeEvenIfRefused, QStringLiteral("В том числе даже если свадьба не состоялась"),
                 QStringLiteral("chWeddingChargeRefused"));
    finish();
}

} // namespace mervok::console
