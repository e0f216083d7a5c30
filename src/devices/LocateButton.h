#pragma once

#include <QPushButton>

// A button of the tag-locating screen: a rounded face with a soft shadow below and to the right.
class LocateButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 10;
    static constexpr double shadowOpacity = 0.5;
    static constexpr int shadowOffset = 2;

    explicit LocateButton(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
