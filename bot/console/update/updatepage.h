#pragma once
// The settings page of the update check: the three switches of this run and the addresses and
// public key, which are kept in Settings.ini.

#include <QWidget>

class QCheckBox;

namespace mervok::console {

class PageContext;
class UpdateController;

class UpdatePage : public QWidget
{
    Q_OBJECT
public:
    UpdatePage(PageContext &context, UpdateController &controller);

    QCheckBox *checkAtStart() const { return m_checkAtStart; }
    QCheckBox *beta() const { return m_beta; }
    QCheckBox *sound() const { return m_sound; }

private:
    QCheckBox *m_checkAtStart;
    QCheckBox *m_beta;
    QCheckBox *m_sound;
};

} // namespace mervok::console
