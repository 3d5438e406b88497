#pragma once
// The look of the lists that show the bot's own mark-up: its texts bring their own colours
// (clRed, clBlue, clGreen, clGray), which read only on a light ground, whatever the skin.

class QWidget;

namespace mervok::console {

class PaperStyle
{
public:
    static void apply(QWidget *view);
};

} // namespace mervok::console
