#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <type_traits>

class Button;
class CheckBox;
class Combobox;
class File;
class Grid;
class HImage;
class Input;
class Input7Type;
class Input8Type;
class Print;
class RadioButton;
class Text;
struct HintEntity;
struct ImageEntity;
struct SettingEntity;

// The control lists of the page last built, in page order. A page arrival replaces the whole set
// by a new empty one, so work that still holds an old list never sees the new page's controls.
struct PageControls {
    QList<QPointer<Button>> allButtons;
    // Input and RichBox controls: the focus order.
    QList<QPointer<QWidget>> allInputs;
    // Hidden inputs (type 10) belong to no view; the list owns them.
    QList<std::shared_ptr<Input>> allHinddleInputs;
    QList<QPointer<Text>> allTexts;
    QList<QPointer<RadioButton>> allRadioButton;
    QList<QPointer<CheckBox>> allCheckboxes;
    QList<QPointer<Combobox>> allCombobox;
    QList<QPointer<Grid>> allGrids;
    QList<QPointer<Input7Type>> allInput7Type;
    QList<QPointer<Input8Type>> allInput8Type;
    QList<QPointer<HImage>> allImages;
    QList<std::shared_ptr<ImageEntity>> allImageEntitys;
    QList<std::shared_ptr<File>> allFiles;
    // Files still to download, head first; the server link is handed the same list.
    std::shared_ptr<QList<std::shared_ptr<File>>> allDownLoadFile =
        std::make_shared<QList<std::shared_ptr<File>>>();
    // Upload slots by their key.
    QHash<QString, std::shared_ptr<File>> allUnDownloadFile;
    // The page's print element: the last PRINT entity of the page.
    QList<std::shared_ptr<Print>> allPrint;
    QList<std::shared_ptr<HintEntity>> allHints;
    QStringList allGoodHints;
    QStringList allBadHints;
    // The SETTING entity "SCRIPTFILE" of the page; a later one replaces an earlier one.
    QList<std::shared_ptr<SettingEntity>> jsSetting;
    // The upload records in sending order; the server link is handed the same list.
    std::shared_ptr<QList<QByteArray>> allFileUpload = std::make_shared<QList<QByteArray>>();
    QList<QPointer<QWidget>> allUploadInput;
    QList<QPointer<QWidget>> doneButtonArray;
};

// The controls of a list that still exist, seen as As when given.
template <typename As = void, typename T> auto liveControls(const QList<QPointer<T>>& controls) {
    QList<std::conditional_t<std::is_void_v<As>, T, As>*> live;
    for (const auto& control : controls)
        if (control)
            live.append(control.data());
    return live;
}

// Takes a widget the page holds (an overlay, a pop-up) off the screen and forgets it.
inline void dropWidget(QPointer<QWidget>& widget) {
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
    widget.clear();
}

// Shows a control just added to a page, unless it hid itself (an entity that is not visible).
inline void showBuiltControl(QWidget* control) {
    if (control && !control->testAttribute(Qt::WA_WState_ExplicitShowHide))
        control->show();
}
