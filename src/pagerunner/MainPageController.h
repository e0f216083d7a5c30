#pragma once

class QWidget;

// The main page controller the window starts with, made with its plain initialiser; the page
// runner supplies it.
QWidget* makeMainPageController();
