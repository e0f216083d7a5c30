#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

struct ButtonEntity;
struct InputEntity;

// What the input checks of a page need of the page's controls: the inputs and buttons in page
// order, what an input holds, and the widget changes a refusal makes. The page controller answers
// it over its Input, RichBox and Button controls; the defaults stand for a page without controls
// and log the changes they are asked for.
class PageInputControls {
public:
    virtual ~PageInputControls() = default;

    virtual QList<QWidget*> allInputs() const;
    virtual QList<QWidget*> allButtons() const;
    // The entity of an Input or RichBox; nothing for any other control.
    virtual std::shared_ptr<InputEntity> inputEntity(QWidget* control) const;
    virtual std::shared_ptr<ButtonEntity> buttonEntity(QWidget* button) const;
    // The text of an Input or RichBox; empty for any other control.
    virtual QString inputText(QWidget* control) const;
    // Whether the input's text was written by a scan.
    virtual bool isScanCode(QWidget* control) const;

    // The input gives up the keyboard.
    virtual void resignFirstResponder(QWidget* input);
    // The input draws its focus border.
    virtual void hDrectBorderStyle(QWidget* input);
    // The page scroll view goes back to its place.
    virtual void restoreScrolView();
    // The page button is pressed as by a tap.
    virtual void buttonClickAction(QWidget* button);
};
