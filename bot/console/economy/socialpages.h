#pragma once
// The pages "Свадьбы" and "Дни рождения": the options of the two services, kept while the bot
// runs.

#include "../formpage.h"

namespace mervok::economy {
class BirthdayService;
class WeddingService;
}

namespace mervok::console {

class WeddingsPage : public FormPage
{
    Q_OBJECT
public:
    WeddingsPage(PageContext &context, economy::WeddingService &weddings, QWidget *parent = nullptr);
};

class BirthdaysPage : public FormPage
{
    Q_OBJECT
public:
    BirthdaysPage(PageContext &context, economy::BirthdayService &birthdays, QWidget *parent = nullptr);
};

} // namespace mervok::console
