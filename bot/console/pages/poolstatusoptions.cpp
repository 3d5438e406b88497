#include "poolstatusoptions.h"

#include <algorithm>

#include <QCheckBox>
#include <QSpinBox>

#include "../formpage.h"
#include "bot/pools/autostatuschanger.h"
#include "bot/pools/poolmanager.h"

namespace mervok::console {

void addPoolStatusOptions(FormPage &form, pools::PoolManager &pools)
{
    pools::PoolOptions &o = pools.options();

    form.group(QStringLiteral("Статус при подключении"));
    form.runtimeCheck(o.webAware, QStringLiteral("Показывать статус в сети на веб-страницах (WebAware)"),
                      QStringLiteral("chWebAware"));
    form.note(QStringLiteral("Применяется при следующем подключении."));

    form.group(QStringLiteral("Автосмена статуса"));
    // The timer only follows the switch and the interval when told to.
    QCheckBox *on = form.runtimeCheck(o.autoChangeStatus, QStringLiteral("Менять статус автоматически"),
                                      QStringLiteral("chUseAutoChangeStatus"));
    QObject::connect(on, &QCheckBox::toggled, &form, [&pools] { pools.autoStatus().update(); });
    auto *interval = new QSpinBox;
    interval->setObjectName(QStringLiteral("seAutoChangeStatus"));
    interval->setRange(1, 120);
    interval->setValue(std::clamp(o.autoChangeMinutes, 1, 120));
    interval->setMaximumWidth(120);
    QObject::connect(interval, &QSpinBox::valueChanged, &form, [&pools](int minutes) {
        pools.options().autoChangeMinutes = minutes;
        pools.autoStatus().update();
    });
    form.row(QStringLiteral("&Интервал, минут:"), interval);
    // Read at every change, so they need nothing more.
    form.runtimeCheck(o.changeDefStatus, QStringLiteral("Менять статус"), QStringLiteral("chChangeDefStatus"));
    form.runtimeCheck(o.changeXStatus, QStringLiteral("Менять X-статус"), QStringLiteral("chChangeXStatus"));
}

} // namespace mervok::console
