#include "smileypanel.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "bot/console/imagelist.h"

namespace mervok::console {

namespace {

struct Smiley
{
    const char *code;
    int picture;
};

// The codes the chat turns into pictures, with their picture numbers.
constexpr Smiley kSmileys[] = {
    {":-)", 0},  {":-(", 1},      {";-)", 2},   {":-D", 3},        {":'(", 4},     {"O_O", 5},
    {":-[", 6},  {":-P", 7},      {"*ANGEL*", 8}, {"]:->", 9},     {"*WASSUP*", 10}, {"8-)", 11},
    {":-*", 14}, {";D", 15},      {"*JOKINGLY*", 16}, {"*CRAZY*", 17}, {"*IN LOVE*", 19}, {"*ROFL*", 13},
};

} // namespace

const QStringList &SmileyPanel::testWindowCodes()
{
    static const QStringList codes = [] {
        QStringList out;
        for (const Smiley &s : kSmileys)
            out << QString::fromLatin1(s.code);
        return out;
    }();
    return codes;
}

const QStringList &SmileyPanel::messageWindowCodes()
{
    static const QStringList codes = {":-)", ":-(", ";-)", ":-D", ":'(", ":-o", ":-[",
                                      ":-P", "*ANGEL*", "]:->", "8-)", ":-*", "*CRAZY*"};
    return codes;
}

int SmileyPanel::pictureOf(const QString &code)
{
    for (const Smiley &s : kSmileys) {
        if (code == QLatin1String(s.code))
            return s.picture;
    }
    return -1;
}

SmileyPanel::SmileyPanel(const QStringList &codes, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (const QString &code : codes) {
        auto *b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setToolTip(code);
        const int picture = pictureOf(code);
        if (picture >= 0) {
            b->setIcon(ImageList::instance().pixmap(picture));
            b->setIconSize(QSize(18, 18));
        } else {
            b->setText(code); // ":-o" has no picture of its own: the code itself is the button
        }
        connect(b, &QToolButton::clicked, this, [this, code] { emit codeChosen(code); });
        row->addWidget(b);
    }
    row->addStretch(1);
}

} // namespace mervok::console
