#pragma once
// The page "Свадьбы": the options of weddings and divorces.

#include "../formpage.h"

namespace mervok::economy {
class WeddingService;
}

namespace mervok::console {

class WeddingsPage : public FormPage
{
    Q_OBJECT
public:
    WeddingsPage(PageContext &context, economy::WeddingService &weddings, QWidget *parent = nullptr);
};

} // namespace mervok::console
