#pragma once

/**
 * Makes Qt's own texts (standard buttons, file, folder and print dialogs) speak Traditional
 * Chinese as used in Taiwan, whatever language the process was started in: the clerks read no
 * other. Loads Qt's zh_TW catalogues from Qt's translations folder, with the file kinds Qt 6 moved
 * out of the file dialog's words; true when they were found. Call once after the application
 * object exists. The dialogs' dates and file kinds come from FileDialogModel.
 */
bool installQtTranslations();
