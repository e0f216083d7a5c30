/*
 * Puts a visible page controller in place for input tests and turns its outward effects into
 * records. RecordingController keeps toasts, hints and button presses in lists, while
 * RecordingScripts plays the page's script and answers from switches that a test sets before it
 * acts. InputSideTest joins the two in SetUp and offers helpers that build a page of three inputs,
 * reach its fields and give one of them the focus. Two free functions write a cached page to disk
 * and find the batch folder.
 */
#pragma once

#include "pagerunner/PageRunnerFixture.h"

#include "controls/Input.h"
#include "controls/InputControl.h"
#include "pagelink/HintEntity.h"
#include "pagerunner/InputScriptHooks.h"

#include "PageStreamBuilder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

// A page controller that records what it would show and play instead of showing and playing it,
// with script listeners a test can switch on.
class RecordingController : public QuietViewController {
public:
    // A shown toast marks itself, as the real one does until it goes.
    void showToast(const QString& message, int) override {
        toasts.append(message);
        Globe::getInstall()->isUIToastShow = true;
    }
    void disptachHint(const std::shared_ptr<HintEntity>& hint) override { hints.append(hint); }
    void doValidatorHint(const std::shared_ptr<HintEntity>& hint) override { validatorHints.append(hint); }
    // The press ends here: the base action is not called, so a test sees which button was pressed
    // without anything being started by it.
    void buttonClickAction(QWidget* button) override { presses.append(button); }

    QStringList toasts;
    QList<std::shared_ptr<HintEntity>> hints;
    QList<std::shared_ptr<HintEntity>> validatorHints;
    QList<QWidget*> presses;
};

class RecordingScripts : public InputScriptHooks {
public:
    void inputEditFinished(QWidget* input) override { finished.append(input); }
    void inputFocusChanged(QWidget* input, bool focused) override { focusChanges.append({input, focused}); }
    bool inputEditing(QWidget* input, const QString& piece) override {
        // With the switch off the call leaves no trace, so an empty editing list does not prove
        // that no call came.
        if (!editingListener)
            return false;
        editing.append({input, piece});
        return true;
    }
    bool buttonClicked(QWidget*) override { return clickListener; }
    bool hasPageScript() const override { return pageScript; }
    bool onScan(const QString& value) override {
        // onScan, scanBeforeValidate and scanned write to this one log, so a test can check their
        // order as well as their arguments.
        scanCalls.append(QStringLiteral("onScan ") + value);
        if (onScanSetsFocus)
            Globe::getInstall()->JSSetFocusBool = true;
        return false;
    }
    bool hasScanBeforeValidate(QWidget*) override { return beforeValidateListener; }
    // The listener may set the mirror's value; without that the mirror shows the input's text.
    std::optional<QString> scanBeforeValidate(QWidget* input, const QString& value,
                                              const QString& type) override {
        // Logged before the switch is looked at: scanCalls shows the call even without a listener,
        // while beforeValidate holds only the calls a listener took.
        scanCalls.append(QStringLiteral("beforeValidate %1 %2 %3")
                             .arg(InputControl::of(input)->inputEntity->param, value, type));
        if (!beforeValidateListener)
            return std::nullopt;
        beforeValidate.append({value, type});
        const auto* line = qobject_cast<const Input*>(input);
        return mirrorValueAfterListener.value_or(line ? line->text() : QString());
    }
    void scanned(QWidget* input, const QString& value, const QString& type) override {
        scanCalls.append(
            QStringLiteral("scan %1 %2 %3").arg(InputControl::of(input)->inputEntity->param, value, type));
        scans.append({value, type});
    }

    bool pageScript = false;
    bool onScanSetsFocus = false;
    QStringList scanCalls;
    bool editingListener = false;
    bool beforeValidateListener = false;
    std::optional<QString> mirrorValueAfterListener;
    QList<QPair<QString, QString>> beforeValidate;
    QList<QPair<QString, QString>> scans;
    bool clickListener = false;
    QList<QWidget*> finished;
    QList<QPair<QWidget*, bool>> focusChanges;
    QList<QPair<QWidget*, QString>> editing;
};

// A cached page with one text, stored as name under the folder.
inline void storeCachedPage(const QDir& folder, const QString& name, const QString& text) {
    XMLEntity header;
    header.bitmap = 1;
    TextEntity label;
    label.value = text;
    label.point_x = 1;
    label.point_y = 1;
    label.size = 1;
    // QFile creates no folders, so the path must exist before the open. A failed ASSERT leaves
    // only this helper, and the calling test runs on.
    QDir().mkpath(folder.path());
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PageStreamBuilder().header(header).add(label).data());
}

// The page name only serves to get a path from RWFile; the folder part of that path is the answer.
inline QDir batchFolder() {
    return QFileInfo(RWFile::pathOf(QStringLiteral("page.zqk"), QStringLiteral("Batchs")).value_or(QString()))
        .dir();
}

// A shown, active phone-sized page controller on which inputs really take the keyboard focus.
class InputSideTest : public PageRunnerTest {
protected:
    void SetUp() override {
        PageRunnerTest::SetUp();
        // The base class has already made a controller. The recording one takes its place, so
        // controller and recorder point to the same object and the inherited helpers work on it.
        delete controller;
        recorder = makeRecorder();
        controller = recorder;
        controller->resize(375, 667);
        controller->loadViewIfNeeded();
        controller->scriptHooks = &scripts;
        globe()->zbarScankeyboardShow = true;
        globe()->isPasteboardEnable = true;
        controller->show();
        QApplication::setActiveWindow(controller);
        // Qt gives the keyboard focus only to widgets of the active window; without this wait a
        // later hasFocus() could still be false.
        waitUntil([this] { return controller->isActiveWindow(); });
    }

    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect.
    virtual RecordingController* makeRecorder() { return new RecordingController; }

    // Inputs a, b and c of digits, letters and symbols on rows 3, 5 and 7, and a submitting button.
    PageArray threeInputs(const QString& submitUrl = QStringLiteral("next")) {
        a = input(QStringLiteral("a"));
        b = input(QStringLiteral("b"));
        c = input(QStringLiteral("c"));
        b->point_y = 5;
        c->point_y = 7;
        for (const auto& entity : {a, b, c})
            entity->format = digitsLettersSymbols;
        return PageArray{header(), a, b, c, button(QStringLiteral("OK"), 6, submitUrl)};
    }

    // Null when the index is out of range or the control there is not an Input.
    Input* field(int index) const { return qobject_cast<Input*>(controller->allInputs().value(index)); }
    QWidget* current() const { return globe()->currentInput.get(); }

    void focus(Input* input) {
        input->setFocus();
        waitUntil([input] { return input->hasFocus(); });
    }

    // len1..len3 of a maximum length.
    static void limitTo(InputEntity& entity, int length) {
        // Splits the length into base-200 digits and stores each plus one: 300 gives 101, 2 and 1,
        // which reads back as 100 + 1 * 200 + 0 * 40000.
        entity.len1 = length % 200 + 1;
        entity.len2 = length / 200 % 200 + 1;
        entity.len3 = length / 40000 + 1;
    }

    static constexpr int digitsLettersSymbols = 2;

    RecordingController* recorder = nullptr;
    RecordingScripts scripts;
    std::shared_ptr<InputEntity> a;
    std::shared_ptr<InputEntity> b;
    std::shared_ptr<InputEntity> c;
};
