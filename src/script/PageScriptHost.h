#pragma once

#include <QList>
#include <QString>

#include <memory>

class Button;
class File;
class QObject;
class QWidget;
struct HintEntity;
struct ImageEntity;
struct PageControls;

// What the script side asks of a page controller: its controls and the page operations whose
// names begin with "js". Each page controller owns one; the script finds the one of the controller
// in charge (Globe.viewController). Main thread only.
class PageScriptHost {
public:
    // The host of the page controller `page` until it goes.
    explicit PageScriptHost(const QObject* page);
    virtual ~PageScriptHost();
    PageScriptHost(const PageScriptHost&) = delete;
    PageScriptHost& operator=(const PageScriptHost&) = delete;

    // The host of the page controller in charge; nothing when there is none.
    static PageScriptHost* inCharge();
    // The host of that page controller; nothing once it has gone.
    static PageScriptHost* of(const QObject* page);

    // The page controller itself: alerts show over it, and it owns the mirrors of views not made yet.
    virtual QWidget* pageView() = 0;
    // Builds what a long page left for later, so that the script meets the whole page.
    virtual void completePageBuild() = 0;
    virtual const PageControls& controls() const = 0;
    virtual QWidget* focusView() const = 0;
    virtual void cancelLastControlsTheFocus(QWidget* control) = 0;
    virtual void jsButtonRequest(Button* button) = 0;
    virtual void jsRequestURL(const QString& url, int kind) = 0;
    virtual void jsImageRequestUrl(const std::shared_ptr<ImageEntity>& image) = 0;
    virtual void jsPlayHint(const std::shared_ptr<HintEntity>& hint) = 0;
    virtual void jsDownloadFile(const QList<std::shared_ptr<File>>& files) = 0;
    virtual void jsOpenScanCarema() = 0;
    virtual void jsCloseScanCarema() = 0;
    virtual bool jsCaremaISShow() const = 0;

private:
    const QObject* page_;
};
