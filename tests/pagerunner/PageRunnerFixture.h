#pragma once

#include "ClosedPort.h"
#include "EventWait.h"
#include "PhoneScreen.h"
#include "QuietViewController.h"

#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Seam.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/PageArrivals.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TextEntity.h"
#include "pagelink/XMLEntity.h"
#include "pagerunner/ViewController.h"
#include "script/AppLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

// A phone-sized screen with the phone layout tables and a started page controller.
class PageRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RWFile::getInstance()->copyFile();
        // A request the test does not answer itself reaches no one's server.
        noServer.becomeTheConfiguredServer();
        // Read as the program reads its configuration at start, so that the first page shown finds
        // no changed settings to tell of.
        if (AppLink* app = Seam<AppLink>::get())
            app->readServerSettings();
        usePhoneScreen();
        globe()->isOnLine = true;
        controller = new QuietViewController;
        controller->resize(375, 667);
        controller->loadViewIfNeeded();
    }
    void TearDown() override { delete controller; }

    static Globe* globe() { return Globe::getInstall(); }

    // Posts the page as the server link does and waits for its build on the main thread.
    void arrive(const PageArray& page) {
        PageArrivals::shared().post(page);
        QCoreApplication::processEvents();
    }

    static std::shared_ptr<XMLEntity> header(int bitmap = 1, int dialog = 0) {
        auto entity = std::make_shared<XMLEntity>();
        entity->bitmap = bitmap;
        entity->dialog = dialog;
        entity->bgColor = QStringLiteral("#FFFFFF");
        entity->fgColor = QStringLiteral("#000000");
        return entity;
    }

    static std::shared_ptr<TextEntity> text(const QString& value, int column = 1, int row = 1) {
        auto entity = std::make_shared<TextEntity>();
        entity->value = value;
        entity->point_x = column;
        entity->point_y = row;
        entity->size = 1;
        return entity;
    }

    static std::shared_ptr<ButtonEntity> button(const QString& title, int type = 1, const QString& url = {}) {
        auto entity = std::make_shared<ButtonEntity>();
        entity->value = title;
        entity->type = type;
        entity->url = url;
        entity->point_x = 1;
        entity->point_y = 1;
        entity->size = 1;
        entity->width = 10;
        return entity;
    }

    static std::shared_ptr<InputEntity> input(const QString& param, int type = 1, int focus = 0) {
        auto entity = std::make_shared<InputEntity>();
        entity->param = param;
        entity->type = type;
        entity->focus = focus;
        entity->point_x = 1;
        entity->point_y = 3;
        entity->size = 1;
        entity->width = 10;
        return entity;
    }

    // A select list at the third row of numbered options "Option 1" ... asking for "pick1" ..., perPage
    // rows to a page.
    static std::shared_ptr<SelectEntity> selectList(int options, int perPage) {
        auto e = std::make_shared<SelectEntity>();
        e->point_x = 1;
        e->starty = 3;
        e->size = 1;
        e->pagesize = perPage;
        for (int i = 1; i <= options; ++i) {
            auto option = std::make_shared<OptionEntity>();
            option->value = QStringLiteral("Option %1").arg(i);
            option->url = QStringLiteral("pick%1").arg(i);
            option->fgColor = QStringLiteral("#000000");
            option->bgColor = QStringLiteral("#FFFFFF");
            e->optionArrays << option;
        }
        return e;
    }

    static std::shared_ptr<SubXmlEntity> bar(const QString& name, const PageArray& entities) {
        auto entity = std::make_shared<SubXmlEntity>();
        entity->name = name;
        entity->dialog = 5;
        entity->bitmap = 1;
        entity->height = 2;
        entity->allSubEntity = entities;
        return entity;
    }

    ClosedPort noServer;
    QuietViewController* controller = nullptr;
};
