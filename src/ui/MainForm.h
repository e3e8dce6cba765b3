#pragma once

class QWidget;

// The main window instance, once start-up has created it.
extern QWidget* MainForm;
