#pragma once

#include "EventWait.h"

#include "core/Globe.h"
#include "core/RWFile.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TextEntity.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The grid of a page: cell width, row height and base font size in points.
struct PageGrid {
    float bitmap;
    float rowHeight;
    float fontSize;
};

// The screen the page sees, in points.
struct ScreenSize {
    int width;
    int height;
};

inline constexpr ScreenSize portrait{375, 667};
inline constexpr ScreenSize landscape{667, 375};

// The two layout tables of the seed configuration: phone and tablet.
struct LayoutTables {
    const char* name;
    QVariantList bitmaps;
    QVariantList fontSizes;
    QVariantList rowHeights;
};

inline LayoutTables phoneTables() {
    return {"phone", {18.75, 14.0625, 11.71875, 9.375}, {22.1, 19.1, 16.65, 14.7}, {30, 25, 21, 18}};
}
inline LayoutTables padTables() {
    return {"pad", {38.4, 28.8, 24, 19.2}, {30, 26, 22, 19}, {48, 40, 32, 26}};
}

// Runs the event loop until the condition holds or the time is up.
// A phone-sized window standing for the screen, a known page grid and a seeded configuration.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RWFile::getInstance()->copyFile();
        useScreen(portrait);
        useGrid({16, 40, 12});
        globe()->window = &window;
    }

    static Globe* globe() { return Globe::getInstall(); }

    void useScreen(ScreenSize screen) {
        window.resize(screen.width, screen.height);
        globe()->screenWidth = screen.width;
        globe()->screenHight = screen.height;
    }

    static void useGrid(PageGrid grid) {
        globe()->bitmap = grid.bitmap;
        globe()->clospan_height = grid.rowHeight;
        globe()->fontSize = grid.fontSize;
    }

    static void useTables(const LayoutTables& tables) {
        globe()->bitmaps = tables.bitmaps;
        globe()->fontSizes = tables.fontSizes;
        globe()->clospan_heights = tables.rowHeights;
    }

    static void setConfig(const QString& key, const QString& value) {
        RWFile::getInstance()->writePropertiesToFile(key, value);
    }

    // A picture of one colour in the Download folder.
    static void writePicture(const QString& name, const QColor& color) {
        QDir().mkpath(globe()->downLoadPath);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(color);
        ASSERT_TRUE(picture.save(globe()->downLoadPath.get() + QLatin1Char('/') + name));
    }

    static std::shared_ptr<ButtonEntity> button(int column, int row, int width, int height,
                                                const QString& title) {
        auto entity = std::make_shared<ButtonEntity>();
        entity->point_x = column;
        entity->point_y = row;
        entity->width = width;
        entity->height = height;
        entity->size = 1;
        entity->value = title;
        return entity;
    }

    static std::shared_ptr<TextEntity> text(int column, int row, int width, int height,
                                            const QString& value) {
        auto entity = std::make_shared<TextEntity>();
        entity->point_x = column;
        entity->point_y = row;
        entity->width = width;
        entity->height = height;
        entity->size = 1;
        entity->value = value;
        return entity;
    }

    // Shows the window as the active one, so that its widgets take the keyboard focus: on a screen
    // with no window manager a shown window is not active by itself.
    void showActive() {
        window.show();
        window.activateWindow();
        waitUntil([this] { return window.isActiveWindow(); });
    }

    static std::shared_ptr<SubXmlEntity> subPage(const QString& name, int layout, int width, int height) {
        auto entity = std::make_shared<SubXmlEntity>();
        entity->name = name;
        entity->bitmap = layout;
        entity->width = width;
        entity->height = height;
        return entity;
    }

    QWidget window;
};
