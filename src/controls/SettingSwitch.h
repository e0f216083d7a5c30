#pragma once

#include <QAbstractButton>

// The on/off switch of the settings rows: a checkable rounded track with a knob, green while on.
// A tap flips it and emits toggled().
class SettingSwitch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int switchWidth = 51;
    static constexpr int switchHeight = 31;

    explicit SettingSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {switchWidth, switchHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
