/*
 * Swaps the base fixture's controller for one whose control lists can be read and filled, and
 * offers short makers for entities. SetUp has to run first, as the accessors cast the controller
 * to the type it creates there.
 */
#pragma once

#include "PageRunnerFixture.h"

#include "controls/Button.h"
#include "controls/Input.h"
#include "pagelink/HintEntity.h"
#include "pagelink/TCPSocketClient.h"

// A page controller whose control lists the test can fill with controls the page build does not
// make itself.
class PageAccess : public QuietViewController {
public:
    PageControls& page() { return controls_; }
};

class PageAccessTest : public PageRunnerTest {
protected:
    // The base controller is deleted and replaced. The size is set before the view loads, so the
    // view starts out at 375 x 667.
    void SetUp() override {
        PageRunnerTest::SetUp();
        delete controller;
        controller = new PageAccess;
        controller->resize(375, 667);
        controller->loadViewIfNeeded();
        controller->socketClient = TCPSocketClient::getInstall();
    }

public:
    PageAccess* access() { return static_cast<PageAccess*>(controller); }

    // value() gives null for an index out of range, and the cast gives null for a control that is
    // no Input.
    Input* inputAt(int index) { return qobject_cast<Input*>(access()->page().allInputs.value(index).data()); }
    Button* buttonAt(int index) { return access()->page().allButtons.value(index).data(); }

    static std::shared_ptr<InputEntity> typed(const QString& param, int type, const QString& strText = {},
                                              const QString& defaultValue = {}) {
        auto entity = input(param, type);
        entity->strText = strText;
        entity->defaultValue = defaultValue;
        return entity;
    }

    static std::shared_ptr<HintEntity> hint(const QString& name, int method, int time, int delay, int count) {
        auto entity = std::make_shared<HintEntity>();
        entity->name = name;
        entity->method = method;
        entity->time = time;
        entity->delay = delay;
        entity->count = count;
        return entity;
    }
};
