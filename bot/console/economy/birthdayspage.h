#pragma once
// The page "Дни рождения": the options of the birthday service.

#include "../formpage.h"

namespace mervok::economy {
class BirthdayService;
}

namespace mervok::console {

class BirthdaysPage : public FormPage
{
    Q_OBJECT
public:
    BirthdaysPage(PageContext &context, economy::BirthdayService &birthdays, QWidget *parent = nullptr);
};

} // namespace mervok::console
