/*
 * Defines the shared main-window pointer, null until start-up assigns it.
 */
#include "ui/MainForm.h"

QWidget* MainForm = nullptr;
