#pragma once

class QWidget;

// The main page controller the window starts with; its start runs when it is first shown.
QWidget* makeMainPageController();
