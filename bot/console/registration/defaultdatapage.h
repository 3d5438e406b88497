#pragma once
// The "Данные по умолчанию" page: the values a new user's row starts with.

#include "../formpage.h"

namespace mervok::console {

class DefaultDataPage : public FormPage
{
public:
    explicit DefaultDataPage(PageContext &context);
};

} // namespace mervok::console
